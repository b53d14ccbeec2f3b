/*
 * Turns the outcome of a level attempt into a merged reward list and, as a separate step, hands it
 * out. Build reads the parameters, the player's progress and the game mode, collects rows in a
 * fixed order and merges them; Grant pays what Build stored, and Receive chains the two. Crown and
 * experience amounts come from callbacks held in one shared static, which the reset of the game's
 * statics empties, so they must be set again after it.
 */
#include "game/gameplay/LevelRewards.h"

#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/Saturating.h"
#include "game/core/Statics.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Flow {

using Rewards::ERewardType;
using Rewards::Reward;

namespace {
struct Sources {
    std::function<int32_t()> experience;
    std::function<int32_t(bool)> crowns;
    bool resetRegistered = false;
};
Sources& TheSources() {
    static Sources s;
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        Statics::OnReset([] {
            TheSources().experience = {};
            TheSources().crowns = {};
            // The flag goes down last: with it already cleared, another TheSources() call in here
            // would register a second callback in the middle of the reset.
            TheSources().resetRegistered = false;
        });
    }
    return s;
}
} // namespace

void LevelRewards::SetGainedBattlePassExperience(std::function<int32_t()> source) {
    TheSources().experience = std::move(source);
}

void LevelRewards::SetCrownReward(std::function<int32_t(bool)> source) {
    TheSources().crowns = std::move(source);
}

int32_t LevelRewards::GainedBattlePassExperience() {
    const auto& f = TheSources().experience;
    return f ? f() : 0;
}

int32_t LevelRewards::CrownReward(bool isLeave) {
    const auto& f = TheSources().crowns;
    return f ? f(isLeave) : 0;
}

LevelRewards LevelRewards::Build(const LevelResult& result) {
    const GeneralParameters& general = Global::GeneralParameters();
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    const bool content = GameMode::IsContentMode();
    LevelRewards built;

    std::vector<Reward> list;
    if (content) {
        // LevelProgress 0.25 with a crown reward of 10 gives 0.75 x 10 = 7.5, so 8 crowns; the
        // clamp keeps a progress outside 0 to 1 from paying a negative amount or more than the
        // full one.
        const float destroyed = std::clamp(1.0f - result.LevelProgress, 0.0f, 1.0f);
        // The default rounding mode sends halves to the even neighbour (7.5 -> 8, 2.5 -> 2).
        const double crowns = std::nearbyint(static_cast<double>(destroyed) * CrownReward(result.IsLeave));
        const int32_t n = TruncateSaturated<int32_t>(crowns);
        if (n > 0) list.push_back({ERewardType::Crown, ECurrencyType::Soft, n, false});
    } else if (result.HardReward > 0) {
        list.push_back({ERewardType::Currency, ECurrencyType::Hard, result.HardReward, false});
    }

    int32_t soft = result.SoftReward;
    // Read before ReceiveStartLevelReward moves it. With floors {50, 80, 120}, k = 1, one
    // completed level and 30 coins, the result pays 80; the floor of 120 then waits until two
    // levels are completed.
    const int32_t k = progress.StartLevelReceivedRewards();
    if (!result.IsLeave && progress.CompletedLevels() >= k) {
        const std::vector<int32_t>& floors = general.StartLevelRewards();
        if (k >= 0 && static_cast<size_t>(k) < floors.size()) {
            soft = std::max(soft, floors[static_cast<size_t>(k)]);
            // Set even when SoftReward is already above the floor, so such a result cannot be
            // multiplied either.
            built.floorApplied = true;
        }
        progress.ReceiveStartLevelReward();
    }
    if (soft > 0) list.push_back({ERewardType::Currency, ECurrencyType::Soft, soft, true});

    if (progress.BattlePassData().IsActiveSeason() && !content) {
        const int32_t experience = GainedBattlePassExperience();
        if (experience > 0)
            list.push_back({ERewardType::BattlePassExperience, ECurrencyType::Soft, experience, false});
    }

    built.rewards = Rewards::RewardExtensions::ConvertRewards(list);
    built.canMultiply = !built.rewards.empty() && !built.floorApplied && general.RewardsMultiplier() > 1;
    return built;
}

LevelRewards LevelRewards::Receive(const LevelResult& result) {
    LevelRewards built = Build(result);
    built.Grant();
    return built;
}

void LevelRewards::Grant() const {
    Rewards::RewardExtensions::Receive(rewards);
}

} // namespace Orvane::Flow
