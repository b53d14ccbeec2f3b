/*
 * Mirrors the glyph atlas on the CPU side of the page textures. Sync takes the changed rectangles,
 * adds a full-page one for each page it has to create, copies them all row by row and marks the
 * same areas for upload. Page then looks up the result.
 */
#include "engine/render/TextAtlasTextures.h"

#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Engine::Render {

void TextAtlasTextures::Sync() {
    lastSyncBytes = 0;
    const int size = atlas->PageSize();
    std::vector<Text::DirtyRegion> regions = atlas->TakeDirtyRegions();
    // Pages this mirror has not seen yet are copied whole: their changes may have been handed to an
    // earlier mirror (an app started again in the same process).
    for (int p = static_cast<int>(pages.size()); p < atlas->PageCount(); ++p) {
        // Held by pointer, so addresses given out by Page stay valid when the vector grows.
        pages.push_back(std::make_unique<AtlasTexture>(size, size));
        regions.push_back({p, {0, 0, size, size}});
    }
    for (const Text::DirtyRegion& d : regions) {
        if (d.Page < 0 || d.Page >= static_cast<int>(pages.size())) continue;
        AtlasTexture& tex = *pages[static_cast<size_t>(d.Page)];
        if (tex.Width() != size || tex.Height() != size) tex.Resize(size, size);
        // Both ends are clamped: on a 512 page, X 500 with W 20 copies only columns 500 to 511.
        const int x0 = std::clamp(d.Rect.X, 0, size), x1 = std::clamp(d.Rect.X + d.Rect.W, 0, size);
        const int y0 = std::clamp(d.Rect.Y, 0, size), y1 = std::clamp(d.Rect.Y + d.Rect.H, 0, size);
        if (x1 <= x0 || y1 <= y0) continue;
        const uint8_t* src = atlas->PagePixels(d.Page);
        Image& dst = tex.Pixels();
        const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
        for (int y = y0; y < y1; ++y) {
            // Both buffers share one layout of four bytes per pixel, so a single offset serves
            // source and destination.
            const size_t offset = (static_cast<size_t>(y) * size + x0) * 4;
            std::memcpy(&dst.Pixels[offset], &src[offset], rowBytes);
        }
        tex.MarkDirty(x0, y0, x1 - x0, y1 - y0);
        lastSyncBytes += rowBytes * static_cast<size_t>(y1 - y0);
    }
}

AtlasTexture* TextAtlasTextures::Page(int page) {
    if (page < 0 || page >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<size_t>(page)].get();
}

} // namespace Engine::Render
