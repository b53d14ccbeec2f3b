/*
 * Lays text out in screen pixels and draws it as glyph quads in local UI units. Sizes are
 * multiplied by the canvas scale on the way into the text system and divided by it on the way out.
 * Text changes mark the layout dirty where a layout depends on the label; the layout pass then
 * measures the text, width before height, and drawing asks for the full layout. Measurements and
 * layouts are cached separately in each label, while the text system and its glyph atlas are
 * shared by all labels.
 */
#include "engine/ui/Label.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

#include <cmath>
#include <limits>

namespace Engine::UI {

Text::TextSystem& TextService::Get() {
    // Built on the first call and shared from then on, so labels use one set of fonts and one
    // atlas.
    static Text::TextSystem system;
    return system;
}

// A finished layout holds atlas coordinates and pages, so LayoutFor compares this number before it
// reuses one.
uint64_t TextService::AtlasGeneration() {
    return Get().Atlas().Generation();
}

void Label::Describe(Fields<Label>& f) {
    // The style first, so a copy written from a live label reads back with its own values on top.
    f.Field("style", &Label::style)
        .Field("color", &Label::color)
        .Field("colorName", &Label::colorName)
        .Field("raycastTarget", &Label::raycastTarget)
        .Field("text", &Label::text)
        .Field("localizationKey", &Label::localizationKey)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("bold", &Label::bold)
        .Field("alignment", &Label::alignment)
        .Field("wrap", &Label::wrap)
        .Field("overflow", &Label::overflow)
        .Field("bestFit", &Label::bestFit)
        .Field("minSize", &Label::minSize)
        .Field("maxSize", &Label::maxSize)
        .Field("richText", &Label::richText)
        .Field("lineSpacing", &Label::lineSpacing)
        .Field("outlineColor", &Label::outlineColor)
        .Field("outlineWidth", &Label::outlineWidth)
        .Field("shadowColor", &Label::shadowColor)
        .Field("shadowOffset", &Label::shadowOffset);
}

void Label::SetText(std::string value) {
    // Setting the same text again costs no new layout. The localization key is not cleared here,
    // so a label that has one gets its translated text back at the next enable.
    if (value == text) return;
    text = std::move(value);
    LayoutChanged();
}

void Label::LayoutChanged() const {
    const RectTransform* rt = RectTransform::Find(GetGameObject());
    if (!rt) return;
    const RectTransform* parent = rt->ParentRect();
    // Dirties the layout only where the label's size matters to it: the object has layout
    // controllers of its own, or the parent has a layout group. Elsewhere the new text is simply
    // picked up at the next draw.
    if (!rt->LayoutControllers().empty() || (parent && parent->GetLayoutGroup())) MarkLayoutDirty(GetGameObject());
}

void Label::SetLocalizationKey(std::string key) {
    localizationKey = std::move(key);
    if (!localizationKey.empty()) SetText(Localization::Get(localizationKey));
}

bool Label::SetStyle(const std::string& name) {
    if (ApplyStyle(name)) {
        LayoutChanged();
        return true;
    }
    Log::Warn("{}: no theme text style \"{}\"", ObjectPath(GetGameObject()), name);
    return false;
}

bool Label::ApplyStyle(const std::string& name) {
    // Kept even if the theme has no such style; the remaining fields then stay as they are.
    style.name = name;
    const TextStyleDef* t = Theme::Current().FindText(name);
    if (!t) return false;
    font = t->font;
    bold = t->bold;
    fontSize = t->size;
    color = t->color;
    outlineColor = t->outlineColor;
    outlineWidth = t->outlineWidth;
    shadowColor = t->shadowColor;
    shadowOffset = t->shadowOffset;
    return true;
}

void Label::OnGraphicEnable() {
    // Looked up on each enable, so a translation that changed while the label was off is picked
    // up.
    if (!localizationKey.empty()) SetText(Localization::Get(localizationKey));
    GetRectTransform().RegisterLayout(this, nullptr, nullptr, nullptr);
}

void Label::OnGraphicDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject()))
        rt->UnregisterLayout(this, nullptr, nullptr, nullptr);
}

// Falls back to 1 without a canvas or with a scale that is not positive, because callers divide by
// the result. A label moved to another canvas keeps the old scale until the next frame.
float Label::PixelScale() const {
    // The canvas scale changes with the window only: look it up once per frame and window size.
    glm::ivec2 screen(Input::ScreenWidth(), Input::ScreenHeight());
    int64_t frame = Time::FrameCount();
    if (frame != scaleFrame || screen != scaleScreen) {
        Canvas* c = GetCanvas();
        float s = c ? c->ScaleFactor() : 1.0f;
        scaleCached = s > 0 ? s : 1.0f;
        scaleFrame = frame;
        scaleScreen = screen;
    }
    return scaleCached;
}

