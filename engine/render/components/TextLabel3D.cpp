/*
 * Turns the label's text into glyph quads and caches them by atlas page. Quads and Extent both go
 * through Rebuild, which returns early while its recorded inputs still match, and otherwise
 * converts a pixel layout with y down into world units with y up. The quads are relative to the
 * label's origin, so moving the object needs no rebuild: PlacementMatrix supplies the transform.
 */
#include "engine/render/components/TextLabel3D.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(Engine::TextLabel3D);

namespace Engine {

// Colour and alignment stay neutral because Rebuild applies them to each quad. A field that starts
// to depend on another label member also needs a test in Rebuild's comparison, or its changes go
// unnoticed.
Text::TextStyle TextLabel3D::Style() const {
    Text::TextStyle s;
    s.Font = font;
    s.Size = PixelsPerEm();
    s.Color = glm::vec4(1.0f);
    s.HAlign = Text::HorizontalAlign::Left;
    s.VAlign = Text::VerticalAlign::Top;
    s.Wrap = maxWidth > 0.0f;
    s.RichText = richText;
    s.PixelSnap = true;
    return s;
}

void TextLabel3D::Rebuild() {
    Text::TextSystem& system = Text::Shared();
    // A NaN would never equal builtSize and would force a rebuild on every call. Bad or negative
    // sizes become 0, which gives no quads.
    const float worldSize = std::isfinite(size) ? std::max(size, 0.0f) : 0.0f;
    const uint64_t generation = system.Atlas().Generation();
    // Every frame asks, so compare the fields the style is made from rather than making it (font, size
    // and rich text; wrapping follows maxWidth).
    if (text == builtText && bold == builtBold && font == builtStyle.Font &&
        PixelsPerEm() == builtStyle.Size && richText == builtStyle.RichText && worldSize == builtSize &&
        maxWidth == builtMaxWidth && outlineWidth == builtOutline && outlineColor == builtOutlineColor &&
        color == builtColor && alignment == builtAlign && verticalAlignment == builtVAlign &&
        generation == builtGeneration)
        return;
    const Text::TextStyle style = Style();
    const std::string shown = bold && richText ? "<b>" + text + "</b>" : text;

    pages.clear();
    extent = glm::vec2(0.0f);
    // PixelsPerEm is at least 4, so this never divides by zero. Size 0.5 at 48 pixels per em gives
    // k = 1/96: a glyph 24 pixels wide becomes 0.25 units.
    const float k = worldSize / style.Size; // world units per layout pixel
    std::shared_ptr<const Text::TextLayout> layout;
    if (!shown.empty() && k > 0.0f) {
        const float inf = std::numeric_limits<float>::infinity();
        // The layout wraps in pixels: with k = 1/96, a maxWidth of 2 becomes 192.
        glm::vec2 rect(maxWidth > 0.0f ? maxWidth / k : inf, inf);
        layout = system.Layout(shown, style, rect);
    }
    // Record the inputs before the early return, so an empty label also counts as built.
    builtText = text;
    builtBold = bold;
    builtStyle = style;
    builtSize = worldSize;
    builtMaxWidth = maxWidth;
    builtOutline = outlineWidth;
    builtOutlineColor = outlineColor;
    builtColor = color;
    builtAlign = alignment;
    builtVAlign = verticalAlignment;
    builtGeneration = layout ? layout->AtlasGeneration : generation;
    if (!layout || layout->Quads.empty()) return;

    extent = layout->Size * k;
    // Vertical placement, in layout pixels (y down): the line where y = 0 of the label falls.
    float originY = 0.0f;
    if (verticalAlignment == LabelVerticalAlignment::Bottom)
        originY = layout->Size.y;
    else if (verticalAlignment == LabelVerticalAlignment::Middle) {
        // Ink from y = 10 to y = 40 gives originY = 25, so the glyphs end up from 15 pixels above
        // the origin to 15 below it.
        float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
        for (const Text::GlyphQuad& q : layout->Quads) {
            top = std::min(top, q.Y);
            bottom = std::max(bottom, q.Y + q.H);
        }
        originY = (top + bottom) * 0.5f;
    }

    const glm::vec4 tint = color.ToVec4();
    const bool rim = outlineWidth > 0.0f && outlineColor.a > 0.0f;
    const float rimRadius = outlineWidth * worldSize;
    const glm::vec4 rimColor = outlineColor.ToVec4();
    // The returned reference holds only until the next push_back into pages, so callers must not
    // keep it across another pageOf call.
    auto pageOf = [&](int page) -> PageQuads& {
        for (PageQuads& p : pages)
            if (p.Page == page) return p;
        pages.push_back({page, {}});
        return pages.back();
    };
    // Parallel to pages: fills[i] collects the glyphs of pages[i] while the rims go straight into
    // the page.
    std::vector<std::vector<Render::GlyphQuad>> fills;
    for (const Text::TextLine& line : layout->Lines) {
        float dx = -line.X;
        if (alignment == LabelAlignment::Center)
            dx -= line.Width * 0.5f;
        else if (alignment == LabelAlignment::Right)
            dx -= line.Width;
        for (int i = line.FirstQuad; i < line.FirstQuad + line.QuadCount; ++i) {
            if (i < 0 || i >= static_cast<int>(layout->Quads.size())) break;
            const Text::GlyphQuad& q = layout->Quads[static_cast<size_t>(i)];
            Render::GlyphQuad g;
            g.Min = glm::vec2(q.X + dx, originY - (q.Y + q.H)) * k;
            g.Max = glm::vec2(q.X + q.W + dx, originY - q.Y) * k;
            // Page rows are stored top first, so v grows downwards like the layout's y.
            g.UvMin = {q.U0, q.V1};
            g.UvMax = {q.U1, q.V0};
            g.Color = q.Color * tint;
            PageQuads& p = pageOf(q.Page);
            size_t index = static_cast<size_t>(&p - pages.data());
            if (fills.size() <= index) fills.resize(index + 1);
            fills[index].push_back(g);
            if (rim) {
                Render::GlyphQuad r = g;
                // The rim keeps its own colour but takes the alpha of glyph and label, so it fades
                // along with the text.
                r.Color = glm::vec4(glm::vec3(rimColor), rimColor.a * q.Color.a * tint.a);
                r.Rim = rimRadius;
                p.Quads.push_back(r);
            }
        }
    }
    // Rims under every glyph of the label, then the glyphs, so a rim never covers a neighbour.
    for (size_t i = 0; i < pages.size() && i < fills.size(); ++i)
        pages[i].Quads.insert(pages[i].Quads.end(), fills[i].begin(), fills[i].end());
}

const std::vector<TextLabel3D::PageQuads>& TextLabel3D::Quads() {
    Rebuild();
    return pages;
}

glm::vec2 TextLabel3D::Extent() {
    Rebuild();
    return extent;
}

glm::mat4 TextLabel3D::PlacementMatrix() const {
    const Transform& t = GetTransform();
    if (facing == LabelFacing::Plane) return t.LocalToWorldMatrix();
    // A billboard leaves out the object's rotation and uses the x scale for all axes, so uneven
    // scaling cannot distort the text.
    float s = t.LossyScale().x;
    return glm::scale(glm::translate(glm::mat4(1.0f), t.Position()), glm::vec3(s));
}

void TextLabel3D::OnEnable() {
    Detail::TextLabels().Add(this, slot);
}
void TextLabel3D::OnDisable() {
    Detail::TextLabels().Remove(slot);
}
TextLabel3D::~TextLabel3D() {
    Detail::TextLabels().Remove(slot);
}

} // namespace Engine
