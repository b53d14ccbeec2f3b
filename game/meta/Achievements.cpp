/*
 * Turns game events into saved progress and pays gems as thresholds are reached. At start-up the
 * manager creates a tracker for each configured achievement, or first waits for the completed
 * level that opens the system. A tracker adds the event amounts to its saved entry and announces
 * changes on the EventBus; a claim moves the saved cycle on, which selects the next threshold.
 * Trackers point into both the configuration and the saved data, so these must outlive them.
 */
#include "game/meta/Achievements.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/meta/AchievementsUI.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Orvane::Achievements {

// ---------------------------------------------------------------------------------------------
// Configuration

int32_t AchievementConfig::ThresholdAt(int32_t cycle) const {
    const int64_t count = static_cast<int64_t>(targets.size());
    // A negative cycle counts as nothing claimed; the size_t cast below would otherwise turn it
    // into a huge index.
    if (cycle < 0) cycle = 0;
    if (cycle < count) return targets[static_cast<size_t>(cycle)];
    if (!isInfinite || count == 0) return 0;
    // With targets 5, 20 and interval 15, cycle 2 gives 20 + 15 x (2 - 2 + 1) = 35 and cycle 4
    // gives 20 + 15 x 3 = 65. The sum is done in 64 bits because a high cycle can push it past
    // INT32_MAX before the clamp.
    const int64_t threshold = static_cast<int64_t>(targets.back()) +
                              static_cast<int64_t>(infiniteTargetInterval) * (cycle - count + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(threshold, 0, std::numeric_limits<int32_t>::max()));
}

bool AchievementsParameters::UsesDaySwitch() const {
    return std::any_of(achievements.begin(), achievements.end(), [](const AchievementConfig& a) {
        return EventTrackers::IsKind<EventTrackers::DaySwitchEventTracker>(a.eventTracker);
    });
}

void AchievementsParameters::Validate(std::string_view file) {
    std::set<int32_t> ids;
    // Entries are moved over, not copied, since each owns its event tracker through a unique_ptr.
    // File order is kept.
    std::vector<AchievementConfig> kept;
    kept.reserve(achievements.size());
    for (size_t i = 0; i < achievements.size(); ++i) {
        AchievementConfig& a = achievements[i];
        // This comes before the id check, so an entry left out here does not use up its id and a
        // later one with the same id is kept.
        if (a.targets.empty()) {
            Engine::Log::Error("{}: /achievements/{}: achievement {} has no targets; it is left out", file, i,
                               a.id);
            continue;
        }
        if (a.isInfinite && a.infiniteTargetInterval <= 0) {
            // An endless ladder that does not rise would pay at every claim for ever.
            Engine::Log::Error("{}: /achievements/{}: achievement {} is infinite with infiniteTargetInterval "
                               "{}; it is treated as finite",
                               file, i, a.id, a.infiniteTargetInterval);
            a.isInfinite = false;
        }
        // Only reported, not repaired. With targets 10, 50, 30 the third is claimable as soon as
        // 50 is paid, because progress is already past 30.
        for (size_t t = 1; t < a.targets.size(); ++t)
            if (a.targets[t] <= a.targets[t - 1]) {
                Engine::Log::Warn("{}: /achievements/{}/targets/{}: {} does not rise above {}", file, i, t,
                                  a.targets[t], a.targets[t - 1]);
                break;
            }
        if (!ids.insert(a.id).second) {
            // Two achievements on one saved entry would count into each other.
            Engine::Log::Error("{}: /achievements/{}: achievement id {} is used before; it is left out", file,
                               i, a.id);
            continue;
        }
        if (!a.eventTracker)
            Engine::Log::Error("{}: /achievements/{}: achievement {} has no event tracker; it never counts",
                               file, i, a.id);
        else if (EventTrackers::IsKind<EventTrackers::EnemyDeathEventTracker>(a.eventTracker))
            Engine::Log::Warn(
                "{}: /achievements/{}: achievement {} counts EnemyDeath, which nothing raises yet", file, i,
                a.id);
        kept.push_back(std::move(a));
    }
    achievements = std::move(kept);
}

// ---------------------------------------------------------------------------------------------
// One achievement

AchievementTracker::~AchievementTracker() {
    // The event tracker belongs to the configuration and can live on, so it must not keep a
    // subscription to this object.
    StopListening();
}

void AchievementTracker::TrackAchievement(const AchievementConfig& achievement) {
    // Must run before the pointers change: it unsubscribes from the old event tracker through
    // eventTracker.
    StopListening();
    config = &achievement;
    data = &Global::PlayerProgress().AchievementsData().GetAchievementProgressData(achievement.id);
    eventTracker = achievement.eventTracker.get();
    if (IsCompleted() || !eventTracker) return;
    listening = true;
    // Subscribed before Start, so an amount fired during the start would be counted too.
    eventTracker->EventFired.Subscribe(this, &AchievementTracker::OnEventFired);
    eventTracker->Start();
}

