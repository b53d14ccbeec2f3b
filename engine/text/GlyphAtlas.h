#pragma once
// CPU glyph atlas: square RGBA8 pages (straight alpha, top row first) that
// glyph images are packed into with a shelf packer, plus the glyph map keyed
// by (font, glyph id, raster size). The renderer uploads what changed:
// TakeDirtyRegions() hands out one rectangle per touched page since the last
// call (a new or cleared page is dirty as a whole). Empty texels are
// (255, 255, 255, 0) so filtering at glyph edges does not darken the tint.
// When every page is full and no page may be added, the atlas clears itself
// and increments Generation(): every UV handed out before is then stale, so
// holders of laid-out text compare generations and lay out again.
#include "engine/text/FontRegistry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine::Text {

struct AtlasSettings {
    int PageSize = 1024; ///< width and height of a page in texels
    int MaxPages = 8;    ///< pages before the atlas clears itself
    int Padding = 1;     ///< empty texels around every glyph
};

struct AtlasRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Empty() const { return W <= 0 || H <= 0; }
};

struct DirtyRegion {
    int Page = 0;
    AtlasRect Rect;
};

/// Where a glyph image lives and how to place it (px at its raster size).
struct AtlasGlyph {
    int Page = -1;      ///< -1: nothing to draw (blank glyph or no room)
    AtlasRect Rect;     ///< texels of the image inside the page
    int BearingX = 0;   ///< px from the pen position to the left edge
    int BearingY = 0;   ///< px from the baseline up to the top edge
    int RasterSize = 0; ///< px per em it was drawn at
    bool Color = false;
};

/// Cache key of one glyph image.
struct GlyphKey {
    FontId Font = NoFont;
    uint32_t Glyph = 0;
    uint16_t RasterSize = 0;
    uint64_t Packed() const {
        return (static_cast<uint64_t>(static_cast<uint16_t>(Font)) << 48) |
               (static_cast<uint64_t>(RasterSize) << 32) | Glyph;
    }
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(AtlasSettings settings = {});

    /// The glyph's entry, nullptr when it was never added (or the atlas was cleared since).
    const AtlasGlyph* Find(const GlyphKey& key) const;
    /// Packs a rasterised glyph; may clear the atlas first when it is full. Never nullptr.
    const AtlasGlyph& Add(const GlyphKey& key, const GlyphBitmap& bitmap);

    int PageSize() const { return settings.PageSize; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    /// RGBA8 texels of a page, PageSize() * PageSize() * 4 bytes, rows top first.
    const uint8_t* PagePixels(int page) const { return pages[static_cast<size_t>(page)].pixels.data(); }
    /// Rectangles changed since the last call, at most one per page; clears the record.
    std::vector<DirtyRegion> TakeDirtyRegions();
    /// Counts clears; UVs from an older generation are stale.
    uint64_t Generation() const { return generation; }
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }
    /// Drops every glyph and clears every page (increments the generation).
    void Clear();

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        AtlasRect dirty;
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    bool PlaceOnPage(Page& p, int w, int h, int& x, int& y);
    void AddPage();
    void MarkDirty(Page& p, const AtlasRect& r);

    AtlasSettings settings;
    std::vector<Page> pages;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    uint64_t generation = 0;
};

} // namespace Engine::Text
