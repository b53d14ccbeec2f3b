#pragma once
// Lays shaped text out in a rectangle at one size (or the best-fit size) and
// turns the glyphs into atlas quads, rasterising missing glyph images. Used by
// TextSystem behind its caches; see Text.h for the conventions.
#include "engine/text/Shaper.h"
#include "engine/text/Text.h"

namespace Engine::Text {

/// Raster size bucket for a glyph drawn at px: exact up to 32 px, then coarser steps, at most 256.
int RasterSizeFor(float px);

class LayoutEngine {
public:
    LayoutEngine(const FontRegistry& fonts, GlyphAtlas& atlas, TextCacheStats& stats)
        : fonts(fonts), atlas(atlas), stats(stats) {}

    /// Full layout of shaped text (style already sanitised, rect >= 0 or infinite).
    TextLayout Layout(const ShapedText& shaped, const TextStyle& style, glm::vec2 rect);

private:
    struct Cluster {
        uint32_t g0 = 0, g1 = 0;
        float advance = 0;
        float px = 0;
        bool space = false;
    };
    struct Line {
        uint32_t c0 = 0, end = 0; // visible clusters [c0, end)
        float width = 0;
        float px = 0; // largest size on the line
        bool ellipsis = false;
        uint16_t ellipsisStyle = 0;
    };
    struct Broken {
        std::vector<Line> lines;
        float preferredWidth = 0;
        float height = 0;
        float widest = 0;
        bool brokeWord = false;
    };
    void BuildClusters(const ShapedText& shaped, float size);
    Broken Break(const ShapedText& shaped, const TextStyle& style, float size, float width);
    bool Fits(const Broken& b, glm::vec2 rect) const;
    float LineHeight(float px, const TextStyle& style) const;
    const AtlasGlyph* GlyphImage(FontId font, uint32_t glyph, int rasterSize);

    const FontRegistry& fonts;
    GlyphAtlas& atlas;
    TextCacheStats& stats;
    FontMetrics metrics;
    std::vector<Cluster> clusters;
    std::vector<uint32_t> paraClusterBegin; // per paragraph, plus one past the end
};

} // namespace Engine::Text
