/*
 * Moves a content rectangle behind a view. Drag and wheel handlers set the content's anchored
 * position as events arrive; LateUpdate then adds spring and inertia, measures the drag speed and
 * reports changes. They share viewBounds and contentBounds, both in the view's local space, which
 * UpdateBounds must refresh before CalculateOffset uses them. Velocity measured while dragging is
 * what carries the content on after release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"

#include <cmath>
#include <limits>

namespace Engine::UI {
namespace {

// How far the content may go past its edge for a given overpull: it grows ever more slowly and
// stays below viewSize. With a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
// The sign follows the pull.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

/// A critically damped spring towards target (the classic game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step went past the target from either side: from 0 towards 100 an output of
    // 101 gives true == true, from 100 towards 0 an output of -1 gives false == false. The value
    // then stops on the target with no speed left.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

} // namespace

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::Validate(ValidationReport& r) const {
    if (!content) r.Problem("content", "not set: there is nothing to scroll");
    if (!horizontal && !vertical) r.Problem("vertical", "neither axis scrolls");
}

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return *v;
    return RectTransform::Of(GetGameObject());
}

// Takes the content's corners through world space into the view's space, so scale and rotation of
// either are included; the result is their bounding box.
void ScrollRect::UpdateBounds() const {
    RectTransform& view = ViewRect();
    Rect vr = view.GetRect();
    viewBounds = {vr.Min(), vr.Max()};
    RectTransform* c = content.Get();
    if (!c) {
        contentBounds = {};
        return;
    }
    auto corners = c->GetWorldCorners();
    glm::mat4 toView = view.GetTransform().WorldToLocalMatrix();
    // Starts inside out, so the first corner replaces both limits.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto& p : corners) {
        glm::vec2 l(toView * glm::vec4(p, 1.0f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // Content smaller than the view behaves as if it filled the view (about its pivot).
    glm::vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    glm::vec2 excess = viewBounds.Size() - size;
    glm::vec2 pivot = c->Pivot();
    for (int a = 0; a < 2; ++a) {
        // The pivot decides which edge stays put. With a view 200 high, content 120 high and pivot
        // y 1, the excess is 80: the centre moves down 40, the half size grows from 60 to 100, and
        // the top edge stays where it was.
        if (excess[a] > 0) {
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds.Size()[a];
        }
    }
    contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// The correction that closes any gap between content and view edges once the content has moved by
// delta; zero when there is no gap. With a view from 0 to 100 and content from 0 to 300 moved by
// 20, the left edge sits at 20 and the offset is -20. The 0.001 margin ignores rounding.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 min = contentBounds.min, max = contentBounds.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = viewBounds.max.x - max.x;
        float minOffset = viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = viewBounds.max.y - max.y;
        float minOffset = viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 current = c->AnchoredPosition();
    // An axis that doesn't scroll keeps its place, whatever the caller computed.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        // Callers go on to compare or use the bounds, which the move has made stale.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing stops content that is still coasting, even if no drag follows.
    velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!Active()) return;
    UpdateBounds();
    // OnDrag works from these start values rather than adding up steps, so rounding doesn't build
    // up.
    pointerStartLocalCursor = glm::vec2(0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, pointerStartLocalCursor);
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging || !Active()) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, local)) return;
    UpdateBounds();
    glm::vec2 position = contentStartPosition + (local - pointerStartLocalCursor);
    glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    // The position is first put fully back in bounds, then Elastic lets part of the overpull out
    // again: 100 too far in a view of 200 ends about 43 past the edge. Clamped stops at the edge,
    // and Unrestricted has a zero offset.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // Velocity is left alone so LateUpdate can carry the movement on.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!Active()) return;
    UpdateBounds();
    glm::vec2 delta = e.scrollDelta;
    // Local y points up, so a positive wheel step moves the content down.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // With one scrolling axis the stronger wheel direction drives it: a scrollDelta of (3, 1)
        // becomes (0, 3) for a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    scrolling = true;
    glm::vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging = false;
    scrolling = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // Unscaled time keeps scrolling alive while game time is paused or slowed.
    float dt = Time::UnscaledDeltaTime();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (dt > 0) {
        if (!dragging && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
            glm::vec2 position = c->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity[axis];
                    // In a frame with a wheel step the spring is three times slower, so it doesn't
                    // cancel the step at once.
                    float smoothTime = scrolling ? elasticity * 3.0f : elasticity;
                    position[axis] =
                        SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    velocity[axis] = speed;
                } else if (inertia) {
                    // decelerationRate is the share of speed left after one second, whatever the
                    // frame rate: at 0.25, a speed of 1000 is 500 after half a second. Speeds
                    // below 1 drop to zero so the movement ends.
                    velocity[axis] *= std::pow(decelerationRate, dt);
                    if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                    position[axis] += velocity[axis] * dt;
                } else {
                    velocity[axis] = 0;
                }
            }
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(position - c->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging && inertia) {
            // prevPosition is still the one from the last reported change, as it is updated
            // further down. Blending smooths uneven pointer input: at dt 0.02 the new speed counts
            // for 0.2, and the min keeps long frames from overshooting.
            glm::vec2 newVelocity = (c->AnchoredPosition() - prevPosition) / dt;
            velocity = glm::mix(velocity, newVelocity, std::min(1.0f, dt * 10));
        }
    }
    glm::vec2 now = c->AnchoredPosition();
    if (!(viewBounds == prevViewBounds) || !(contentBounds == prevContentBounds) || now != prevPosition) {
        // Stored before the listeners run, so a move made by one of them is noticed in the next
        // frame.
        prevViewBounds = viewBounds;
        prevContentBounds = contentBounds;
        prevPosition = now;
        onValueChanged.Invoke(NormalizedPosition());
    }
    scrolling = false;
}

// 0 means the content's left or bottom edge meets the view's, 1 the right or top edge. With a view
// from 0 to 100 and content from -150 to 150, the result is 150 / 200 = 0.75. Content no larger
// than the view has nothing hidden to divide by and gives 0 or 1.
float ScrollRect::NormalizedAxis(int axis) const {
    UpdateBounds();
    float contentSize = contentBounds.Size()[axis], viewSize = viewBounds.Size()[axis];
    if (contentSize <= viewSize) return viewBounds.min[axis] > contentBounds.min[axis] ? 1.0f : 0.0f;
    return (viewBounds.min[axis] - contentBounds.min[axis]) / (contentSize - viewSize);
}

// The inverse of NormalizedAxis: with 200 hidden, value 0.5 and a view starting at 0, the
// content's lower edge belongs at -100, and the anchored position moves by the difference. The
// value isn't limited to 0..1.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    float contentMin = viewBounds.min[axis] - value * hidden;
    float newAnchored = c->AnchoredPosition()[axis] + contentMin - contentBounds.min[axis];
    glm::vec2 a = c->AnchoredPosition();
    if (std::abs(a[axis] - newAnchored) > 0.01f) {
        a[axis] = newAnchored;
        c->SetAnchoredPosition(a);
        // Otherwise leftover speed would carry the content away from the place just set.
        velocity[axis] = 0;
        UpdateBounds();
    }
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}
void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}
float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedAxis(v, 0);
}
float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedAxis(v, 1);
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::ScrollRect);
