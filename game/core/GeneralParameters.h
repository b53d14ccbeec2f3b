#pragma once
// The battle's balance numbers (assets/Parameters/GeneralParameters.json), read-only at run time.
//
// Units: coinRewardValue is soft currency per hit point of damage; levelSpeed world units per second
// along -z; shipInitialHealth hit points; refreshPreksPrice hard currency; startLevelRewards soft
// currency floors for the first level results, in order. Before loading every number is zero.
#include "game/core/StaticConfigAsset.h"
#include "game/progress/Reward.h"

#include <cstdint>
#include <vector>

namespace Orvane {

class GeneralParameters : public StaticConfigAsset<GeneralParameters> {
public:
    ORVANE_ASSET_NAME(GeneralParameters)

    float CoinRewardValue() const { return coinRewardValue; }
    int32_t LevelHardReward() const { return levelHardReward; }
    float LevelSpeed() const { return levelSpeed; }
    float InitialDifficultyOffset() const { return initialDifficultyOffset; }
    float DifficultyStepPerLevel() const { return difficultyStepPerLevel; }
    float DifficultyStepPerCycle() const { return difficultyStepPerCycle; }
    int32_t RefreshPreksPrice() const { return refreshPreksPrice; }
    int32_t PerksNumber() const { return perksNumber; }
    float ShipInitialHealth() const { return shipInitialHealth; }
    int32_t RewardsMultiplier() const { return rewardsMultiplier; }
    float CoinsRewardStepPerLevel() const { return coinsRewardStepPerLevel; }
    const std::vector<int32_t>& StartLevelRewards() const { return startLevelRewards; }
    /// The table that picks a reward's display template (none until the reward views exist).
    const Engine::Asset<Rewards::RewardContentsConfig>& RewardScreenRewardContents() const {
        return rewardScreenRewardContents;
    }

    static void Describe(Engine::Fields<GeneralParameters>& f) {
        f.Field("coinRewardValue", &GeneralParameters::coinRewardValue)
            .Field("levelHardReward", &GeneralParameters::levelHardReward)
            .Field("levelSpeed", &GeneralParameters::levelSpeed)
            .Field("initialDifficultyOffset", &GeneralParameters::initialDifficultyOffset)
            .Field("difficultyStepPerLevel", &GeneralParameters::difficultyStepPerLevel)
            .Field("difficultyStepPerCycle", &GeneralParameters::difficultyStepPerCycle)
            .Field("refreshPreksPrice", &GeneralParameters::refreshPreksPrice)
            .Field("perksNumber", &GeneralParameters::perksNumber)
            .Field("shipInitialHealth", &GeneralParameters::shipInitialHealth)
            .Field("rewardsMultiplier", &GeneralParameters::rewardsMultiplier)
            .Field("coinsRewardStepPerLevel", &GeneralParameters::coinsRewardStepPerLevel)
            .Field("startLevelRewards", &GeneralParameters::startLevelRewards)
            .Field("rewardScreenRewardContents", &GeneralParameters::rewardScreenRewardContents);
    }

private:
    float coinRewardValue = 0.0f;
    int32_t levelHardReward = 0;
    float levelSpeed = 0.0f;
    float initialDifficultyOffset = 0.0f;
    float difficultyStepPerLevel = 0.0f;
    float difficultyStepPerCycle = 0.0f;
    int32_t refreshPreksPrice = 0;
    int32_t perksNumber = 0;
    float shipInitialHealth = 0.0f;
    int32_t rewardsMultiplier = 0;
    float coinsRewardStepPerLevel = 0.0f;
    std::vector<int32_t> startLevelRewards;
    Engine::Asset<Rewards::RewardContentsConfig> rewardScreenRewardContents;
};

} // namespace Orvane