Text::TextStyle Label::MakeStyle(float scale) const {
    Text::TextStyle s;
    s.Font = font;
    if (bold) {
        // The font search runs only when the font name differs from the last one searched. "Sans"
        // looks for "Sans Bold" and falls back to "Sans" itself.
        if (boldFor != font) {
            boldFor = font;
            std::string candidate = font + " Bold";
            boldName = TextService::Get().Fonts().Find(candidate) != Text::NoFont ? candidate : font;
        }
        s.Font = boldName;
    }
    s.Size = fontSize * scale;
    // Colour alpha is applied when drawing, so fades do not lay the text out again.
    s.Color = {color.r, color.g, color.b, 1.0f};
    // Relies on the alignment values running in rows of three, left to right and then down: 5
    // gives column 2 and row 1.
    int a = static_cast<int>(alignment);
    s.HAlign = static_cast<Text::HorizontalAlign>(a % 3);
    s.VAlign = static_cast<Text::VerticalAlign>(a / 3);
    s.Wrap = wrap;
    s.LineSpacing = lineSpacing;
    s.Overflow = overflow;
    s.RichText = richText;
    s.BestFit = bestFit;
    // Keeps the limits in order for best fit: at least one pixel, and a maximum never below the
    // minimum.
    s.MinSize = std::max(1.0f, minSize * scale);
    s.MaxSize = std::max(s.MinSize, maxSize * scale);
    s.PixelSnap = true;
    return s;
}

Label::LaidOut Label::Layout() const {
    return LayoutFor(GetRectTransform().Size());
}

Label::LaidOut Label::LayoutFor(glm::vec2 size) const {
    float scale = PixelScale();
    glm::vec2 rect = glm::max(size, glm::vec2(0.0f)) * scale;
    Text::TextStyle style = MakeStyle(scale);
    LayoutCache& c = layoutCache;
    // Read before the layout runs. If laying out raises the generation, the older number stored
    // below no longer matches and the next call lays out again.
    uint64_t generation = TextService::AtlasGeneration();
    // The scale has no comparison of its own, as it is already part of the rectangle and the
    // style's sizes.
    if (c.result.layout && c.generation == generation && c.rect == rect && c.text == text && c.style == style)
        return c.result;
    c.result = {TextService::Get().Layout(text, style, rect), scale};
    c.text = text;
    c.style = std::move(style);
    c.rect = rect;
    c.generation = generation;
    return c.result;
}

glm::vec2 Label::PreferredSize(float maxWidth) const {
    float scale = PixelScale();
    float w =
        std::isfinite(maxWidth) ? std::max(0.0f, maxWidth) * scale : std::numeric_limits<float>::infinity();
    Text::TextStyle s = MakeStyle(scale);
    // Measures at the set font size; a fitted size would depend on the very rectangle being worked
    // out.
    s.BestFit = false;
    // Limited and unlimited widths have a slot each, so the horizontal and vertical passes do not
    // evict each other's result. Results are stored in pixels and divided by the scale on return.
    MeasureCache& c = measureCache[std::isfinite(w) ? 1 : 0];
    if (c.valid && c.width == w && c.text == text && c.style == s) return c.result / scale;
    glm::vec2 px = TextService::Get().Measure(text, s, w);
    c = {text, std::move(s), w, px, true};
    return px / scale;
}

Rect Label::LocalDrawBounds(const Rect& rect) const {
    Rect r = rect;
    float grow = outlineWidth + std::max(std::abs(shadowOffset.x), std::abs(shadowOffset.y)) + 2;
    r = Rect(r.X - grow, r.Y - grow, r.Width + 2 * grow, r.Height + 2 * grow);
    if (overflow == Text::OverflowMode::Overflow) {
        // Text that does not fit is drawn past the bottom edge.
        float below = std::max(r.Height, 200.0f);
        r.Y -= below;
        r.Height += below;
    }
    return r;
}

float Label::UsedFontSize() const {
    LaidOut lo = Layout();
    // UsedSize is in pixels and may differ from fontSize under best fit, so it is converted back
    // to units.
    return lo.layout ? lo.layout->UsedSize / lo.scale : fontSize;
}

void Label::CalculateLayoutInputHorizontal() {
    preferred.x = PreferredSize(std::numeric_limits<float>::infinity()).x;
}

void Label::CalculateLayoutInputVertical() {
    // Needs the width that the horizontal pass has settled, because wrapping decides the number of
    // lines. Without wrapping it asks the same question as that pass and can reuse its cached
    // answer.
    float width = wrap ? GetRectTransform().Size().x : std::numeric_limits<float>::infinity();
    preferred.y = PreferredSize(width).y;
}

