/*
 * Corrects negative intervals and amounts to 0 with a warning, so the store's time and reward
 * arithmetic works on settings of 0 or more after Validate.
 */
#include "game/store/StoreParameters.h"

#include "engine/core/Log.h"

namespace Orvane::Store {

namespace {
void NotNegative(std::string_view file, std::string_view field, int32_t& value, std::string_view what) {
    if (value >= 0) return;
    Engine::Log::Warn("{}: /{}: {} is negative; using 0 ({})", file, field, value, what);
    value = 0;
}
} // namespace

void StoreParameters::Validate(std::string_view file) {
    // An interval of 0 leaves a remaining time of 0 in the second of the claim and -1 in the next,
    // and ready means below 0.
    NotNegative(file, "freeCoinsInterval", freeCoinsInterval, "the coins come back a second after a claim");
    NotNegative(file, "freeCoinsAmount", freeCoinsAmount, "the free coins give nothing");
    NotNegative(file, "freeGemsInterval", freeGemsInterval, "the gems come back a second after a claim");
    NotNegative(file, "freeGemsAmount", freeGemsAmount, "the free gems give nothing");
}

} // namespace Orvane::Store
