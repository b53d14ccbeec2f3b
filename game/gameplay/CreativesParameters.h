#pragma once
// Creative mode (assets/Parameters/CreativesParameters.json): a fixed ball board (levels laid in board
// order, 0 = empty cell), health and damage factors, whether the level's own perks stay, and the perks
// applied to every level shortly after its launch (ids into DataBanks/PerkBank, in order).
#include "game/core/StaticConfigAsset.h"
#include "game/gameplay/PerkID.h"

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
    const std::vector<Perks::PerkID>& Perks() const { return perks; }

    static void Describe(Engine::Fields<CreativesParameters>& f) {
        f.Field("creativeMode", &CreativesParameters::creativeMode)
            .Field("balls", &CreativesParameters::balls)
            .Field("useLevelPerks", &CreativesParameters::useLevelPerks)
            .Field("cubesHealthMultiplier", &CreativesParameters::cubesHealthMultiplier)
            .Field("ballsDamageMultiplier", &CreativesParameters::ballsDamageMultiplier)
            .Field("perks", &CreativesParameters::perks);
    }

private:
    bool creativeMode = false;
    std::vector<int32_t> balls;
    bool useLevelPerks = false;
    float cubesHealthMultiplier = 1.0f;
    float ballsDamageMultiplier = 1.0f;
    std::vector<Perks::PerkID> perks;
};

} // namespace Orvane
