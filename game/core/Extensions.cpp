/*
 * Static helpers shared by game code: weighted and chance picks, scale tweens with a completion
 * callback, percentage rounding, scroll positioning, child removal and box or point geometry. No
 * state is kept here; each call works on its arguments, and the random picks also advance the
 * engine's global generator. The tween helpers return at once and finish later in a callback,
 * which is why they hold the transform through a Ref instead of a plain reference. Both removal
 * helpers work from the child list copied by GetAllChilds.
 */
#include "game/core/Extensions.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Saturating.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace Orvane {

// Lays the positive weights end to end and returns the one whose stretch holds r. With weights {2,
// 0, 3} the sum is 5: r of 1 or 2 gives index 0, and 3 to 5 gives index 2.
size_t Extensions::WeightedIndex(std::span<const int> weights) {
    int64_t sum = 0;
    for (int w : weights)
        if (w > 0) sum += w;
    if (sum <= 0) return weights.size();
    // r in [1, sum]; the sum of 32-bit weights may pass the int range, then it is drawn in 64 bits.
    int64_t r;
    // Strictly less, because the upper bound passed below is sum + 1 and must still fit an int.
    if (sum < INT32_MAX)
        r = Engine::Random::Range(1, static_cast<int>(sum) + 1);
    else
        r = 1 + static_cast<int64_t>(Engine::Random::Global().NextDouble() * static_cast<double>(sum));
    // The floating-point branch can yield sum + 1 if the scaled draw reaches sum, and that value
    // would match no element.
    if (r > sum) r = sum;
    int64_t total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        if (r >= total + 1 && r <= total + weights[i]) return i;
        total += weights[i];
    }
    return weights.size();
}

bool Extensions::Roll(float probability) {
    // Equality counts as success, so a probability of 1 succeeds even on a draw of exactly 1.
    return probability >= Engine::Random::Value();
}

void Extensions::SetLayerRecursively(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Engine::Transform* child : object.GetTransform().Children())
        SetLayerRecursively(child->GetGameObject(), layer);
}

