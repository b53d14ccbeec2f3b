#pragma once
// A designer curve: keys of (time, value) evaluated with a smooth (ease in and out) or straight blend
// between neighbouring keys, flat before the first key and after the last. Keys are expected in time
// order (owners call SortKeys once after loading); an empty curve is the straight line from (0, 0) to
// (1, 1). The smooth blend never leaves the range of the two keys it joins, so a fade never overshoots.
//
// JSON: {"keys": [[0, 0], [0.3, 0.7], [1, 1]], "smooth": true}
#include "engine/scene/Reflect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Orvane {

struct AnimationCurve {
    /// (time, value) pairs.
    std::vector<glm::vec2> keys;
    bool smooth = true;

    /// The curve's value at `time`.
    float Evaluate(float time) const;
    /// Puts the keys in time order (keys with equal times keep their order).
    void SortKeys();

    static void Describe(Engine::Fields<AnimationCurve>& f) {
        f.Field("keys", &AnimationCurve::keys).Field("smooth", &AnimationCurve::smooth);
    }
};

} // namespace Orvane
