/*
 * Turns images into coloured, textured quads and tests whether a screen point hits a graphic.
 * Enabling a graphic registers it with the RectTransform of its object, and then a hook lets the
 * derived class add itself as a layout element; disabling undoes both. Drawing first fits the
 * rectangle to the sprite, adds the shadow, and then takes one of four routes: nine slices, a
 * straight bar, a radial fan or a single quad. These routes share one quad builder that measures
 * colour and texture against the whole rectangle, so the pieces join without seams. Theme values
 * are copied into plain fields when a style or colour name is applied, and drawing reads just
 * those fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

#include <cmath>

namespace Engine::UI {

// Image and Label do not call this. They list the same three fields themselves, after their style,
// because a style also writes the colour.
void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color)
        .Field("colorName", &Graphic::colorName)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetRectTransform().GetCanvas();
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    return Raycast(screenPoint, GetRectTransform().GetRect());
}

// Both paths take the screen point into local space and test it against localRect. A zero scale on
// either axis goes to the general path, since the short one divides by it.
bool Graphic::Raycast(glm::vec2 screenPoint, const Rect& localRect) const {
    const RectTransform& rt = GetRectTransform();
    rt.Adopt(); // the canvas pass has placed everything; only direct moves since then matter
    const glm::mat4& m = rt.GetTransform().LocalToWorldMatrix();
    // Unrotated (the usual case): no plane intersection needed.
    if (m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[0][0] != 0 && m[1][1] != 0) {
        // Undoes translation and then scale on each axis: with an offset of 100 and a scale of 2,
        // screen x 150 becomes local x 25.
        glm::vec2 local((screenPoint.x - m[3][0]) / m[0][0], (screenPoint.y - m[3][1]) / m[1][1]);
        return localRect.Contains(local);
    }
    glm::vec2 local;
    // A failed conversion counts as a miss, and the short circuit keeps the unset local point from
    // being read.
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, local) &&
           localRect.Contains(local);
}

void Graphic::Awake() {
    RectTransform::Of(GetGameObject());
    if (!colorName.empty()) {
        if (auto c = Theme::Current().FindColor(colorName)) {
            // The theme replaces the hue but the alpha values multiply, so an alpha of 0.5 on the
            // object and 0.8 in the theme give 0.4. An unknown name leaves the colour as it was.
            float keepAlpha = color.a;
            color = *c;
            color.a *= keepAlpha;
        } else {
            Log::Warn("{}: no theme colour \"{}\"", ObjectPath(GetGameObject()), colorName);
        }
    }
    // Runs after the palette lookup, so a derived hook sees the final colour.
    OnGraphicAwake();
}

void Graphic::OnEnable() {
    GetRectTransform().Register(this);
    OnGraphicEnable();
}

void Graphic::OnDisable() {
    // Find may return null, so an object without a RectTransform skips this step and the hook
    // below still runs.
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->Unregister(this);
    OnGraphicDisable();
}

// ---------------------------------------------------------------------------

void Image::Describe(Fields<Image>& f) {
    // The style first, so a copy written from a live image reads back with its own values on top.
    f.Field("style", &Image::style)
        .Field("color", &Image::color)
        .Field("colorName", &Image::colorName)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("borderWidth", &Image::borderWidth)
        .Field("borderColor", &Image::borderColor)
        .Field("shadowColor", &Image::shadowColor)
        .Field("shadowBlur", &Image::shadowBlur)
        .Field("shadowOffset", &Image::shadowOffset)
        .Field("shadowSpread", &Image::shadowSpread)
        .Field("gradient", &Image::gradient)
        .Field("gradientColor", &Image::gradientColor);
}

void Image::OnGraphicEnable() {
    GetRectTransform().RegisterLayout(this, nullptr, nullptr, nullptr);
}

void Image::OnGraphicDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject()))
        rt->UnregisterLayout(this, nullptr, nullptr, nullptr);
}

// No layout is marked dirty here: the preferred size depends on sprite, type and pixel density,
// and a style changes none of these.
bool Image::SetStyle(const std::string& name) {
    if (ApplyStyle(name)) return true;
    Log::Warn("{}: no theme panel or button style \"{}\"", ObjectPath(GetGameObject()), name);
    return false;
}

bool Image::ApplyStyle(const std::string& name) {
    // The name is kept even when the lookup fails, so Style() then reports a name whose values
    // were not applied. In that case the other fields stay untouched.
    style.name = name;
    const PanelStyle* p = Theme::Current().FindPanel(name);
    if (!p) return false;
    color = p->color;
    gradient = p->gradient;
    gradientColor = p->gradientColor;
    cornerRadius = p->radius;
    borderWidth = p->borderWidth;
    borderColor = p->borderColor;
    shadowColor = p->shadow.color;
    shadowBlur = p->shadow.blur;
    shadowOffset = p->shadow.offset;
    shadowSpread = p->shadow.spread;
    return true;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = GetRectTransform();
    // The floor keeps a zero or negative multiplier from making the divisor zero or flipping its
    // sign. PreferredWidth, PreferredHeight and the slicing in Populate use the same formula and
    // must stay in step.
    float ppu = sprite->PixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-4f);
    // The anchors are brought together first so that the size delta alone gives the size and the
    // parent adds no stretch. A sprite 128 pixels wide at 2 pixels per unit becomes 64 units wide.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({static_cast<float>(sprite->Width()) / ppu, static_cast<float>(sprite->Height()) / ppu});
}

float Image::PreferredWidth() const {
    if (!sprite) return 0;
    float ppu = sprite->PixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-4f);
    // A sliced image can stretch its middle, so it asks only for room for its two side borders: 12
    // and 12 pixels at 2 pixels per unit give 12 units.
    if (type == Type::Sliced) return (sprite->Border().x + sprite->Border().z) / ppu;
    return static_cast<float>(sprite->Width()) / ppu;
}

float Image::PreferredHeight() const {
    if (!sprite) return 0;
    float ppu = sprite->PixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-4f);
    if (type == Type::Sliced) return (sprite->Border().y + sprite->Border().w) / ppu;
    return static_cast<float>(sprite->Height()) / ppu;
}

Rect Image::LocalDrawBounds(const Rect& r) const {
    if (shadowColor.a <= 0) return r;
    // Grows all four sides equally by the larger offset, whichever way the shadow falls. Blur 8,
    // spread 2 and offset (0, -4) give 8 + 2 + 4 + 1 = 15. The extra unit also covers the minimum
    // blur of 0.5 that Populate uses.
    float grow = shadowBlur + shadowSpread + std::max(std::abs(shadowOffset.x), std::abs(shadowOffset.y)) + 1;
    return {r.X - grow, r.Y - grow, r.Width + 2 * grow, r.Height + 2 * grow};
}

// Shrinks one side until the rectangle has the sprite's proportions and shares the freed space out
// by the pivot. A 2:1 sprite in a 100 by 100 rectangle gets height 50, and a pivot of 0.5 moves it
// up by 25. The early return also guards both divisions.
Rect Image::DrawnRect(Rect r) const {
    if (!preserveAspect || !sprite || sprite->Height() == 0 || r.Height <= 0) return r;
    float spriteRatio = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
    float rectRatio = r.Width / r.Height;
    glm::vec2 pivot = GetRectTransform().Pivot();
    if (spriteRatio > rectRatio) {
        float old = r.Height;
        r.Height = r.Width / spriteRatio;
        r.Y += (old - r.Height) * pivot.y;
    } else {
        float old = r.Width;
        r.Width = r.Height * spriteRatio;
        r.X += (old - r.Width) * pivot.x;
    }
    return r;
}

namespace {

/// Colour at a point of the shape: the gradient runs from `bottom` at r.Y to `top` at r.YMax.
Color ColorAt(const Rect& r, glm::vec2 p, const Color& bottom, const Color& top, bool gradient) {
    if (!gradient || r.Height <= 0) return bottom;
    float t = std::clamp((p.y - r.Y) / r.Height, 0.0f, 1.0f);
    return Color::Lerp(bottom, top, t);
}

// Texture v runs downwards while local y runs upwards, so the bottom edge takes uv.w and the top
// edge uv.y. The uv order is therefore left, top, right, bottom.
glm::vec2 UVAt(const Rect& r, glm::vec2 p, glm::vec4 uv) {
    float tx = r.Width > 0 ? (p.x - r.X) / r.Width : 0;
    float ty = r.Height > 0 ? (p.y - r.Y) / r.Height : 0;
    return {uv.x + (uv.z - uv.x) * tx, uv.w + (uv.y - uv.w) * ty};
}

/// A point on the boundary of the square [-1, 1]^2 in the direction of `angle` (radians).
glm::vec2 SquarePoint(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component puts that coordinate at 1 or -1: 0 degrees gives (1, 0) and
    // 45 degrees gives (1, 1). Sine and cosine are not zero together, so the divisor stays
    // positive.
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

} // namespace

void Image::Populate(DrawList& list, const DrawState& state) {
    Rect r = DrawnRect(state.rect);
    if (r.Width <= 0 || r.Height <= 0) return;
    const bool rounded = cornerRadius > 0 || borderWidth > 0;
    // Limited to half the shorter side, where the ends become semicircles: radius 30 on a 100 by
    // 20 rectangle becomes 10.
    const float radius = std::min(cornerRadius, 0.5f * std::min(r.Width, r.Height));
    const Color top = gradient ? gradientColor : color;
    std::shared_ptr<TexturePage> page = sprite ? sprite->Page() : nullptr;
    const glm::vec4 uv = sprite ? sprite->UV() : glm::vec4(0, 0, 1, 1);

    // Drop shadow under the shape (not for fills: a partial bar would cast a full shadow).
    if (shadowColor.a > 0 && type != Type::Filled) {
        // The spread enlarges the shadow's shape and the blur enlarges only the quad that carries
        // it, leaving room for the soft edge. A 100 by 40 image with spread 4 and blur 8 has a 108
        // by 48 shape in a 124 by 64 quad.
        Rect shape(r.X - shadowSpread + shadowOffset.x, r.Y - shadowSpread + shadowOffset.y,
                   r.Width + 2 * shadowSpread, r.Height + 2 * shadowSpread);
        float blur = std::max(shadowBlur, 0.5f);
        Rect quad(shape.X - blur, shape.Y - blur, shape.Width + 2 * blur, shape.Height + 2 * blur);
        LocalQuad q = LocalQuad::FromRect(quad, shadowColor);
        q.SetShape(shape);
        q.shape = {std::max(0.0f, radius + shadowSpread), 0, blur, 0};
        q.mode = QuadMode::Shadow;
        list.Add(q, state);
    }

    // Builds a quad for any part of r. Colours and texture coordinates are taken from the part's
    // place within r, and the shape is set to r itself, so corners and border follow the outer
    // outline and not each part.
    auto shapeQuad = [&](const Rect& part) {
        LocalQuad q = LocalQuad::FromRect(part, color);
        glm::vec2 corners[4] = {
            {part.X, part.Y}, {part.X, part.YMax()}, {part.XMax(), part.YMax()}, {part.XMax(), part.Y}};
        for (int i = 0; i < 4; ++i) {
            q.color[i] = ColorAt(r, corners[i], color, top, gradient);
            q.uv[i] = UVAt(r, corners[i], uv);
        }
        q.SetShape(r);
        q.shape = {radius, borderWidth, 0, 0};
        q.color2 = borderColor;
        q.mode = rounded ? (sprite ? QuadMode::RoundSprite : QuadMode::Round)
                         : (sprite ? QuadMode::Sprite : QuadMode::Solid);
        return q;
    };

    if (type == Type::Sliced && sprite && sprite->Border() != glm::vec4(0.0f)) {
        float ppu = sprite->PixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-4f);
        glm::vec4 b = sprite->Border() / ppu; // left, bottom, right, top in UI units
        // Borders too wide for the rectangle shrink by a common factor: left 30 and right 10 in a
        // width of 20 become 15 and 5. The middle column then has no width and is skipped. The
        // texture cuts keep their full size, so corners are squeezed, not cropped.
        if (b.x + b.z > r.Width) {
            float k = r.Width / (b.x + b.z);
            b.x *= k;
            b.z *= k;
        }
        if (b.y + b.w > r.Height) {
            float k = r.Height / (b.y + b.w);
            b.y *= k;
            b.w *= k;
        }
        const float pw = static_cast<float>(page->Width()), ph = static_cast<float>(page->Height());
        const glm::vec4 pb = sprite->Border();
        float xs[4] = {r.X, r.X + b.x, r.XMax() - b.z, r.XMax()};
        float ys[4] = {r.Y, r.Y + b.y, r.YMax() - b.w, r.YMax()};
        // The sprite's uv is a window in its page, so border pixels are divided by the page size:
        // 16 pixels on a page 512 wide are 0.03125.
        float us[4] = {uv.x, uv.x + pb.x / pw, uv.z - pb.z / pw, uv.z};
        float vs[4] = {uv.w, uv.w - pb.y / ph, uv.y + pb.w / ph, uv.y}; // bottom to top
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix) {
                if (ix == 1 && iy == 1 && !fillCenter) continue;
                Rect part = Rect::MinMax({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]});
                if (part.Width <= 0 || part.Height <= 0) continue;
                LocalQuad q = shapeQuad(part);
                // Replaces the even mapping from shapeQuad, which would stretch the borders along
                // with the middle. Corners run bottom left, top left, top right, bottom right.
                q.uv[0] = {us[ix], vs[iy]};
                q.uv[1] = {us[ix], vs[iy + 1]};
                q.uv[2] = {us[ix + 1], vs[iy + 1]};
                q.uv[3] = {us[ix + 1], vs[iy]};
                list.Add(q, state, page);
            }
        return;
    }

    if (type == Type::Filled) {
        float fill = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            // Only the part is cut down; shapeQuad still maps the texture over r, so the picture
            // is revealed, not squeezed. A fill of 0.25 from origin 1 on a width of 200 shows the
            // rightmost 50 units.
            Rect part = r;
            if (fillMethod == FillMethod::Horizontal) {
                part.Width = r.Width * fill;
                if (fillOrigin == 1) part.X = r.XMax() - part.Width;
            } else {
                part.Height = r.Height * fill;
                if (fillOrigin == 1) part.Y = r.YMax() - part.Height;
            }
            list.Add(shapeQuad(part), state, page);
            return;
        }
        // Radial: a fan from the centre along the rectangle's edge, in the square's angle space.
        constexpr float kPi = 3.14159265358979f;
        const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi}; // bottom, right, top, left
        float a0 = startAngles[std::clamp(fillOrigin, 0, 3)];
        float dir = fillClockwise ? -1.0f : 1.0f;
        float sweep = fill * 2 * kPi;
        // Holds the start, each corner passed and the end. Half a clockwise turn from the bottom
        // gives -90, -135, -225 and -270 degrees, hence three triangles covering the left half.
        std::vector<float> angles{a0};
        // Corners of the square lie at 45 degrees + k * 90 degrees.
        for (int k = -8; k <= 8; ++k) {
            float c = kPi / 4 + k * kPi / 2;
            float t = (c - a0) * dir;
            // The margins drop a corner that coincides with either end, which would add a triangle
            // without area: a fill of 0.125 ends exactly on a corner.
            if (t > 1e-5f && t < sweep - 1e-5f) angles.push_back(c);
        }
        // Orders corners by distance travelled, because a clockwise sweep needs falling angles.
        // The start stays first.
        std::sort(angles.begin() + 1, angles.end(),
                  [&](float x, float y) { return (x - a0) * dir < (y - a0) * dir; });
        angles.push_back(a0 + dir * sweep);
        glm::vec2 centre = r.Center(), half = r.Size() * 0.5f;
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            glm::vec2 p1 = centre + SquarePoint(angles[i]) * half;
            glm::vec2 p2 = centre + SquarePoint(angles[i + 1]) * half;
            LocalQuad q = shapeQuad(r);
            // Starts from a full quad and moves its corners; the last two coincide, which leaves a
            // triangle. Colours and texture coordinates are then worked out again for the new
            // positions.
            q.pos[0] = centre;
            q.pos[1] = p1;
            q.pos[2] = p2;
            q.pos[3] = p2;
            for (int v = 0; v < 4; ++v) {
                q.color[v] = ColorAt(r, q.pos[v], color, top, gradient);
                q.uv[v] = UVAt(r, q.pos[v], uv);
            }
            q.SetShape(r);
            list.AddTriangle(q, state, page);
        }
        return;
    }

    // Simple images end here, as do sliced ones without a sprite or without borders.
    list.Add(shapeQuad(r), state, page);
}

// ---------------------------------------------------------------------------

void Grayscale::OnEnable() {
    // Draws nothing itself; it is registered with the RectTransform just as a graphic is, and only
    // while enabled.
    RectTransform::Of(GetGameObject()).Register(this);
}

void Grayscale::OnDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->Unregister(this);
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::Image);
ENGINE_REGISTER_COMPONENT(Engine::UI::Grayscale);
