/*
 * Packs solid test bitmaps into a glyph atlas and checks where they land, which pixels arrive and
 * what happens when space runs out. The first test copies each returned entry, then compares the
 * entries pairwise and reads the page pixels back, which only makes sense while the generation
 * stays at 0. The second uses a single small page, so the atlas has to clear itself, and watches
 * the generation counter to notice when it does.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"

#include <random>

using namespace Engine::Text;

namespace {

GlyphBitmap Solid(int w, int h, uint8_t value) {
    GlyphBitmap b;
    b.Width = w;
    b.Height = h;
    b.Rgba.assign(static_cast<size_t>(w) * h * 4, value);
    return b;
}

// Both boxes are grown by pad, so boxes that are merely too close count as overlapping. With pad
// 1, a box at X 1 of width 5 clashes with a neighbour at X 6 (6 < 7) but not with one at X 7.
bool Overlap(const AtlasRect& a, const AtlasRect& b, int pad) {
    return a.X < b.X + b.W + pad && b.X < a.X + a.W + pad && a.Y < b.Y + b.H + pad && b.Y < a.Y + a.H + pad;
}

} // namespace

TEST(GlyphAtlas, PacksWithoutOverlapAndTracksDirtyRegions) {
    GlyphAtlas atlas({256, 4, 1});
    std::mt19937 rng(7);
    std::vector<std::pair<GlyphKey, AtlasGlyph>> added;
    (void)atlas.TakeDirtyRegions();
    for (uint32_t i = 0; i < 300; ++i) {
        const int w = 2 + static_cast<int>(rng() % 30), h = 2 + static_cast<int>(rng() % 40);
        const GlyphKey key{0, i, 20};
        // The fill value wraps at 256, so glyph 257 is filled with 1; the pixel checks further
        // down cast the glyph number the same way.
        const AtlasGlyph& g = atlas.Add(key, Solid(w, h, static_cast<uint8_t>(i)));
        ASSERT_EQ(atlas.Generation(), 0u) << "300 small glyphs fit in four pages";
        ASSERT_GE(g.Page, 0);
        EXPECT_EQ(g.Rect.W, w);
        EXPECT_EQ(g.Rect.H, h);
        EXPECT_GE(g.Rect.X, 1);
        EXPECT_GE(g.Rect.Y, 1);
        EXPECT_LE(g.Rect.X + w + 1, 256);
        EXPECT_LE(g.Rect.Y + h + 1, 256);
        added.emplace_back(key, g);
    }
    EXPECT_GT(atlas.PageCount(), 1);
    for (size_t a = 0; a < added.size(); ++a) {
        for (size_t b = a + 1; b < added.size(); ++b) {
            if (added[a].second.Page == added[b].second.Page) {
                ASSERT_FALSE(Overlap(added[a].second.Rect, added[b].second.Rect, 1)) << a << " and " << b;
            }
        }
    }
    // Every texel was copied where the entry says; the padding around it stays empty.
    for (const auto& [key, g] : added) {
        const uint8_t* px = atlas.PagePixels(g.Page);
        const auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * 256 + x) * 4; };
        EXPECT_EQ(at(g.Rect.X, g.Rect.Y)[3], static_cast<uint8_t>(key.Glyph));
        EXPECT_EQ(at(g.Rect.X + g.Rect.W - 1, g.Rect.Y + g.Rect.H - 1)[3], static_cast<uint8_t>(key.Glyph));
        EXPECT_EQ(at(g.Rect.X - 1, g.Rect.Y)[3], 0);
        EXPECT_EQ(at(g.Rect.X, g.Rect.Y - 1)[3], 0);
        ASSERT_NE(atlas.Find(key), nullptr);
    }
    // New pages are dirty whole; after taking, nothing is dirty until the next glyph.
    const auto dirty = atlas.TakeDirtyRegions();
    EXPECT_EQ(static_cast<int>(dirty.size()), atlas.PageCount());
    EXPECT_TRUE(atlas.TakeDirtyRegions().empty());
    const AtlasGlyph& g = atlas.Add({0, 1000, 20}, Solid(5, 6, 9));
    const auto one = atlas.TakeDirtyRegions();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Page, g.Page);
    EXPECT_EQ(one[0].Rect.X, g.Rect.X);
    EXPECT_EQ(one[0].Rect.W, 5);
    EXPECT_EQ(one[0].Rect.H, 6);
}

TEST(GlyphAtlas, ClearsItselfWhenFullAndBumpsTheGeneration) {
    Engine::Log::Capture log;
    GlyphAtlas atlas({64, 1, 1});
    int cleared = 0;
    for (uint32_t i = 0; i < 40; ++i) {
        const uint64_t before = atlas.Generation();
        const AtlasGlyph& g = atlas.Add({1, i, 30}, Solid(20, 20, 200));
        EXPECT_GE(g.Page, 0) << "a glyph that fits an empty page is always placed";
        // A changed generation means this Add emptied the atlas before placing its glyph, so that
        // glyph is the only entry left. With one texel between glyphs at most 3 x 3 of them fit in
        // 64 x 64, so 40 glyphs force several clears.
        if (atlas.Generation() != before) {
            ++cleared;
            EXPECT_EQ(atlas.Find({1, i - 1, 30}), nullptr) << "entries from before the clear are gone";
            EXPECT_EQ(atlas.GlyphCount(), 1);
        }
    }
    EXPECT_GT(cleared, 0);
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_TRUE(log.Contains("glyph atlas full"));

    // Larger than a page: reported, not drawn, not fatal; blank glyphs are remembered too.
    EXPECT_EQ(atlas.Add({1, 99, 200}, Solid(100, 100, 1)).Page, -1);
    EXPECT_TRUE(log.Contains("larger than an atlas page"));
    // Page -1 stands for "nothing to draw" here as well, so a non-null result from Find does not
    // promise that the glyph has a page.
    EXPECT_EQ(atlas.Add({1, 98, 30}, GlyphBitmap{}).Page, -1);
    ASSERT_NE(atlas.Find({1, 98, 30}), nullptr);
}
