/*
 * Holds one set of tuning numbers and sound ids behind const getters, so the game reads them but
 * cannot change them through this class. Describe pairs a field name with each private member, and
 * that list is the route by which values reach the members; until then the defaults at the bottom
 * of the class stand. The level block is one reader: it takes its speed, difficulty, perk count
 * and two of the sounds from here. A new setting needs a member with a default, a getter and an
 * entry in Describe.
 */
#pragma once
// The battle's balance numbers (assets/Parameters/GeneralParameters.json), read-only at run time.
//
// Units: coinRewardValue is soft currency per hit point of damage; levelSpeed world units per second
// along -z; shipInitialHealth hit points; refreshPreksPrice hard currency; startLevelRewards soft
// currency floors for the first level results, in order. Before loading every number is zero and every
// sound id empty. The sounds are ids into DataBanks/SoundBank; the button haptic is a preset name.
#include "game/audio/SoundConfig.h"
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
    // The level block copies this once when it is created, so a different value affects only
    // levels created afterwards.
    float LevelSpeed() const { return levelSpeed; }
    // The three difficulty numbers are added, not multiplied together: offset + (step per level x
    // completed levels + 1) + step per cycle x full cycles. With offset 0, steps 0.1 and 0.5, 12
    // completed levels and a list of 10, the hit points are multiplied by 0 + 2.2 + 0.5 = 2.7.
    // With all three at zero the multiplier is 1.
    float InitialDifficultyOffset() const { return initialDifficultyOffset; }
    float DifficultyStepPerLevel() const { return difficultyStepPerLevel; }
    // Counts once for each full pass through the level list, so it has no effect until as many
    // levels are completed as the list holds.
    float DifficultyStepPerCycle() const { return difficultyStepPerCycle; }
    int32_t RefreshPreksPrice() const { return refreshPreksPrice; }
    // Base count of randomly chosen perk cubes; the talent bonus, rounded up, is added to it. It
    // is not used when the designer's own marked cubes are taken.
    int32_t PerksNumber() const { return perksNumber; }
    float ShipInitialHealth() const { return shipInitialHealth; }
    int32_t RewardsMultiplier() const { return rewardsMultiplier; }
    float CoinsRewardStepPerLevel() const { return coinsRewardStepPerLevel; }
    // Returns a reference to the member, so no copy is made and it stays valid only as long as
    // this object. The length comes from the data and may be zero, so an index must be checked
    // against size().
    const std::vector<int32_t>& StartLevelRewards() const { return startLevelRewards; }
    /// The table that picks a reward's display template (none until the reward views exist).
    const Engine::Asset<Rewards::RewardContentsConfig>& RewardScreenRewardContents() const {
        return rewardScreenRewardContents;
    }
    // Sounds (ids into the sound bank; play with .Play()).
    const Audio::SoundID& MainMusic() const { return menuMusic; }
    const Audio::SoundID& GameplayMusic() const { return gameplayMusic; }
    const Audio::SoundID& ClickButtonSound() const { return clickButtonSound; }
    const Audio::SoundID& ShotSound() const { return shotSound; }
    const Audio::SoundID& HitSound() const { return hitSound; }
    const Audio::SoundID& DestroySound() const { return destroySound; }
    const Audio::SoundID& BallExplosionSound() const { return ballExplosionSound; }
    const Audio::SoundID& CurrencyAnimationSound() const { return currencyAnimationSound; }
    // Played by the level block each time it is pushed back, also when the push replaces one still
    // running.
    const Audio::SoundID& PushLevelSound() const { return pushLevelSound; }
    const Audio::SoundID& PurchaseUpgradeSound() const { return purchaseUpgradeSound; }
    // Played once when the backgrounds left by destroyed cubes begin to light up; a level that has
    // none finishes without it.
    const Audio::SoundID& LevelAnimationSound() const { return levelAnimationSound; }
    const Audio::SoundID& DestroyBallSound() const { return destroyBallSound; }
    const Audio::SoundID& PerksRefreshSound() const { return perksRefreshSound; }
    const Audio::SoundID& DropBallSound() const { return dropBallSound; }
    const Audio::SoundID& PickUpBallSound() const { return pickUpBallSound; }
    const Audio::SoundID& SellBallSound() const { return sellBallSound; }
    const Audio::SoundID& PurchaseBallSound() const { return purchaseBallSound; }
    const Audio::SoundID& MergeBallsSound() const { return mergeBallsSound; }
    const Audio::SoundID& PerkSelectionSound() const { return perkSelectionSound; }
    const Audio::SoundID& LikeSound() const { return likeSound; }
    /// Haptic pattern of a button click.
    Audio::EHapticPreset ButtonClickHapticPreset() const { return buttonClickHapticPreset; }

    // Ties each name to its member. The names must match those in the parameters file letter for
    // letter, including the spelling of refreshPreksPrice, so renaming one here means renaming it
    // in the data as well. A member missing from this list keeps its default.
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
            .Field("rewardScreenRewardContents", &GeneralParameters::rewardScreenRewardContents)
            .Field("menuMusic", &GeneralParameters::menuMusic)
            .Field("gameplayMusic", &GeneralParameters::gameplayMusic)
            .Field("clickButtonSound", &GeneralParameters::clickButtonSound)
            .Field("shotSound", &GeneralParameters::shotSound)
            .Field("hitSound", &GeneralParameters::hitSound)
            .Field("destroySound", &GeneralParameters::destroySound)
            .Field("ballExplosionSound", &GeneralParameters::ballExplosionSound)
            .Field("currencyAnimationSound", &GeneralParameters::currencyAnimationSound)
            .Field("pushLevelSound", &GeneralParameters::pushLevelSound)
            .Field("purchaseUpgradeSound", &GeneralParameters::purchaseUpgradeSound)
            .Field("levelAnimationSound", &GeneralParameters::levelAnimationSound)
            .Field("destroyBallSound", &GeneralParameters::destroyBallSound)
            .Field("perksRefreshSound", &GeneralParameters::perksRefreshSound)
            .Field("dropBallSound", &GeneralParameters::dropBallSound)
            .Field("pickUpBallSound", &GeneralParameters::pickUpBallSound)
            .Field("sellBallSound", &GeneralParameters::sellBallSound)
            .Field("purchaseBallSound", &GeneralParameters::purchaseBallSound)
            .Field("mergeBallsSound", &GeneralParameters::mergeBallsSound)
            .Field("perkSelectionSound", &GeneralParameters::perkSelectionSound)
            .Field("likeSound", &GeneralParameters::likeSound)
            .Field("buttonClickHapticPreset", &GeneralParameters::buttonClickHapticPreset);
    }

