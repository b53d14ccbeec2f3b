/*
 * Looks up the configured rewards of a calendar day and warns about calendars that do not fit the
 * week. Validate changes nothing, so a faulty calendar stays in use and RewardsOfDay has to cope
 * with short ones.
 */
#include "game/meta/DailyRewardsParameters.h"

#include "engine/core/Log.h"
#include "game/meta/DailyRewardsCalendar.h"

namespace Orvane::DailyRewards {

std::span<const Rewards::Reward> DailyRewardsParameters::RewardsOfDay(int dayIndex) const {
    // The sign is tested before the cast, since a negative index would become a huge size_t. The
    // span returned below views the stored vector and owns nothing.
    if (dayIndex < 0 || dayIndex >= static_cast<int>(dailyRewards.size())) return {};
    return dailyRewards[static_cast<size_t>(dayIndex)].Rewards();
}

void DailyRewardsParameters::Validate(std::string_view file) const {
    const size_t days = DailyRewardsCalendar::DaysInWeek;
    if (dailyRewards.size() < days)
        Engine::Log::Warn("{}: /dailyRewards: {} days for a calendar of {}; the missing days pay nothing",
                          file, dailyRewards.size(), days);
    else if (dailyRewards.size() > days)
        Engine::Log::Warn("{}: /dailyRewards: {} days for a calendar of {}; days past the seventh are never "
                          "reached",
                          file, dailyRewards.size(), days);
    // Stops at the shorter length: of 9 entries 7 are examined, of 5 all 5. Messages give the
    // zero-based path and the one-based day.
    for (size_t d = 0; d < dailyRewards.size() && d < days; ++d) {
        const std::vector<Rewards::Reward>& rewards = dailyRewards[d].Rewards();
        if (rewards.empty())
            Engine::Log::Warn("{}: /dailyRewards/{}/rewards: day {} has no rewards; its claim pays nothing",
                              file, d, d + 1);
        for (size_t r = 0; r < rewards.size(); ++r)
            if (rewards[r].Amount <= 0)
                Engine::Log::Warn("{}: /dailyRewards/{}/rewards/{}/Amount: {} is not a reward", file, d, r,
                                  rewards[r].Amount);
    }
}

} // namespace Orvane::DailyRewards
