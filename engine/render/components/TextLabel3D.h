#pragma once
// TextLabel3D: text in the world (the numbers on cubes), shaped by the shared Engine::Text system. It lies
// in the object's x/y plane (local +y is the text's up, the text reads from the side local +z points away
// from) or faces the camera upright; an optional rim keeps it readable on any background. The quads are
// laid out again only when the text, the style or the shared atlas changed; the RenderSystem submits
// every enabled label each frame. Main thread only; works headless (layout needs no GL).
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/RegistrySlot.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Text.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class RenderSystem;

enum class LabelAlignment { Left, Center, Right };
/// Middle centres the glyphs' ink (digits sit centred on a cube); Top and Bottom use the line boxes.
enum class LabelVerticalAlignment { Top, Middle, Bottom };

enum class LabelFacing {
    /// In the object's x/y plane (a number lying on a cube top: rotate the label object 90° in pitch).
    Plane,
    /// Facing the camera upright, at the object's position.
    Billboard
};

class TextLabel3D final : public Component {
    ENGINE_COMPONENT(TextLabel3D)
public:
    std::string text;
    /// Font size (one em) in world units.
    float size = 0.5f;
    Color color = Color::White();
    /// Where the label's origin is: the text's left edge, centre or right edge; top, ink middle or bottom.
    LabelAlignment alignment = LabelAlignment::Center;
    LabelVerticalAlignment verticalAlignment = LabelVerticalAlignment::Middle;
    LabelFacing facing = LabelFacing::Plane;
    /// Hidden by what stands in front of it; false draws it on top of everything.
    bool depthTest = true;
    /// A rim around the glyphs, width as a fraction of the size (0 = none).
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.55f};
    float outlineWidth = 0.045f;
    /// HDR multiplier of the colour (above 1 glows).
    float intensity = 1.0f;
    std::string font = "DejaVu Sans";
    bool bold = false;
    bool richText = true;
    /// Wrap width in world units (0 = one line per '\n').
    float maxWidth = 0.0f;
    /// Raster resolution of the glyphs, pixels per em.
    float pixelsPerEm = 48.0f;
    int layer = 0;

    static void Describe(Fields<TextLabel3D>& f) {
        f.Field("text", &TextLabel3D::text)
            .Field("size", &TextLabel3D::size)
            .Field("color", &TextLabel3D::color)
            .Field("alignment", &TextLabel3D::alignment)
            .Field("verticalAlignment", &TextLabel3D::verticalAlignment)
            .Field("facing", &TextLabel3D::facing)
            .Field("depthTest", &TextLabel3D::depthTest)
            .Field("outlineColor", &TextLabel3D::outlineColor)
            .Field("outlineWidth", &TextLabel3D::outlineWidth)
            .Field("intensity", &TextLabel3D::intensity)
            .Field("font", &TextLabel3D::font)
            .Field("bold", &TextLabel3D::bold)
            .Field("richText", &TextLabel3D::richText)
            .Field("maxWidth", &TextLabel3D::maxWidth)
            .Field("pixelsPerEm", &TextLabel3D::pixelsPerEm)
            .Field("layer", &TextLabel3D::layer);
    }

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    /// Size of the laid-out text in world units (lays it out if needed).
    glm::vec2 Extent();
    /// Quads of the text in the label's plane (world units, y up), grouped by atlas page; laid out
    /// again when the text, the style or the atlas changed.
    struct PageQuads {
        int Page = 0;
        /// One rim quad per glyph first (GlyphQuad::Rim), then the glyphs themselves.
        std::vector<Render::GlyphQuad> Quads;
    };
    const std::vector<PageQuads>& Quads();
    /// The matrix that places the quads (plane: the world matrix; billboard: position and scale).
    glm::mat4 PlacementMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    ~TextLabel3D() override;

private:
    friend class RenderSystem;
    Text::TextStyle Style() const;
    float PixelsPerEm() const {
        return std::isfinite(pixelsPerEm) ? std::clamp(pixelsPerEm, 4.0f, 256.0f) : 48.0f;
    }
    void Rebuild();
    Detail::RegistrySlot slot;
    // What the cached quads were built from.
    std::string builtText;
    bool builtBold = false;
    Text::TextStyle builtStyle;
    float builtSize = -1.0f, builtMaxWidth = -1.0f, builtOutline = -1.0f;
    Color builtOutlineColor, builtColor;
    LabelAlignment builtAlign{};
    LabelVerticalAlignment builtVAlign{};
    uint64_t builtGeneration = UINT64_MAX;
    glm::vec2 extent{0.0f};
    std::vector<PageQuads> pages;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::LabelFacing, {Engine::LabelFacing::Plane, "Plane"},
                  {Engine::LabelFacing::Billboard, "Billboard"});
ENGINE_ENUM_NAMES(Engine::LabelAlignment, {Engine::LabelAlignment::Left, "Left"},
                  {Engine::LabelAlignment::Center, "Center"}, {Engine::LabelAlignment::Right, "Right"});
ENGINE_ENUM_NAMES(Engine::LabelVerticalAlignment, {Engine::LabelVerticalAlignment::Top, "Top"},
                  {Engine::LabelVerticalAlignment::Middle, "Middle"},
                  {Engine::LabelVerticalAlignment::Bottom, "Bottom"});
