/*
 * Packs glyph images into fixed-size pages and remembers where each one went. Add asks Place for a
 * free cell, copies the pixels there, widens the page's dirty rectangle and stores the entry under
 * its packed key for Find. Place tries the existing pages, then a new one; when both fail, Add
 * clears the whole atlas and tries once more. A clear invalidates entry pointers and references as
 * well as UVs.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace Engine::Text {
namespace {

// Shelf heights are rounded up so glyphs of close sizes share shelves.
constexpr int ShelfStep = 4;

void FillEmpty(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = 0;
    }
}

} // namespace

GlyphAtlas::GlyphAtlas(AtlasSettings s) : settings(s) {
    // Keeps the page size positive and at least one page allowed, which the packing code takes for
    // granted.
    if (settings.PageSize < 64 || settings.PageSize > 8192) {
        Log::Warn("Text: atlas page size {} is out of range 64..8192; using 1024", settings.PageSize);
        settings.PageSize = 1024;
    }
    settings.MaxPages = std::clamp(settings.MaxPages, 1, 64);
    settings.Padding = std::clamp(settings.Padding, 0, 8);
}

// The pointer survives later insertions, as unordered_map does not move its elements, but not a
// Clear.
const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
    auto it = glyphs.find(key.Packed());
    return it == glyphs.end() ? nullptr : &it->second;
}

void GlyphAtlas::AddPage() {
    Page p;
    p.pixels.resize(static_cast<size_t>(settings.PageSize) * static_cast<size_t>(settings.PageSize) * 4);
    FillEmpty(p.pixels);
    p.nextShelfY = settings.Padding;
    p.dirty = {0, 0, settings.PageSize, settings.PageSize};
    pages.push_back(std::move(p));
}

void GlyphAtlas::MarkDirty(Page& p, const AtlasRect& r) {
    // An empty rectangle is replaced, not merged, or its zero origin would stretch the result to
    // the page corner.
    if (p.dirty.Empty()) {
        p.dirty = r;
        return;
    }
    // Smallest rectangle around both: (0, 0, 10, 10) and (20, 5, 10, 10) give (0, 0, 30, 15).
    const int x0 = std::min(p.dirty.X, r.X), y0 = std::min(p.dirty.Y, r.Y);
    const int x1 = std::max(p.dirty.X + p.dirty.W, r.X + r.W),
              y1 = std::max(p.dirty.Y + p.dirty.H, r.Y + r.H);
    p.dirty = {x0, y0, x1 - x0, y1 - y0};
}

bool GlyphAtlas::PlaceOnPage(Page& p, int w, int h, int& x, int& y) {
    // Cells are w x h including the padding to their right and bottom; the
    // first shelf and column start after a padding of their own.
    const int size = settings.PageSize;
    Shelf* best = nullptr;
    // Picks the lowest shelf that fits. For h = 10, shelves from 10 to 24 high qualify.
    for (Shelf& s : p.shelves) {
        if (s.height < h || s.x + w > size) continue;
        // Do not waste a tall shelf on a small glyph.
        if (s.height > h * 2 + ShelfStep) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        // Rounds up to a multiple of ShelfStep: h = 13 opens a shelf 16 high. Its height then
        // stays fixed.
        const int height = (h + ShelfStep - 1) / ShelfStep * ShelfStep;
        if (p.nextShelfY + height > size || settings.Padding + w > size) return false;
        p.shelves.push_back({p.nextShelfY, height, settings.Padding});
        p.nextShelfY += height;
        best = &p.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    // Older pages come first, so small glyphs still fill gaps left there.
    for (size_t i = 0; i < pages.size(); ++i) {
        if (PlaceOnPage(pages[i], w, h, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    if (static_cast<int>(pages.size()) >= settings.MaxPages) return false;
    AddPage();
    page = static_cast<int>(pages.size()) - 1;
    return PlaceOnPage(pages.back(), w, h, x, y);
}

// An entry is stored even when nothing can be drawn, with Page -1, so Find succeeds and the glyph
// need not be rasterised again.
const AtlasGlyph& GlyphAtlas::Add(const GlyphKey& key, const GlyphBitmap& bitmap) {
    AtlasGlyph entry;
    entry.BearingX = bitmap.BearingX;
    entry.BearingY = bitmap.BearingY;
    entry.RasterSize = key.RasterSize;
    entry.Color = bitmap.Color;
    const bool hasImage = bitmap.Width > 0 && bitmap.Height > 0 &&
                          bitmap.Rgba.size() >= static_cast<size_t>(bitmap.Width) * bitmap.Height * 4;
    if (hasImage) {
        const int cellW = bitmap.Width + settings.Padding;
        const int cellH = bitmap.Height + settings.Padding;
        int page = -1, x = 0, y = 0;
        // Tested before Place, so a glyph too large for a page does not clear the atlas in vain.
        bool placed =
            cellW + settings.Padding <= settings.PageSize && cellH + settings.Padding <= settings.PageSize;
        if (!placed) {
            Log::Warn(
                "Text: glyph {} of font {} at {} px ({}x{}) is larger than an atlas page of {} px; not drawn",
                key.Glyph, key.Font, key.RasterSize, bitmap.Width, bitmap.Height, settings.PageSize);
        } else if (!Place(cellW, cellH, page, x, y)) {
            Log::Info("Text: glyph atlas full ({} pages of {} px); clearing it", pages.size(),
                      settings.PageSize);
            // Happens before the new entry is inserted below, so that entry belongs to the new
            // generation.
            Clear();
            placed = Place(cellW, cellH, page, x, y);
        }
        if (placed && page >= 0) {
            Page& p = pages[static_cast<size_t>(page)];
            const size_t stride = static_cast<size_t>(settings.PageSize) * 4;
            // Copied row by row because a page row is longer than a bitmap row; the padding keeps
            // its empty texels.
            for (int row = 0; row < bitmap.Height; ++row) {
                std::memcpy(&p.pixels[static_cast<size_t>(y + row) * stride + static_cast<size_t>(x) * 4],
                            &bitmap.Rgba[static_cast<size_t>(row) * static_cast<size_t>(bitmap.Width) * 4],
                            static_cast<size_t>(bitmap.Width) * 4);
            }
            entry.Page = page;
            entry.Rect = {x, y, bitmap.Width, bitmap.Height};
            MarkDirty(p, entry.Rect);
        }
    }
    return glyphs.insert_or_assign(key.Packed(), entry).first->second;
}

std::vector<DirtyRegion> GlyphAtlas::TakeDirtyRegions() {
    std::vector<DirtyRegion> out;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].dirty.Empty()) continue;
        out.push_back({static_cast<int>(i), pages[i].dirty});
        pages[i].dirty = {};
    }
    return out;
}

// Pages stay allocated for reuse, so PageCount does not drop. Marking them fully dirty makes the
// renderer overwrite the old glyphs.
void GlyphAtlas::Clear() {
    glyphs.clear();
    for (Page& p : pages) {
        FillEmpty(p.pixels);
        p.shelves.clear();
        p.nextShelfY = settings.Padding;
        p.dirty = {0, 0, settings.PageSize, settings.PageSize};
    }
    ++generation;
}

} // namespace Engine::Text