void Label::Populate(DrawList& list, const DrawState& state) {
    if (text.empty()) return;
    const Rect r = state.rect;
    LaidOut lo = LayoutFor(r.Size());
    if (!lo.layout || lo.layout->Quads.empty()) return;
    const Text::TextLayout& layout = *lo.layout;
    const float inv = 1.0f / lo.scale;
    glm::vec2 topLeft(r.X, r.YMax());

    // Whole-pixel placement when the label is drawn unrotated at the canvas scale: crisp glyphs.
    const glm::mat4& m = state.matrix;
    if (m[0][1] == 0 && m[1][0] == 0 && std::abs(m[0][0] - lo.scale) < 1e-4f &&
        std::abs(m[1][1] - lo.scale) < 1e-4f) {
        glm::vec2 screen = glm::vec2(m * glm::vec4(topLeft, 0, 1));
        // At scale 2, a corner at screen x 100.3 moves by -0.15 units and lands on pixel 100.
        topLeft += (glm::round(screen) - screen) * inv;
    }

    const int pageSize = TextService::Get().Atlas().PageSize();
    auto emit = [&](const Text::GlyphQuad& g, glm::vec2 offset, const Color* solid, float outline) {
        float x0 = topLeft.x + g.X * inv + offset.x;
        // Glyph positions count downwards from the top left corner, so y is subtracted; y1 is the
        // glyph's top edge.
        float y1 = topLeft.y - g.Y * inv + offset.y;
        Rect box(x0, y1 - g.H * inv, g.W * inv, g.H * inv);
        glm::vec4 uv(g.U0, g.V0, g.U1, g.V1);
        LocalQuad q;
        // A glyph covering 32 texels and 16 units wide has 2 texels per unit, so an outline of 1.5
        // units is 3 texels. A glyph without width gives 0, which turns its outline off.
        float texelsPerUnit = g.W > 0 ? (g.U1 - g.U0) * static_cast<float>(pageSize) / (g.W * inv) : 0;
        if (outline > 0 && texelsPerUnit > 0) {
            // Grow the quad (and its texture window) by the outline; the shader stays inside the glyph's
            // texels.
            float du = outline * texelsPerUnit / static_cast<float>(pageSize);
            box = Rect(box.X - outline, box.Y - outline, box.Width + 2 * outline, box.Height + 2 * outline);
            uv = {uv.x - du, uv.y - du, uv.z + du, uv.w + du};
        }
        q = LocalQuad::FromRect(box, Color::White());
        q.SetUVRect(uv);
        // Glyph modes read the glyph's own texel window from these two attributes.
        for (auto& l : q.local)
            l = {g.U0, g.V0};
        q.halfSize = {g.U1, g.V1};
        Color c;
        if (solid) {
            c = *solid;
            // The label's alpha comes in here and in the two cases below, since MakeStyle leaves
            // it out; shadow, glyph and outline therefore fade together.
            c.a *= g.Color.a * color.a;
            q.mode = QuadMode::Glyph;
        } else if (g.IsColor) {
            // Colour glyphs keep their own colours under a white tint and take only the alpha.
            c = Color(1, 1, 1, g.Color.a * color.a);
            q.mode = QuadMode::ColorGlyph;
        } else {
            c = Color(g.Color.r, g.Color.g, g.Color.b, g.Color.a * color.a);
            q.mode = QuadMode::Glyph;
        }
        for (auto& col : q.color)
            col = c;
        if (outline > 0 && texelsPerUnit > 0) {
            // A shadow of outlined text is the outlined silhouette in the shadow colour.
            q.color2 = solid ? c : outlineColor.WithAlpha(outlineColor.a * g.Color.a * color.a);
            q.shape = {0, outline * texelsPerUnit, 0, 0};
        }
        list.Add(q, state, nullptr, g.Page);
    };
    // All shadows are added before the first glyph, so no shadow falls across a neighbouring
    // letter.
    if (shadowColor.a > 0) {
        float o = outlineColor.a > 0 ? outlineWidth : 0;
        for (const Text::GlyphQuad& g : layout.Quads)
            emit(g, shadowOffset, &shadowColor, g.IsColor ? 0 : o);
    }
    // Colour glyphs get no outline, and neither does text whose outline colour is fully
    // transparent.
    for (const Text::GlyphQuad& g : layout.Quads)
        emit(g, {0, 0}, nullptr, g.IsColor || outlineColor.a <= 0 ? 0 : outlineWidth);
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::Label);
