#pragma once
// ScrollRect: a view onto a larger content rectangle that the pointer drags.
//
// Dragging moves `content` (a child of `viewport`, or of this object when no
// viewport is set) with the pointer on the enabled axes. Past an edge the
// content follows with a rubber-band resistance (Elastic) and springs back
// when released (elasticity = seconds of the spring), stops at the edge
// (Clamped), or goes on freely (Unrestricted). After a release the content
// keeps the drag's velocity and slows down by decelerationRate per second
// (0.135 = 13.5% of the speed left after a second). Time is unscaled, so lists
// scroll while the game is paused. The mouse wheel moves it by
// scrollSensitivity UI units per notch. normalizedPosition is 0..1 per axis:
// x 0 = left edge shown, y 0 = bottom edge shown (1 = top). Clipping is the
// viewport's RectMask (templates add one). A disabled ScrollRect ignores the
// pointer and stops moving. onValueChanged reports normalizedPosition in the
// LateUpdate after the content or the view moved (pointer events run after
// LateUpdate, so a drag's move is reported in the next frame).
#include "engine/ui/Events.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"

namespace Engine::UI {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler,
                         public IValidatable {
    ENGINE_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    static void Describe(Fields<ScrollRect>& f);

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* c) { content = c; }
    /// The viewport (this object's rectangle when none is set).
    RectTransform& ViewRect() const;
    void SetViewport(RectTransform* v) { viewport = v; }
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool v) { horizontal = v; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool v) { vertical = v; }
    MovementType GetMovementType() const { return movementType; }
    void SetMovementType(MovementType m) { movementType = m; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float v) { elasticity = v; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool v) { inertia = v; }
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float v) { decelerationRate = std::clamp(v, 0.0f, 1.0f); }
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float v) { scrollSensitivity = v; }

    /// UI units per second.
    glm::vec2 Velocity() const { return velocity; }
    void SetVelocity(glm::vec2 v) { velocity = v; }
    void StopMovement() { velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging; }

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    Event<glm::vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Validate(ValidationReport& report) const override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    bool Active() const { return IsActiveAndEnabled() && content; }
    void UpdateBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60.0f;

    glm::vec2 velocity{0.0f};
    bool dragging = false;
    bool scrolling = false;
    glm::vec2 pointerStartLocalCursor{0.0f};
    glm::vec2 contentStartPosition{0.0f};
    glm::vec2 prevPosition{0.0f};
    mutable Bounds viewBounds, contentBounds;
    Bounds prevViewBounds, prevContentBounds;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::ScrollRect::MovementType,
                  {Engine::UI::ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                  {Engine::UI::ScrollRect::MovementType::Elastic, "Elastic"},
                  {Engine::UI::ScrollRect::MovementType::Clamped, "Clamped"});