void AchievementTracker::StopListening() {
    // The flag pairs each Subscribe and Start with one Unsubscribe and Stop, so repeated calls do
    // nothing. It is set only when eventTracker is not null, which is why the pointer needs no
    // check here.
    if (!listening) return;
    listening = false;
    eventTracker->EventFired.Unsubscribe(this, &AchievementTracker::OnEventFired);
    eventTracker->Stop();
}

void AchievementTracker::GetProgress(int32_t& current, int32_t& max) const {
    current = data->Progress();
    max = GetMaxProgress();
}

bool AchievementTracker::IsCompleted() const {
    // The cycle counts paid thresholds: with three targets, cycle 2 still has the last one open
    // and cycle 3 is completed.
    return !config->isInfinite && data->Cycle() >= static_cast<int32_t>(config->targets.size());
}

bool AchievementTracker::IsReadyToClaim() const {
    return !IsCompleted() && data->Progress() >= GetMaxProgress();
}

void AchievementTracker::OnEventFired(int32_t amount) {
    if (GameMode::IsContentMode()) return;
    // The saved entry changes first, so listeners such as the alert indicator read the new total.
    data->AddProgress(amount);
    EventBus::AchievementsProgressChanged.Raise();
}

void AchievementTracker::ClaimReward() {
    if (!data || !IsReadyToClaim()) return;
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, config->reward);
    // Only the cycle moves; progress stays. At progress 60 with targets 10, 50, 100, two claims
    // pay in a row and a third is refused until progress reaches 100.
    data->AddCycle();
    if (IsCompleted()) {
        StopListening();
        EventBus::AchievementsCompleted.Raise(config);
    }
    // Raised after the cycle has moved and counting has stopped where it should, so listeners see
    // the state after the claim.
    EventBus::AchievementsRewardClaimed.Raise(config);
}

// ---------------------------------------------------------------------------------------------
// Manager

AchievementsManager::~AchievementsManager() {
    EventBus::LevelCompleted.Unsubscribe(this, &AchievementsManager::OnLevelCompleted);
    // The trackers go while the parameters are still held, because their destructors reach event
    // trackers owned by the configuration.
    achievementTrackers.clear();
}

bool AchievementsManager::IsAvailable() const {
    return Global::MetaSystemsController().IsMetaSystemAvailable(MetaSystems::EMetaSystemType::Achievements);
}

void AchievementsManager::Initialize() {
    if (initialized) return;
    initialized = true;
    // Trackers keep pointers into these parameters, so a shared asset is held as long as the
    // manager lives; without one the global instance is used.
    heldParameters = AchievementsParameters::Shared();
    parameters = heldParameters ? heldParameters.get() : &Global::AchievementsParameters();
    if (IsAvailable()) {
        InitializeTrackers();
        return;
    }
    waitingForLevel = true;
    EventBus::LevelCompleted.Subscribe(this, &AchievementsManager::OnLevelCompleted);
}

void AchievementsManager::OnLevelCompleted() {
    // A level that leaves the system closed changes nothing: the subscription stays and the next
    // completed level asks again.
    if (!waitingForLevel || !IsAvailable()) return;
    waitingForLevel = false;
    EventBus::LevelCompleted.Unsubscribe(this, &AchievementsManager::OnLevelCompleted);
    InitializeTrackers();
}

void AchievementsManager::InitializeTrackers() {
    running = true;
    achievementTrackers.clear();
    for (const AchievementConfig& config : parameters->Achievements()) {
        auto tracker = std::make_unique<AchievementTracker>();
        AchievementTracker* raw = tracker.get();
        // Listed before it starts tracking, so code that runs during the start already finds it
        // through the manager.
        achievementTrackers.push_back(std::move(tracker));
        raw->TrackAchievement(config);
    }
}

void AchievementsManager::ShowPopup() {
    if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<AchievementsPopup>();
}

std::vector<AchievementTracker*> AchievementsManager::AchievementTrackers() const {
    std::vector<AchievementTracker*> list;
    list.reserve(achievementTrackers.size());
    for (const auto& t : achievementTrackers)
        list.push_back(t.get());
    return list;
}

AchievementTracker* AchievementsManager::GetAchievementTracker(const AchievementConfig& config) const {
    // Matched by id, not by address, so a config from another instance of the parameters finds its
    // tracker as well.
    for (const auto& t : achievementTrackers)
        if (t->ID() == config.id) return t.get();
    return nullptr;
}

int32_t AchievementsManager::GetCycle(const AchievementConfig& config) const {
    const AchievementTracker* t = GetAchievementTracker(config);
    return t ? t->GetCycle() : 0;
}

bool AchievementsManager::HasNotClaimedRewards() const {
    // Before the system runs the list is empty, which gives false.
    return std::any_of(achievementTrackers.begin(), achievementTrackers.end(),
                       [](const auto& t) { return t->IsReadyToClaim(); });
}

} // namespace Orvane::Achievements
