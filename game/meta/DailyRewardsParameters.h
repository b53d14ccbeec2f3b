#pragma once
// The seven-day calendar of daily rewards as designers make it
// (assets/Parameters/DailyRewardsParameters.json, Global::DailyRewardsParameters).
//
// `dailyRewards[0]` is day 1; the calendar is seven days long, so seven entries are expected. Validate
// reports a calendar of another length with the file: a missing day pays nothing and shows an empty
// card, days past the seventh are never reached. A day without rewards and a reward whose amount is not
// positive are reported too (they would make a claim that gives nothing). Designers may write the
// enumerations by name ("Currency", "Soft").
#include "game/core/StaticConfigAsset.h"
#include "game/progress/Reward.h"

#include <span>
#include <string_view>
#include <vector>

namespace Orvane::DailyRewards {

/// One day of the calendar.
struct DailyReward {
    std::vector<Rewards::Reward> rewards;

    const std::vector<Rewards::Reward>& Rewards() const { return rewards; }

    static void Describe(Engine::Fields<DailyReward>& f) { f.Field("rewards", &DailyReward::rewards); }
};

class DailyRewardsParameters : public StaticConfigAsset<DailyRewardsParameters> {
public:
    ORVANE_ASSET_NAME(DailyRewardsParameters)

    /// The days in calendar order; index 0 is day 1.
    const std::vector<DailyReward>& DailyRewards() const { return dailyRewards; }
    /// The rewards of a calendar day (0 to 6); empty for a day the calendar lacks.
    std::span<const Rewards::Reward> RewardsOfDay(int dayIndex) const;

    static void Describe(Engine::Fields<DailyRewardsParameters>& f) {
        f.Field("dailyRewards", &DailyRewardsParameters::dailyRewards);
    }
    /// Reports a calendar that is not seven days long, empty days and amounts that are not positive.
    void Validate(std::string_view file) const;

private:
    std::vector<DailyReward> dailyRewards;
};

} // namespace Orvane::DailyRewards
