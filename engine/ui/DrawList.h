#pragma once
// The UI draw list: every visible graphic of every canvas as quads in screen
// pixels, in draw order, split into batches that share their textures and clip
// rectangle. Built on the CPU (headless too, for tests and benchmarks); the
// GL renderer only uploads and draws it.
//
// A quad carries, besides position, texture coordinates and colour, what the
// fragment shader needs to draw procedural shapes: the point in the shape's
// own space (centre origin, UI units) and its half size, a corner radius, a
// border width and colour, a softness for shadows, a mode, and a grey-out
// amount. Colours are straight alpha (the shader premultiplies).
#include "engine/core/Color.h"
#include "engine/ui/Rect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::UI {

class TexturePage;
class Graphic;

enum class QuadMode : uint8_t {
    Solid = 0,       ///< flat colour
    Sprite = 1,      ///< sprite texel * colour
    Round = 2,       ///< rounded rectangle with border (colour)
    RoundSprite = 3, ///< rounded rectangle filled with the sprite
    Shadow = 4,      ///< soft rounded rectangle (shadow or glow)
    Glyph = 5,       ///< text coverage * colour, optional outline (border colour, width in texels)
    ColorGlyph = 6,  ///< colour emoji texel, alpha * colour alpha
};

struct UIVertex {
    glm::vec2 position; ///< screen pixels, origin bottom left
    glm::vec2 uv;       ///< texture coordinates (v grows downwards over the page)
    glm::vec2 local;    ///< point in the shape's space (centre origin), UI units
    glm::vec2 halfSize; ///< half size of the shape, UI units
    uint32_t color;     ///< RGBA8 straight alpha
    uint32_t color2;    ///< border / outline colour, RGBA8
    glm::vec4 shape;    ///< corner radius, border width, softness (UI units; glyphs: outline texels), mode
    glm::vec4 extra;    ///< grey-out 0..1, UI units per pixel, unused, unused
};

struct DrawBatch {
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    const TexturePage* sprite = nullptr; ///< texture for sprite modes (nullptr: none needed)
    int glyphPage = -1;                  ///< text atlas page for glyph modes (-1: none needed)
    bool clipped = false;
    Rect clip; ///< screen pixels
};

/// Everything a graphic needs to emit quads in screen space.
struct DrawState {
    glm::mat4 matrix{1.0f}; ///< local (UI units) to screen pixels
    float alpha = 1;        ///< canvas groups, multiplied into every colour
    float grey = 0;         ///< grey-out amount
    float scaleFactor = 1;  ///< canvas scale factor (UI units to pixels without local scale)
    bool clipped = false;
    Rect clip;
    Rect rect; ///< the graphic's rectangle in local UI units
};

/// A quad in local UI units; corners are bottom-left, top-left, top-right, bottom-right.
struct LocalQuad {
    glm::vec2 pos[4];
    glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    glm::vec2 local[4]; ///< defaults to pos relative to the shape centre (set by SetShape)
    glm::vec2 halfSize{0, 0};
    Color color[4];
    Color color2 = Color::Clear();
    glm::vec4 shape{0, 0, 0, 0}; ///< radius, border, softness, (mode is set separately)
    QuadMode mode = QuadMode::Solid;

    /// An axis-aligned quad over r with one colour.
    static LocalQuad FromRect(const Rect& r, Color c);
    /// Fills `local` and halfSize from the shape's rectangle (which may be larger than the quad).
    void SetShape(const Rect& shapeRect);
    void SetUVRect(glm::vec4 uv0uv1); ///< (u0, v0) top-left, (u1, v1) bottom-right
};

class DrawList {
public:
    void Clear();
    /// Appends a quad under the current state; sprite / glyph page say which textures it samples.
    void Add(const LocalQuad& q, const DrawState& state, const std::shared_ptr<TexturePage>& sprite = nullptr,
             int glyphPage = -1);
    /// A triangle (as a quad with a repeated corner).
    void AddTriangle(const LocalQuad& q, const DrawState& state,
                     const std::shared_ptr<TexturePage>& sprite = nullptr);

    const std::vector<UIVertex>& Vertices() const { return vertices; }
    const std::vector<DrawBatch>& Batches() const { return batches; }
    size_t QuadCount() const { return vertices.size() / 4; }
    /// Keeps sprite pages alive until the list is cleared (the renderer uploads them).
    const std::vector<std::shared_ptr<TexturePage>>& Pages() const { return pages; }

    /// Builds the list for every canvas (lays out text, which may add glyphs to the text atlas).
    void Build();

private:
    std::vector<UIVertex> vertices;
    std::vector<DrawBatch> batches;
    std::vector<std::shared_ptr<TexturePage>> pages;
};

/// RGBA8 of a colour (straight alpha) times an alpha.
uint32_t PackColor(const Color& c, float alpha = 1.0f);

} // namespace Engine::UI
