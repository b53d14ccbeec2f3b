/*
 * Evaluates a keyed curve by finding the two keys around a time and blending between them, once
 * SortKeys has put them in order.
 */
#include "game/gameplay/effects/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
}

float AnimationCurve::Evaluate(float time) const {
    // NaN fails both end checks below, and with a single key the walk would then read past the
    // list.
    if (std::isnan(time)) time = 0.0f;
    if (keys.empty()) return std::clamp(time, 0.0f, 1.0f);
    if (time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    // First key after `time`; keys are few, a straight walk is fine.
    size_t next = 1;
    while (next < keys.size() && keys[next].x <= time)
        ++next;
    const glm::vec2 a = keys[next - 1], b = keys[next];
    const float span = b.x - a.x;
    float t = span > 0.0f ? (time - a.x) / span : 1.0f;
    // For example, t = 0.25 becomes 0.0625 x 2.5 = 0.156.
    if (smooth) t = t * t * (3.0f - 2.0f * t);
    return a.y + (b.y - a.y) * t;
}

} // namespace Orvane