private:
    // The defaults are neutral values, not playable ones: a speed of zero, for example, leaves the
    // block standing even after the level has started.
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
    // Empty by default, so there is no first element to read before loading.
    std::vector<int32_t> startLevelRewards;
    Engine::Asset<Rewards::RewardContentsConfig> rewardScreenRewardContents;
    Audio::SoundID menuMusic;
    Audio::SoundID gameplayMusic;
    Audio::SoundID clickButtonSound;
    Audio::SoundID shotSound;
    Audio::SoundID hitSound;
    Audio::SoundID destroySound;
    Audio::SoundID ballExplosionSound;
    Audio::SoundID currencyAnimationSound;
    Audio::SoundID pushLevelSound;
    Audio::SoundID purchaseUpgradeSound;
    Audio::SoundID levelAnimationSound;
    Audio::SoundID destroyBallSound;
    Audio::SoundID perksRefreshSound;
    Audio::SoundID dropBallSound;
    Audio::SoundID pickUpBallSound;
    Audio::SoundID sellBallSound;
    Audio::SoundID purchaseBallSound;
    Audio::SoundID mergeBallsSound;
    Audio::SoundID perkSelectionSound;
    Audio::SoundID likeSound;
    // An enum has no empty state of its own, so the default is spelled out as None.
    Audio::EHapticPreset buttonClickHapticPreset = Audio::EHapticPreset::None;
};

} // namespace Orvane
