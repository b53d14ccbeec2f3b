#pragma once
// What a level attempt pays: a plain builder that turns the result of an attempt into its rewards and
// grants them, with or without a result screen (the result screen shows what it decided).
//
// Build(result), in this order:
//   1. picture levels (content mode): crowns = round-half-even((1 - LevelProgress) x CrownReward(IsLeave)),
//      if above 0;
//   2. otherwise the gems of a win (HardReward), if above 0;
//   3. coins = SoftReward, raised to GeneralParameters.startLevelRewards[k] for the player's early
//      results: when not leaving and completedLevels >= k (k = startLevelReceivedRewards) the floor
//      applies if k is an index of the list (and such a result cannot be multiplied), and k advances
//      (saved) either way; granted unscaled (DisableConverting), if above 0;
//   4. battle-pass experience (GainedBattlePassExperience), during an active season, outside content
//      mode, if above 0;
// then merged by kind (in order of first appearance). CanMultiply: something to multiply, the bonus
// multiplier above 1 and no start-level floor. Build moves the floor counter, so it runs once per
// attempt; Receive is Build and Grant (RewardExtensions::Receive of the merged rewards).
//
// The crown and experience rows ask the systems that own them: each sets its source at start-up
// (ranks: SetCrownReward, the battle pass: SetGainedBattlePassExperience); an unset one gives 0, so
// today those rows pay nothing. The sources are dropped with the game's statics. Main thread only.
#include "game/gameplay/BattleSeams.h"
#include "game/progress/Reward.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvane::Flow {

class LevelRewards {
public:
    /// Decides the rewards of an attempt (and moves the start-level floor counter, saved).
    static LevelRewards Build(const LevelResult& result);
    /// Build, then Grant.
    static LevelRewards Receive(const LevelResult& result);
    /// Grants the merged rewards once more.
    void Grant() const;

    /// The merged rewards, in order of first appearance of each kind.
    const std::vector<Rewards::Reward>& Rewards() const { return rewards; }
    /// Whether a rewarded video may multiply this result.
    bool CanMultiply() const { return canMultiply; }
    /// Whether a start-level floor raised the coins.
    bool StartLevelFloorApplied() const { return floorApplied; }

    /// Experience from the cubes destroyed in the level (the battle pass sets it).
    static void SetGainedBattlePassExperience(std::function<int32_t()> source);
    /// Crowns for the picture level being played, by IsLeave (the ranks set it).
    static void SetCrownReward(std::function<int32_t(bool isLeave)> source);
    static int32_t GainedBattlePassExperience();
    static int32_t CrownReward(bool isLeave);

private:
    std::vector<Rewards::Reward> rewards;
    bool canMultiply = false;
    bool floorApplied = false;
};

} // namespace Orvane::Flow
