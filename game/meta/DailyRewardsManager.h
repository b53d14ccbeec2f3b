#pragma once
// The seven-day daily rewards (Global::DailyRewardsManager): each distinct day of the game clock on
// which the game runs with the system open earns one claim, and each claim pays the next day of the
// calendar (DailyRewardsCalendar has the rules, DailyRewardsParameters the days).
//
// The system is open while the meta systems say so (MetaSystemsController, type DailyRewards); while it
// is closed no day is counted; the first tick after it opens counts one, and its claim is offered.
//
// Days: at Initialize and then every 0.2 s of scaled time, while the system is open, a date that differs
// from the last counted one counts one day (DailyRewardsData.SetLastDateInGame, saved) and raises
// DailyRewardUpdated. Any change of date counts, backwards too, and a gap of many days counts one.
//
// Offers: the calendar popup is offered through the lobby popup queue (LobbyScreenQueueManager, priority
// 0, done as it starts) once per run when a claim is waiting, and again for each new day counted while
// one waits (DailyRewardsOffer). The rule runs at every LobbyScreenActivated and at the ticks while a
// lobby screen exists, so a day counted during a level is queued at once and shown when the lobby is
// back on top.
//
// Claim: pays calendar day (claims made mod 7): its rewards merged by kind and granted (coins scaled
// with the completed levels unless a reward says otherwise), the claim counted (saved), the rewards
// screen shown with the merged rewards, DailyRewardReceived raised with the day index, saved once more.
// It does not check that a claim waits; the popup offers its button only when one does.
//
// The screens are reached through IDailyRewardsScreens, which the start-up sets (the popup and the
// rewards screen live above this room); without one, nothing is shown and the rest still runs.
// Main thread only.
#include "game/core/Singleton.h"
#include "game/core/UpdateSystem.h"
#include "game/meta/DailyRewardsCalendar.h"
#include "game/progress/Reward.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Orvane::DailyRewards {

class DailyRewardsData;
class DailyRewardsParameters;

/// What the daily rewards show: the calendar popup and the rewards of a claim.
class IDailyRewardsScreens {
public:
    virtual ~IDailyRewardsScreens() = default;
    /// Shows the calendar popup.
    virtual void ShowPopup() = 0;
    /// Shows what a claim paid (it is granted already).
    virtual void ShowRewards(std::span<const Rewards::Reward> rewards) = 0;
};

class DailyRewardsManager : public Singleton<DailyRewardsManager>, public IUpdatable {
public:
    /// Seconds between two date checks.
    static constexpr float TimeUpdateInterval = 0.2f;
    static constexpr int DaysInWeek = DailyRewardsCalendar::DaysInWeek;
    /// Priority of the popup in the lobby queue.
    static constexpr int OfferPriority = 0;

    /// Takes the data and the calendar, counts today if the system is open, starts the offer rule,
    /// listens to the lobby and joins the Update layer (once).
    void Initialize();

    /// Whether the system is open.
    bool IsAvailable() const;
    /// Seconds from now to the next local midnight of the game clock.
    int64_t RemainingTime() const;
    /// Whether a claim is waiting.
    bool HasNotClaimedDailyReward() const;
    /// The calendar index (0 to 6) the next claim pays.
    int NextDayIndex() const;
    /// The state of a calendar day (0 to 6) in the popup.
    EDayState DayState(int dayIndex) const;
    /// The merged rewards the next claim pays (what it grants before the coin scaling).
    std::vector<Rewards::Reward> NextRewards() const;
    /// Pays the next calendar day; see the header.
    void ClaimDailyReward();
    /// Counts a new day when the date differs from the last counted one (system open only).
    void UpdateDays();
    /// Shows the calendar popup (the lobby's button).
    void ShowPopup();

    /// The screens to show things with (start-up sets them; tests may set their own).
    void SetScreens(std::unique_ptr<IDailyRewardsScreens> value) { screens = std::move(value); }
    IDailyRewardsScreens* Screens() const { return screens.get(); }
    /// Offers of the popup made in this run.
    int OffersMade() const { return offersMade; }

    void UpdateObject(UpdateLayer layer, float deltaTime) override;
    ~DailyRewardsManager() override;

private:
    void OnLobbyScreenActivated();
    void OfferPopup();
    static bool HasLobbyScreen();
    DailyRewardsData& Data() const;
    const DailyRewardsParameters& Parameters() const;

    DailyRewardsData* data = nullptr;
    const DailyRewardsParameters* parameters = nullptr;
    std::unique_ptr<IDailyRewardsScreens> screens;
    DailyRewardsOffer offer;
    float timeUpdateIntervalTimer = 0.0f;
    int offersMade = 0;
    bool initialized = false;
};

} // namespace Orvane::DailyRewards