Engine::TweenHandle Extensions::ScaleAppear(Engine::Transform& transform, float duration,
                                            std::function<void()> onComplete, Engine::Ease ease,
                                            float delay) {
    // Must be read before the scale is zeroed, as it becomes the tween's target. Call this with
    // the transform at its full size: a partly scaled transform would grow back only to that
    // partial scale.
    const glm::vec3 scale = transform.LocalScale();
    // Applied at once rather than when the tween starts, so the object stays hidden during the
    // delay.
    transform.SetLocalScale(glm::vec3(0.0f));
    Engine::Ref<Engine::Transform> ref(&transform);
    return Engine::Tweens::Scale(&transform, scale, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetUnscaled()
        .OnComplete([ref, scale, onComplete = std::move(onComplete)] {
            // The transform may be gone by now, hence the check; onComplete runs either way and
            // must not assume that it exists.
            if (Engine::Transform* t = ref.Get()) t->SetLocalScale(scale);
            if (onComplete) onComplete();
        });
}

Engine::TweenHandle Extensions::ScaleDisappear(Engine::Transform& transform, float duration,
                                               bool resetScaleOnComplete, std::function<void()> onComplete,
                                               float delay, Engine::Ease ease) {
    const glm::vec3 scale = transform.LocalScale();
    Engine::Ref<Engine::Transform> ref(&transform);
    return Engine::Tweens::Scale(&transform, glm::vec3(0.0f), duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetUnscaled()
        .OnComplete([ref, scale, resetScaleOnComplete, onComplete = std::move(onComplete)] {
            // With the reset, the object is back at its original size before onComplete runs, so
            // the callback has to hide or remove it if it should stay out of sight.
            if (Engine::Transform* t = ref.Get())
                t->SetLocalScale(resetScaleOnComplete ? scale : glm::vec3(0.0f));
            if (onComplete) onComplete();
        });
}

namespace {
// Round half to even whatever the current rounding mode is.
double RoundHalfEven(double v) {
    double r = std::round(v); // half away from zero
    // Only exact halves get here. Halving, rounding and doubling lands on the even neighbour: 2.5
    // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}
} // namespace

int Extensions::ToPercentages(float value) {
    // The product is rounded to float before it is widened, so ties are judged on the float
    // result; multiplying in double could send values near a half the other way.
    const float product = value * 100.0f;
    return TruncateSaturated<int>(RoundHalfEven(static_cast<double>(product)));
}

float Extensions::ToPercentages(float value, int decimalPlaces) {
    // Shifts the wanted decimals in front of the point for rounding: 0.12346 with one decimal
    // becomes about 123.46, rounds to 123 and returns 12.3.
    const float power = std::pow(10.0f, static_cast<float>(decimalPlaces));
    const float product = value * 100.0f * power;
    return static_cast<float>(RoundHalfEven(static_cast<double>(product))) / power;
}

glm::vec2 Extensions::CalculateNormalizedPosition(const Engine::UI::ScrollRect& view,
                                                  const Engine::UI::RectTransform& item) {
    // Starts from the current position, so an axis skipped below keeps its value.
    glm::vec2 result = view.NormalizedPosition();
    const Engine::UI::RectTransform* content = view.Content();
    const Engine::UI::RectTransform* viewport = content ? content->ParentRect() : nullptr;
    if (!content || !viewport) return result;
    // The item's centre in the content's own units, measured from the content's lower left corner.
    const auto corners = item.GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even for a rotated
    // item.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 size = content->Size();
    // The local point is relative to the content's pivot. Adding size * pivot moves the origin:
    // with size 1000 and pivot 0.5, a point at 0 becomes 500.
    const glm::vec2 focus = glm::vec2(content->GetTransform().InverseTransformPoint(centre)) + size * content->Pivot();
    const glm::vec3 scale = content->GetTransform().LocalScale();
    const glm::vec2 visible = viewport->Size();
    auto axis = [&](int a, bool enabled) {
        const float scaled = size[a] * scale[a];
        // Also keeps the divisor below positive.
        if (!enabled || scaled <= visible[a]) return;
        // With scaled content 1000 and viewport 200, a focus of 500 gives (500 - 100) / 800 = 0.5,
        // while a focus of 50 gives a negative value that clamps to 0.
        result[a] = std::clamp((focus[a] * scale[a] - visible[a] * 0.5f) / (scaled - visible[a]), 0.0f, 1.0f);
    };
    axis(0, view.Horizontal());
    axis(1, view.Vertical());
    return result;
}

std::string Extensions::ToStringWithDot(float value) {
    // Plain "{}" in fmt ignores the locale, which keeps the separator a dot everywhere.
    return fmt::format("{}", value);
}

void Extensions::RemoveAllChilds(Engine::Transform& transform) {
    std::vector<Engine::Transform*> children = GetAllChilds(transform);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        Engine::Destroy(&(*it)->GetGameObject());
}

void Extensions::RemoveAllChildsImmediate(Engine::Transform& transform) {
    // Refs rather than raw pointers, because destroying one child at once may take another listed
    // one with it; the check below then skips that entry.
    std::vector<Engine::Ref<Engine::GameObject>> children;
    for (Engine::Transform* child : GetAllChilds(transform))
        children.emplace_back(&child->GetGameObject());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Engine::GameObject* o = it->Get()) Engine::DestroyImmediate(o);
}

std::vector<Engine::Transform*> Extensions::GetAllChilds(const Engine::Transform& transform) {
    std::vector<Engine::Transform*> result;
    for (Engine::Transform* child : transform.Children())
        result.push_back(child);
    return result;
}

float Extensions::InverseLerp(glm::vec3 value, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Coinciding end points would otherwise divide by zero.
    if (lengthSquared == 0.0f) return 0.0f;
    // Projects value onto the line, so sideways offset drops out: from (0,0,0) to (10,0,0), the
    // point (5,3,0) gives 50 / 100 = 0.5.
    return glm::dot(value - a, ab) / lengthSquared;
}

std::array<glm::vec3, 8> Extensions::GetVertices(const Engine::Transform& transform, glm::vec3 center,
                                                 glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Callers can rely on the index bits: bit 0 selects +x, bit 1 +z and bit 2 +y, so corner 5 is
    // (+,+,-).
    const glm::vec3 signs[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                                {-1, 1, -1},  {1, 1, -1},  {-1, 1, 1},  {1, 1, 1}};
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = transform.TransformPoint(center + signs[i] * h);
    return corners;
}

glm::vec3 Extensions::CalculateCentroid(std::span<const glm::vec3> points) {
    if (points.empty()) return glm::vec3(0.0f);
    // Seeded from a real point, since starting at zero would stretch the box to the origin.
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The middle of the extremes, not the mean: x values 0, 0 and 10 give 5.
    return (lo + hi) * 0.5f;
}

} // namespace Orvane
