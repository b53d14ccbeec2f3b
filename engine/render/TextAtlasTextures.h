#pragma once
// The GPU side of a text atlas: one AtlasTexture per page of an Engine::Text::GlyphAtlas, fed with the
// rectangles the atlas reports as changed. The glyph atlas hands out its changes once
// (GlyphAtlas::TakeDirtyRegions), so every drawer of shared text (3D labels, the UI canvas) must go
// through the one mirror the RenderSystem owns, and call Sync after laying text out and before drawing.
//
// Rows: atlas pages are stored top row first and text UVs have v = 0 at that row; the mirror copies
// rows in the same order, so a texture's row 0 is the page's top row and text UVs are used as they are.
// Sync is pure CPU; the pages upload their changed rectangle when the renderer draws them (needs GL).
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace Engine::Text {
class GlyphAtlas;
}

namespace Engine::Render {

class TextAtlasTextures {
public:
    explicit TextAtlasTextures(Text::GlyphAtlas& atlas) : atlas(&atlas) {}

    /// Copies what changed in the glyph atlas since the last call into the page textures' pixels.
    void Sync();
    /// The texture of an atlas page, or nullptr for a page that does not exist (yet).
    AtlasTexture* Page(int page);
    int PageCount() const { return static_cast<int>(pages.size()); }
    /// Bytes copied by the last Sync.
    size_t LastSyncBytes() const { return lastSyncBytes; }

private:
    Text::GlyphAtlas* atlas;
    std::vector<std::unique_ptr<AtlasTexture>> pages;
    size_t lastSyncBytes = 0;
};

} // namespace Engine::Render
