#pragma once
// The text system: fonts (fontconfig + FreeType), shaping (HarfBuzz) with
// per-cluster fallback to the colour emoji font, rich-text markup, layout in a
// rectangle and a CPU glyph atlas. It knows nothing of GL: the renderer draws
// TextLayout::Quads with the atlas pages it uploads from GlyphAtlas.
//
// Coordinates: px, y DOWN, origin at the top-left corner of the label's
// rectangle; a quad's (X, Y) is its top-left corner. UVs are normalised over a
// page, v = 0 at the page's first (top) row. Sizes are px per em.
// Drawing: straight alpha; texel * Color. Grey glyphs are white texels, so
// Color tints them; colour glyphs (IsColor) get Color = (1, 1, 1, alpha), so
// the same multiply keeps their colours and still fades them.
// Text is UTF-8 (invalid bytes show as U+FFFD), laid out left to right; '\n'
// starts a new line, a tab counts as a space, other control characters are
// dropped. Rich text (see RichText.h): <b>, <size=NN%> (of the enclosing size),
// <size=NN> (px), <color=#rrggbb[aa]> and </...>. Wrapping breaks at spaces, and inside a word only when the
// word alone is wider than the line; a glyph cluster is never split. Results are cached by (text, style,
// rectangle); a cached layout stays valid while TextLayout::AtlasGeneration equals Atlas().Generation(),
// which Layout() checks for you. Per frame: lay out every label first, then upload
// Atlas().TakeDirtyRegions(), then draw; a layout kept from before a clear of
// the atlas is fetched again through Layout(). Single-threaded: main thread only.
#include "engine/text/FontRegistry.h"
#include "engine/text/GlyphAtlas.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Text {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// What happens to lines that do not fit the rectangle's height.
enum class OverflowMode {
    Overflow, ///< draw them anyway, below the rectangle
    Truncate, ///< drop every line that does not fit whole
    Ellipsis, ///< as Truncate, and end the last kept line with "…"; unwrapped lines too wide are cut with "…"
};

struct TextStyle {
    std::string Font = "DejaVu Sans"; ///< registry name; unknown names use the default font
    float Size = 32;                  ///< px per em
    glm::vec4 Color{1, 1, 1, 1};      ///< straight RGBA 0..1; <color> tags replace rgb and multiply alpha
    HorizontalAlign HAlign = HorizontalAlign::Left;
    VerticalAlign VAlign = VerticalAlign::Top;
    bool Wrap = true;
    float LineSpacing = 1; ///< multiple of the font's natural line height
    OverflowMode Overflow = OverflowMode::Overflow;
    bool RichText = true; ///< false: every character, tags too, is shown as written
    /// Best fit: the largest whole size in [MinSize, MaxSize] at which the text fits (see TextLayout::Fits);
    /// MinSize when none does. Size is then ignored.
    bool BestFit = false;
    float MinSize = 10;
    float MaxSize = 72;
    bool PixelSnap = true; ///< round pen positions and baselines to whole px (crisp at 1:1)

    bool operator==(const TextStyle&) const = default;
};

struct GlyphQuad {
    float X = 0, Y = 0, W = 0, H = 0; ///< px, top-left corner, y down
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    int Page = 0; ///< atlas page
    glm::vec4 Color{1, 1, 1, 1};
    bool IsColor = false; ///< colour glyph (emoji): do not tint
    FontId Font = NoFont; ///< which face drew it, and its glyph id
    uint32_t Glyph = 0;
};

struct TextLine {
    float Top = 0;      ///< px from the rectangle's top
    float Baseline = 0; ///< px from the rectangle's top
    float Height = 0;   ///< px, with the line spacing applied
    float X = 0;        ///< px, left edge after alignment
    float Width = 0;    ///< px, advance width without trailing spaces
    int FirstQuad = 0;  ///< range in TextLayout::Quads
    int QuadCount = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> Quads;
    std::vector<TextLine> Lines; ///< shown lines only
    glm::vec2 Size{0, 0};        ///< px: widest shown line, total height of shown lines
    float PreferredWidth = 0;    ///< px: widest line if nothing wrapped
    float PreferredHeight = 0;   ///< px: all lines wrapped at the rectangle's width, none dropped
    float UsedSize = 0;          ///< px per em actually used (best fit's choice)
    /// Every line fits the width without breaking inside a word, and all lines fit the height.
    bool Fits = true;
    bool Truncated = false; ///< lines or characters were dropped by the overflow mode
    int MissingGlyphs = 0;  ///< characters no font has (drawn as the missing-glyph box)
    int InvalidUtf8 = 0;    ///< replaced ill-formed UTF-8 sequences
    uint64_t AtlasGeneration = 0;
};

struct TextCacheSettings {
    size_t Layouts = 1024; ///< laid-out results kept
    size_t Shaped = 512;   ///< shaped texts kept (shared by sizes and rectangles)
};

struct TextCacheStats {
    uint64_t LayoutHits = 0, LayoutMisses = 0;
    uint64_t ShapeHits = 0, ShapeMisses = 0;
    uint64_t GlyphsRasterized = 0;
};

class TextSystem {
public:
    explicit TextSystem(AtlasSettings atlas = {}, TextCacheSettings caches = {});
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    /// Lays out text in a rectangle of rectSize px (width, height; infinity = unbounded). Cached.
    std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style,
                                             glm::vec2 rectSize);
    /// Preferred size in px: (width unwrapped, height wrapped at maxWidth).
    glm::vec2 Measure(std::string_view text, const TextStyle& style,
                      float maxWidth = std::numeric_limits<float>::infinity());

    FontRegistry& Fonts() { return *fonts; }
    GlyphAtlas& Atlas() { return *atlas; }
    const TextCacheStats& Stats() const { return stats; }
    /// Forgets cached layouts and shaping results (the atlas keeps its glyphs).
    void ClearCaches();

private:
    struct Impl;
    std::unique_ptr<FontRegistry> fonts;
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<Impl> impl;
    TextCacheStats stats;
};

/// The one text system of the process, shared by 3D labels and the UI so they share one atlas (made on
/// first use; main thread only).
TextSystem& Shared();

} // namespace Engine::Text
