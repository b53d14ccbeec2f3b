// Images (PNG round trip, row order) and the atlas's dirty-rectangle bookkeeping, without GL.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/FallbackDigitFont.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine::Render;
namespace fs = std::filesystem;

namespace {

TEST(Image, PngRoundTripKeepsBottomRowAtTheBottom) {
    Image img(3, 2, {0, 0, 0, 255});
    img.Set(0, 0, {255, 0, 0, 255}); // bottom left: red
    img.Set(2, 1, {0, 0, 255, 128}); // top right: half-transparent blue
    fs::path file = fs::temp_directory_path() / ("orvane_img_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(img.SavePng(file));
    auto back = Image::Load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width, 3);
    EXPECT_EQ(back->Height, 2);
    EXPECT_EQ(back->At(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(back->At(2, 1), glm::u8vec4(0, 0, 255, 128));
    EXPECT_EQ(back->At(5, 5), glm::u8vec4(0)); // outside reads as transparent
    fs::remove(file);
}

TEST(Image, UnreadableFilesLogTheirNameAndGiveNothing) {
    fs::path file = fs::temp_directory_path() / ("orvane_bad_" + std::to_string(::getpid()) + ".png");
    std::ofstream(file) << "not a picture";
    Engine::Log::Capture log;
    EXPECT_FALSE(Image::Load(file));
    EXPECT_FALSE(Image::Load(file.string() + ".missing"));
    EXPECT_EQ(log.Count(file.string()), 2);
    fs::remove(file);
}

TEST(AtlasTexture, DirtyRegionIsTheUnionOfWritesClippedToTheAtlas) {
    AtlasTexture atlas(64, 32);
    EXPECT_EQ(atlas.TakeDirtyRect(), glm::ivec4(0, 0, 64, 32)); // a new atlas uploads whole
    EXPECT_FALSE(atlas.IsDirty());

    Image glyph(8, 8, {255, 255, 255, 255});
    atlas.Write(4, 4, glyph);
    EXPECT_EQ(atlas.DirtyRect(), glm::ivec4(4, 4, 8, 8));
    atlas.Write(60, 20, glyph); // hangs off the right edge
    EXPECT_EQ(atlas.DirtyRect(), glm::ivec4(4, 4, 60, 24));
    EXPECT_EQ(atlas.Pixels().At(63, 27), glm::u8vec4(255));
    EXPECT_EQ(atlas.Pixels().At(3, 3), glm::u8vec4(0));
    atlas.MarkDirty(-10, -10, 5, 5); // entirely outside: ignored
    EXPECT_EQ(atlas.TakeDirtyRect(), glm::ivec4(4, 4, 60, 24));

    // Growing keeps the pixels that fit and resends everything.
    atlas.Resize(128, 64);
    EXPECT_EQ(atlas.Width(), 128);
    EXPECT_EQ(atlas.Pixels().At(63, 27), glm::u8vec4(255));
    EXPECT_EQ(atlas.DirtyRect(), glm::ivec4(0, 0, 128, 64));
}

TEST(FallbackDigitFont, LaysOutCentredRunsAndSkipsUnknownCharacters) {
    FallbackDigitFont font;
    auto one = font.Layout("7", 1.0f, glm::vec4(1.0f));
    auto three = font.Layout("1.5K", 1.0f, glm::vec4(1.0f));
    auto skipped = font.Layout("4x2", 1.0f, glm::vec4(1.0f));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(three.size(), 4u);
    EXPECT_EQ(skipped.size(), 2u);
    auto span = [](const std::vector<GlyphQuad>& q) {
        float lo = 1e9f, hi = -1e9f;
        for (auto& g : q) {
            lo = std::min(lo, g.Min.x);
            hi = std::max(hi, g.Max.x);
        }
        return std::pair(lo, hi);
    };
    auto [lo, hi] = span(font.Layout("808", 1.0f, glm::vec4(1.0f)));
    EXPECT_NEAR(lo + hi, 0.0f, 1e-4f); // centred
    EXPECT_NEAR(span(one).first + span(one).second, 0.0f, 1e-4f);
    EXPECT_GT(hi - lo, span(one).second - span(one).first);
    // UVs stay inside the atlas and glyph pixels carry coverage.
    for (auto& g : three) {
        EXPECT_GE(g.UvMin.x, 0.0f);
        EXPECT_LE(g.UvMax.x, 1.0f);
    }
    int covered = 0;
    const Image& px = font.Atlas().Pixels();
    for (int y = 0; y < px.Height; ++y)
        for (int x = 0; x < px.Width; ++x)
            covered += px.At(x, y).a > 128;
    EXPECT_GT(covered, 1000);
}

} // namespace
