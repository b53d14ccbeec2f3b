/*
 * Draws random values between two bounds; both integer draws turn their range into a half-open one
 * and share one helper.
 */
#include "game/core/Ranges.h"

#include "engine/core/Random.h"
#include "game/core/Saturating.h"

namespace Orvane {

namespace {
// Uniform in [lo, hi) for any 32-bit bounds (hi may be 2^31).
int32_t UniformBelow(int64_t lo, int64_t hi) {
    if (hi <= lo) return static_cast<int32_t>(lo);
    const uint64_t span = static_cast<uint64_t>(hi - lo);
    // The full 32-bit range spans 2^32 values, one more than NextBelow can take, so it uses the
    // double path.
    if (span <= UINT32_MAX)
        return static_cast<int32_t>(lo + Engine::Random::Global().NextBelow(static_cast<uint32_t>(span)));
    return static_cast<int32_t>(
        lo + static_cast<int64_t>(Engine::Random::Global().NextDouble() * static_cast<double>(span)));
}
} // namespace

float FloatRange::GetRandom() const {
    return Engine::Random::Range(min, max);
}

int32_t IntRange::GetRandom() const {
    return UniformBelow(min, int64_t{max} + 1);
}

int32_t IntRange::GetRandom(float coefficient) const {
    const int32_t lo = TruncateSaturated<int32_t>(static_cast<float>(min) * coefficient);
    // This end is exclusive: 1 to 3 with coefficient 1.5 gives lo 1 and hi 5, so 1 to 4 is drawn.
    const int32_t hi = TruncateSaturated<int32_t>(static_cast<float>(max) * coefficient + 1.0f);
    return UniformBelow(lo, hi);
}

} // namespace Orvane
