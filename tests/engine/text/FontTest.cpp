/*
 * Looks up fonts by name in a registry and rasterizes glyphs from them, checking both the plain
 * letter faces and the colour emoji face. The tests share one registry, so a font registered by
 * one test stays registered for those that run after it. They need the DejaVu Sans and Noto Color
 * Emoji fonts to be installed, because names, sizes and colours are compared with those faces.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"

#include <algorithm>

using namespace Engine::Text;

namespace {

// One registry for the file: FreeType and fontconfig start once.
FontRegistry& Fonts() {
    static FontRegistry fonts;
    return fonts;
}

} // namespace

TEST(Fonts, BuiltInFontsComeFromFontconfig) {
    FontRegistry& fonts = Fonts();
    const FontId regular = fonts.Find("DejaVu Sans");
    // Written in lower case on purpose: lookup by name ignores case.
    const FontId bold = fonts.Find("dejavu sans bold");
    const FontId emoji = fonts.Find("Noto Color Emoji");
    ASSERT_NE(regular, NoFont);
    ASSERT_NE(bold, NoFont);
    ASSERT_NE(emoji, NoFont);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(fonts.Default(), regular);
    EXPECT_EQ(fonts.Emoji(), emoji);
    EXPECT_EQ(fonts.BoldOf(regular), bold);
    // Asking for the bold of a face that is already bold gives the same face back, so callers need
    // not check first.
    EXPECT_EQ(fonts.BoldOf(bold), bold);
    EXPECT_EQ(fonts.Get(regular)->Family(), "DejaVu Sans");
    EXPECT_NE(fonts.Get(regular)->File(), fonts.Get(bold)->File());
    EXPECT_FALSE(fonts.Get(regular)->IsColor());
    EXPECT_TRUE(fonts.Get(emoji)->IsColor());
    EXPECT_EQ(fonts.Find("Comic Whatever"), NoFont);
    EXPECT_EQ(fonts.Get(NoFont), nullptr);
    EXPECT_EQ(fonts.Get(999), nullptr);
    // Latin and Cyrillic letters in both faces.
    for (FontId id : {regular, bold})
        for (char32_t c : std::u32string_view(U"AzУровеньЖ"))
            EXPECT_NE(fonts.Get(id)->GlyphFor(c), 0u) << static_cast<uint32_t>(c);
}

TEST(Fonts, UnknownFamilyFallsBackWithALogLine) {
    Engine::Log::Capture log;
    const FontId id = Fonts().Register("Fancy", {"No Such Family Qwx", false, false});
    EXPECT_NE(id, NoFont);
    EXPECT_EQ(Fonts().Find("Fancy"), id);
    EXPECT_TRUE(log.Contains("'No Such Family Qwx') not found through fontconfig")) << log.Lines().size();
}

TEST(Fonts, GreyGlyphsAreWhiteWithCoverage) {
    const Font* f = Fonts().Get(Fonts().Default());
    GlyphBitmap bm;
    ASSERT_TRUE(f->Rasterize(f->GlyphFor(U'A'), 32, bm));
    EXPECT_FALSE(bm.Color);
    EXPECT_GT(bm.Width, 10);
    // 0.73 * 32 is 23.36, so a bearing from about 21.4 to 25.4 pixels passes.
    EXPECT_NEAR(bm.BearingY, 0.73 * 32, 2); // cap height of DejaVu Sans
    int opaque = 0;
    for (size_t i = 0; i < bm.Rgba.size(); i += 4) {
        // The bitwise AND is 255 only if red, green and blue are each 255; the shape of the letter
        // is held in alpha alone.
        ASSERT_EQ(bm.Rgba[i] & bm.Rgba[i + 1] & bm.Rgba[i + 2], 255);
        opaque += bm.Rgba[i + 3] == 255;
    }
    EXPECT_GT(opaque, 20);
    // A space has no image but is not an error.
    ASSERT_TRUE(f->Rasterize(f->GlyphFor(U' '), 32, bm));
    // bm still held the letter A before this call, so Rasterize must also reset the size when
    // there is no image.
    EXPECT_EQ(bm.Width, 0);
}

TEST(Fonts, BitmapEmojiScaleToTheWantedSize) {
    const Font* f = Fonts().Get(Fonts().Emoji());
    const uint32_t gem = f->GlyphFor(0x1F48E);
    ASSERT_NE(gem, 0u);
    for (int px : {16, 32, 64, 200}) {
        GlyphBitmap bm;
        ASSERT_TRUE(f->Rasterize(gem, px, bm)) << px;
        EXPECT_TRUE(bm.Color);
        // Noto's strike is a bit taller and wider than its em.
        EXPECT_NEAR(bm.Height, px * 1.17, px * 0.1 + 1) << px;
        EXPECT_NEAR(bm.Width, px * 1.25, px * 0.1 + 1) << px;
        // Counts nearly opaque pixels whose blue exceeds red by more than 40. At 16 px the count
        // must be above 16 * 16 / 10 = 25, which a white or grey image could not reach.
        int blueish = 0;
        for (size_t i = 0; i < bm.Rgba.size(); i += 4)
            blueish += bm.Rgba[i + 3] > 200 && bm.Rgba[i + 2] > bm.Rgba[i] + 40;
        EXPECT_GT(blueish, px * px / 10) << "the gem should be drawn in its own blue at " << px;
    }
}
