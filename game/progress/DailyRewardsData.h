#pragma once
// Saved state of the daily rewards calendar (PlayerProgress.dailyRewardsData). All 0 on a new game.
// Every mutator saves the whole progress at once; counters saturate instead of overflowing.
#include "engine/scene/Reflect.h"

#include <cstdint>

namespace Orvane::DailyRewards {

class DailyRewardsData {
public:
    int32_t CountDayInGame() const { return countDayInGame; }
    int64_t LastDateInGame() const { return lastDateInGame; }
    int32_t DailyRewardsCountReceived() const { return dailyRewardsCountReceived; }
    int32_t ValuableRewardsCountReceived() const { return valuableRewardsCountReceived; }

    /// Records today's date (game clock) and counts one more day; saves.
    void SetLastDateInGame();
    /// One more daily reward claimed; saves.
    void AdditionalDailyRewardsCountReceived();
    /// One more valuable reward; saves.
    void AdditionalValuableRewardsCountReceived();

    template <class F> static void Describe(F& f) {
        f.Field("countDayInGame", &DailyRewardsData::countDayInGame)
            .Field("lastDateInGame", &DailyRewardsData::lastDateInGame)
            .Field("dailyRewardsCountReceived", &DailyRewardsData::dailyRewardsCountReceived)
            .Field("valuableRewardsCountReceived", &DailyRewardsData::valuableRewardsCountReceived);
    }

private:
    int32_t countDayInGame = 0;
    int64_t lastDateInGame = 0;
    int32_t dailyRewardsCountReceived = 0;
    int32_t valuableRewardsCountReceived = 0;
};

} // namespace Orvane::DailyRewards
