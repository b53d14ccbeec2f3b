#pragma once
// Creative mode (assets/Parameters/CreativesParameters.json): a fixed ball board (levels laid in board
// order, 0 = empty cell), health and damage factors, and whether the level's own perks stay. The perk
// list of this mode joins when the perks exist.
#include "game/core/StaticConfigAsset.h"

#include <cstdint>
#include <vector>

namespace Orvane {

class CreativesParameters : public StaticConfigAsset<CreativesParameters> {
public:
    ORVANE_ASSET_NAME(CreativesParameters)

    bool CreativeMode() const { return creativeMode; }
    const std::vector<int32_t>& Balls() const { return balls; }
    bool UseLevelPerks() const { return useLevelPerks; }
    float CubesHealthMultiplier() const { return cubesHealthMultiplier; }
    float BallsDamageMultiplier() const { return ballsDamageMultiplier; }

    static void Describe(Engine::Fields<CreativesParameters>& f) {
        f.Field("creativeMode", &CreativesParameters::creativeMode)
            .Field("balls", &CreativesParameters::balls)
            .Field("useLevelPerks", &CreativesParameters::useLevelPerks)
            .Field("cubesHealthMultiplier", &CreativesParameters::cubesHealthMultiplier)
            .Field("ballsDamageMultiplier", &CreativesParameters::ballsDamageMultiplier);
    }

private:
    bool creativeMode = false;
    std::vector<int32_t> balls;
    bool useLevelPerks = false;
    float cubesHealthMultiplier = 1.0f;
    float ballsDamageMultiplier = 1.0f;
};

} // namespace Orvane
