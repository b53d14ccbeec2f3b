#pragma once
// Creative mode (assets/Parameters/CreativesParameters.json): a fixed ball board (levels laid in board
// order, 0 = empty cell), health and damage factors, whether the level's own perks stay, and the perks
// applied to every level shortly after its launch (ids into DataBanks/PerkBank, in order).
//
// Each hook is applied by its owner and only while `creativeMode` is on: the level (no perk cubes unless
// `useLevelPerks`), the picture level flow (no perk choices unless `useLevelPerks`), the level flow (the
// perks, 0.3 s after the launch), the cube (starting hit points times `cubesHealthMultiplier`, never
// below 1), the ball (damage times `ballsDamageMultiplier`), the ball board and the music.
//
// Validate puts impossible numbers right with a line naming the file and the field: a multiplier that is
// zero, negative or not a finite number is 1, a negative ball level is an empty cell.
#include "game/core/StaticConfigAsset.h"
#include "game/gameplay/PerkID.h"

#include <cstdint>
#include <string_view>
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
    /// Puts impossible multipliers and ball levels right, one line each naming `file` and the field.
    void Validate(std::string_view file);

private:
    bool creativeMode = false;
    std::vector<int32_t> balls;
    bool useLevelPerks = false;
    float cubesHealthMultiplier = 1.0f;
    float ballsDamageMultiplier = 1.0f;
    std::vector<Perks::PerkID> perks;
};

} // namespace Orvane
