/*
 * Corrects creative-mode settings in place and logs each correction, so that after Validate both
 * factors are finite and above zero and no ball level is negative.
 */
#include "game/gameplay/CreativesParameters.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Orvane {

namespace {
void PositiveFactor(std::string_view file, std::string_view field, float& value, std::string_view what) {
    // The finite test is needed as well, since infinity would pass the comparison with zero.
    if (std::isfinite(value) && value > 0.0f) return;
    Engine::Log::Warn("{}: /{}: {} is not a positive factor; using 1 ({})", file, field, value, what);
    value = 1.0f;
}
} // namespace

void CreativesParameters::Validate(std::string_view file) {
    PositiveFactor(file, "cubesHealthMultiplier", cubesHealthMultiplier, "cubes keep their own hit points");
    PositiveFactor(file, "ballsDamageMultiplier", ballsDamageMultiplier, "balls keep their own damage");
    for (size_t i = 0; i < balls.size(); ++i) {
        if (balls[i] >= 0) continue;
        Engine::Log::Warn("{}: /balls/{}: ball level {} is negative; the cell stays empty", file, i,
                          balls[i]);
        balls[i] = 0;
    }
}

} // namespace Orvane
