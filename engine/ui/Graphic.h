#pragma once
// Graphics: what a canvas draws and what pointer raycasts hit.
//
// Graphic is the base of Image and Label: a colour (straight alpha; a theme
// palette name in colorName replaces it when the object wakes), the raycast
// target switch (a graphic that is no target lets the pointer through) and
// the geometry it emits into the draw list in its RectTransform's local space.
// One graphic per object. Image draws a sprite (simple, nine-sliced or
// filled: horizontal, vertical or radial 360) or, without a sprite, a solid
// or procedural rounded rectangle with an optional border, top-to-bottom
// gradient and soft drop shadow; preserveAspect fits the sprite inside the
// rectangle about the pivot. A theme panel or button style (Theme.h) named in
// `style` sets the colours, radius, border and shadow where it is read (fields
// written after it in a template override it).
// Grayscale desaturates the graphic on its object (and, if asked, every
// graphic below it) while it is enabled: the grey-out of disabled controls.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Theme.h"

namespace Engine::UI {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    static void Describe(Fields<Graphic>& f);

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }

    RectTransform& GetRectTransform() const;
    /// The canvas this graphic draws on (nullptr when it is on none).
    Canvas* GetCanvas() const;

    /// Emits the graphic's quads (the draw-list builder calls this for visible graphics).
    virtual void Populate(DrawList& list, const DrawState& state) = 0;
    /// True when the screen point hits this graphic (its rectangle by default).
    bool Raycast(glm::vec2 screenPoint) const;
    /// The same with its local rectangle known (the raycaster has it from its walk).
    virtual bool Raycast(glm::vec2 screenPoint, const Rect& localRect) const;
    /// What it may draw, in local UI units, given its rectangle (the rectangle by default).
    virtual Rect LocalDrawBounds(const Rect& rect) const { return rect; }

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;

protected:
    /// Hooks of derived graphics (Awake / OnEnable / OnDisable are taken by the base).
    virtual void OnGraphicAwake() {}
    virtual void OnGraphicEnable() {}
    virtual void OnGraphicDisable() {}

    Color color = Color::White();
    std::string colorName;
    bool raycastTarget = true;
};

class Image final : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    static void Describe(Fields<Image>& f);

    const Asset<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Asset<Sprite> s) {
        sprite = std::move(s);
        MarkLayoutDirty(GetGameObject());
    }
    Type GetType() const { return type; }
    void SetType(Type t) {
        type = t;
        MarkLayoutDirty(GetGameObject());
    }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod m) { fillMethod = m; }
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int o) { fillOrigin = o; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool v) { fillClockwise = v; }
    /// 0..1 of the picture shown (Filled).
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = std::clamp(v, 0.0f, 1.0f); }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool v) { preserveAspect = v; }
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float r) { cornerRadius = std::max(0.0f, r); }
    float BorderWidth() const { return borderWidth; }
    void SetBorder(float width, const Color& c) {
        borderWidth = std::max(0.0f, width);
        borderColor = c;
    }
    Color BorderColor() const { return borderColor; }
    /// Soft drop shadow: colour (alpha 0 = none), blur and offset in UI units.
    void SetShadow(const Color& c, float blur, glm::vec2 offset, float spread = 0) {
        shadowColor = c;
        shadowBlur = std::max(0.0f, blur);
        shadowOffset = offset;
        shadowSpread = spread;
    }
    Color ShadowColor() const { return shadowColor; }
    /// Colour at the top edge, blended to the colour at the bottom (off when not set).
    void SetGradient(bool on, const Color& top = Color::White()) {
        gradient = on;
        gradientColor = top;
    }
    const std::string& Style() const { return style.name; }
    /// Applies a theme panel or button style by name; false (and a log line) when the theme has none.
    bool SetStyle(const std::string& name);
    /// Applies a style without logging (template reading reports through its own context).
    bool ApplyStyle(const std::string& name);
    static constexpr const char* kStyleKind = "panel or button style";
    /// Sizes the rectangle to the sprite's native size.
    void SetNativeSize();

    void Populate(DrawList& list, const DrawState& state) override;
    Rect LocalDrawBounds(const Rect& rect) const override;

    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnGraphicEnable() override;
    void OnGraphicDisable() override;

private:
    Rect DrawnRect(Rect r) const;

    Asset<Sprite> sprite;
    Type type = Type::Simple;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor = Color::Clear();
    Color shadowColor = Color::Clear();
    float shadowBlur = 0;
    glm::vec2 shadowOffset{0, 0};
    float shadowSpread = 0;
    bool gradient = false;
    Color gradientColor = Color::White();
    StyleRef<Image> style{{}, this};
};

/// Greys out the graphic on its object (and below it when includeChildren) while enabled.
class Grayscale final : public Component {
    ENGINE_COMPONENT(Grayscale)
public:
    static void Describe(Fields<Grayscale>& f) {
        f.Field("amount", &Grayscale::amount).Field("includeChildren", &Grayscale::includeChildren);
    }
    float Amount() const { return amount; }
    void SetAmount(float a) { amount = std::clamp(a, 0.0f, 1.0f); }
    bool IncludeChildren() const { return includeChildren; }
    void SetIncludeChildren(bool v) { includeChildren = v; }
    void OnEnable() override;
    void OnDisable() override;

private:
    float amount = 1;
    bool includeChildren = false;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::Image::Type, {Engine::UI::Image::Type::Simple, "Simple"},
                  {Engine::UI::Image::Type::Sliced, "Sliced"}, {Engine::UI::Image::Type::Filled, "Filled"});
ENGINE_ENUM_NAMES(Engine::UI::Image::FillMethod, {Engine::UI::Image::FillMethod::Horizontal, "Horizontal"},
                  {Engine::UI::Image::FillMethod::Vertical, "Vertical"},
                  {Engine::UI::Image::FillMethod::Radial360, "Radial360"});
