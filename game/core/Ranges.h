#pragma once
// Designer ranges of numbers, both ends included, drawn from the engine's global generator.
#include "engine/scene/Reflect.h"

#include <cstdint>

namespace Orvane {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    FloatRange() = default;
    FloatRange(float min, float max) : min(min), max(max) {}
    float Min() const { return min; }
    float Max() const { return max; }
    /// A uniform float from min to max, both included.
    float GetRandom() const;

    static void Describe(Engine::Fields<FloatRange>& f) {
        f.Field("min", &FloatRange::min).Field("max", &FloatRange::max);
    }
};

struct IntRange {
    int32_t min = 0;
    int32_t max = 0;

    IntRange() = default;
    IntRange(int32_t min, int32_t max) : min(min), max(max) {}
    int32_t Min() const { return min; }
    int32_t Max() const { return max; }
    /// A uniform integer from min to max, both included (min when max < min).
    int32_t GetRandom() const;
    /// A uniform integer at least (int)(min x coefficient) and below (int)(max x coefficient + 1).
    int32_t GetRandom(float coefficient) const;

    static void Describe(Engine::Fields<IntRange>& f) {
        f.Field("min", &IntRange::min).Field("max", &IntRange::max);
    }
};

} // namespace Orvane
