// Images (PNG round trip, row order) and the atlas's dirty-rectangle bookkeeping, without GL.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/FallbackDigitFont.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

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

// The encoded bytes of a small PNG (3 x 2, bottom left red).
std::vector<uint8_t> SmallPng() {
    Image img(3, 2, {0, 0, 0, 255});
    img.Set(0, 0, {255, 0, 0, 255});
    const fs::path file = fs::temp_directory_path() / ("orvane_small_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(img.SavePng(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    return bytes;
}

// Offset of the first chunk of a type in a PNG.
size_t ChunkAt(const std::vector<uint8_t>& png, const char* type) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) |
                              (size_t{png[at + 2]} << 8) | size_t{png[at + 3]};
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        at += 12 + length;
    }
    return png.size();
}

TEST(Image, AnEmptyDataChunkIsDroppedAndTheImageStillReads) {
    std::vector<uint8_t> png = SmallPng();
    // length 0, "IDAT", the chunk's CRC: legal, and it used to reach a copy from a null pointer.
    const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(ChunkAt(png, "IDAT")), empty, empty + 12);
    auto img = Image::Decode(png.data(), png.size(), "empty-chunk.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Width, 3);
    EXPECT_EQ(img->At(0, 0), glm::u8vec4(255, 0, 0, 255));
}

TEST(Image, OnlyPngIsReadAndTooLargeImagesAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> png = SmallPng();
    std::vector<uint8_t> huge = png; // the header says 5000 x 2
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;
    std::vector<uint8_t> empty = png; // the header says 0 x 2
    empty[16] = empty[17] = empty[18] = empty[19] = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const Case cases[] = {
        // A JPEG start: the JPEG decoder overran its tables on a crafted one; it is never reached.
        {"photo.jpg",
         {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1,  0,    1,
          0,    0,    0xFF, 0xC4, 0, 0x1F, 0,   0,   1,   5,   1, 1, 1, 1, 1, 1,  0,    0,
          0,    0,    0,    0,    0, 0,    1,   2,   3,   4,   5, 6, 7, 8, 9, 10, 0xFF, 0xD9},
         "photo.jpg: not a PNG file"},
        // A 14-byte GIF whose header asks for more than 2 GB.
        {"tiny.gif",
         {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0, 0, 0},
         "tiny.gif: not a PNG file"},
        {"huge.png", huge, "huge.png: 5000 x 2 pixels is larger than the 4096 x 4096 limit"},
        {"empty.png", empty, "empty.png: the header gives an empty size (0 x 2)"},
        {"cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 20),
         "cut.png: a PNG must start with its"},
    };
    for (const Case& c : cases) {
        Engine::Log::Capture log;
        EXPECT_FALSE(Image::Decode(c.bytes.data(), c.bytes.size(), c.name)) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name;
    }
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
