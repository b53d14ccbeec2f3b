#pragma once
// The rules of the daily rewards calendar, apart from any screen (the popup and the manager show and
// act on what these decide).
//
// With R claims made and D days counted: the next claim pays calendar day a = R mod 7, and the days
// waiting on this week's page are pending = min(D - R, 7 - a), never below 0. Day d of the page is
// received when d < a, ready when a <= d < a + pending, blocked otherwise. Claims that do not fit on
// this week's page wait for the next one: with R = 6 and D = 10 only day 7 is ready, and after its
// claim days 1 to 3 of the next week are. A stored count below 0 (a damaged save) counts as 0.
//
// DailyRewardsOffer decides when the calendar popup is offered: once per run as soon as a claim is
// waiting, and again each time the day count changes while a claim is waiting. Check is run at every
// lobby activation and at the manager's ticks while a lobby exists.
#include <algorithm>
#include <cstdint>

namespace Orvane::DailyRewards {

enum class EDayState {
    Received,
    ReadyToReceive,
    Blocked,
};

class DailyRewardsCalendar {
public:
    static constexpr int DaysInWeek = 7;

    /// The calendar index (0 to 6) the next claim pays.
    static int NextDayIndex(int32_t received) { return std::max(received, 0) % DaysInWeek; }
    /// Claims waiting on this week's page.
    static int Pending(int32_t received, int32_t days) {
        const int64_t waiting = int64_t{std::max(days, 0)} - std::max(received, 0);
        return static_cast<int>(std::clamp<int64_t>(waiting, 0, DaysInWeek - NextDayIndex(received)));
    }
    /// The state of calendar day `dayIndex` (0 to 6).
    static EDayState DayState(int32_t received, int32_t days, int dayIndex) {
        const int first = NextDayIndex(received);
        if (dayIndex < first) return EDayState::Received;
        if (dayIndex < first + Pending(received, days)) return EDayState::ReadyToReceive;
        return EDayState::Blocked;
    }
    /// Whether a claim is waiting (more days counted than claims made).
    static bool HasClaim(int32_t received, int32_t days) { return received < days; }
};

class DailyRewardsOffer {
public:
    /// A new run: the next waiting claim is offered, and `days` is the count seen.
    void Reset(int32_t days) {
        isFirstLaunch = true;
        daysOnGame = days;
    }
    /// Whether to offer the popup now, given the counts; remembers the day count seen.
    bool Check(int32_t received, int32_t days) {
        bool offer = false;
        if (isFirstLaunch && DailyRewardsCalendar::HasClaim(received, days)) {
            offer = true;
            isFirstLaunch = false;
        } else {
            if (days == daysOnGame) return false;
            offer = DailyRewardsCalendar::HasClaim(received, days);
        }
        daysOnGame = days;
        return offer;
    }
    bool IsFirstLaunch() const { return isFirstLaunch; }
    int32_t DaysOnGame() const { return daysOnGame; }

private:
    bool isFirstLaunch = true;
    int32_t daysOnGame = 0;
};

} // namespace Orvane::DailyRewards
