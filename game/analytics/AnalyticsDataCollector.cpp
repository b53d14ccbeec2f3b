/*
 * Turns level events from EventBus into reports for a list of analytics providers, plus a log line
 * for each. Providers have to be set before Initialize, which starts them and then subscribes the
 * handlers. A handler gathers its values first, and TrackEvent delivers them at once or when a
 * provider raises Initialized. The completed and failed reports measure their time from
 * startLevelTime, which the started handler sets.
 */
#include "game/analytics/AnalyticsDataCollector.h"

#include "engine/core/Log.h"
#include "game/analytics/FileAnalyticsProvider.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/LevelController.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>
#include <limits>

namespace Orvane::Integrations::Analytics {

namespace {
constexpr int64_t kSecondsPerDay = 86400;

// One-shot delivery to a provider that has not started: it unsubscribes before it reports.
struct PendingReport {
    std::function<void(IAnalyticsProvider&)> report;
};
} // namespace

// The subscriptions capture `this`, so they must be gone before the object is.
AnalyticsDataCollector::~AnalyticsDataCollector() {
    EventBus::LevelStarted.UnsubscribeAll(this);
    EventBus::LevelCompleted.UnsubscribeAll(this);
    EventBus::LevelFailed.UnsubscribeAll(this);
}

void AnalyticsDataCollector::SetProviders(std::vector<std::unique_ptr<IAnalyticsProvider>> list) {
    // A later swap would destroy providers that are already started and put in ones that
    // Initialize never reaches.
    if (initialized) {
        Engine::Log::Warn("analytics: providers set after start-up; ignored");
        return;
    }
    providers = std::move(list);
}

void AnalyticsDataCollector::SetContentPackNameSource(std::function<std::string()> source) {
    contentPackName = std::move(source);
}

void AnalyticsDataCollector::Initialize() {
    // Keeps a repeated call from starting the providers and subscribing the handlers again.
    if (initialized) return;
    initialized = true;
    // With no providers set, reports go to the file provider.
    if (providers.empty()) providers.push_back(std::make_unique<FileAnalyticsProvider>());
    for (auto& provider : providers)
        provider->Initialize();
    EventBus::LevelStarted.Subscribe(this, [this] { OnLevelStarted(); });
    EventBus::LevelCompleted.Subscribe(this, [this] { OnLevelCompleted(); });
    EventBus::LevelFailed.Subscribe(this, [this](Levels::ELevelFailReason r) { OnLevelFailed(r); });
}

// Whole days, with the fraction dropped: 86399 seconds give 0 and 90000 give 1. Negative results
// are kept, so a registration time two days ahead of the clock gives -2.
int AnalyticsDataCollector::DaysSinceReg() {
    const int64_t days = (TimeManager::CurrentTime() - Global::PlayerProgress().RegTime()) / kSecondsPerDay;
    return static_cast<int>(
        std::clamp<int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Clamped in 64 bits before the cast. With a start at 1000, a clock at 1075 gives 75, and a clock
// that has gone back to 990 gives 0.
int AnalyticsDataCollector::TimeSpent() const {
    return static_cast<int>(
        std::clamp<int64_t>(TimeManager::CurrentTime() - startLevelTime, 0, std::numeric_limits<int>::max()));
}

int AnalyticsDataCollector::CurrentLevelNumber() {
    // The index counts from zero while reports count from one: index 4 is reported as level 5.
    if (const Flow::LevelController* level = Global::LevelController()) return level->LoadingLevelIndex() + 1;
    // Outside a level scene (tests of the collector alone) the next campaign level is the one meant.
    return Global::PlayerProgress().CompletedLevels() + 1;
}

std::string AnalyticsDataCollector::ReasonName(Levels::ELevelFailReason reason) {
    switch (reason) {
    case Levels::ELevelFailReason::Death:
        return "death";
    case Levels::ELevelFailReason::Leave:
        return "leave";
    }
    return "unknown";
}

std::string AnalyticsDataCollector::GetMode() const {
    if (!GameMode::IsContentMode()) return "main";
    std::string name = contentPackName ? contentPackName() : std::string();
    // The flag limits the warning to one per collector; the report still goes out with the bare
    // prefix as its mode.
    if (name.empty() && !warnedNoPackName) {
        Engine::Log::Warn(
            "analytics: a picture level without its pack's analytics name; mode is \"content_\"");
        warnedNoPackName = true;
    }
    return "content_" + name;
}

// Providers are handled independently: one that has started gets the report now, while another may
// still be holding it back.
void AnalyticsDataCollector::TrackEvent(const std::function<void(IAnalyticsProvider&)>& report) {
    for (auto& owned : providers) {
        IAnalyticsProvider* provider = owned.get();
        if (provider->IsInitialized()) {
            report(*provider);
            continue;
        }
        // Each waiting report is its own subscriber, so reports keep their order of arrival.
        auto pending = std::make_shared<PendingReport>(PendingReport{report});
        // The address of the pending report is its subscriber key. The lambda's shared_ptr keeps
        // that object alive while it waits, so no other waiting report can have the same key.
        PendingReport* key = pending.get();
        provider->Initialized.Subscribe(key, [provider, pending, key] {
            provider->Initialized.UnsubscribeAll(key);
            pending->report(*provider);
        });
    }
}

// Called by the handlers whether or not a provider has started, so the line marks when the event
// happened, not when it was delivered.
void AnalyticsDataCollector::Log(const char* eventName, const std::string& message) {
    Engine::Log::Info("<color=blue>[Analytics]</color>: <b>{}</b>. {}", eventName, message);
}

void AnalyticsDataCollector::OnLevelStarted() {
    const int level = CurrentLevelNumber();
    const int days = DaysSinceReg();
    const std::string mode = GetMode();
    // Restarts the count that TimeSpent uses, so a level started again is timed from its latest
    // start.
    startLevelTime = TimeManager::CurrentTime();
    // Captured by copy, because a provider that is still starting may run this long after these
    // locals are gone and the current level has changed.
    TrackEvent([=](IAnalyticsProvider& p) { p.LevelStarted(level, days, mode); });
    Log("LevelStarted", fmt::format("level: {}, days: {}, mode: {}", level, days, mode));
}

void AnalyticsDataCollector::OnLevelCompleted() {
    const int level = CurrentLevelNumber();
    // Measured here and not inside the lambda, so a delayed delivery does not lengthen the
    // reported time.
    const int time = TimeSpent();
    const int days = DaysSinceReg();
    const std::string mode = GetMode();
    TrackEvent([=](IAnalyticsProvider& p) { p.LevelCompleted(level, time, days, mode); });
    Log("LevelCompleted", fmt::format("level: {}, time: {}, days: {}, mode: {}", level, time, days, mode));
}

void AnalyticsDataCollector::OnLevelFailed(Levels::ELevelFailReason reason) {
    const int level = CurrentLevelNumber();
    // Converted once, so the providers and the log line carry the same word.
    const std::string why = ReasonName(reason);
    const int time = TimeSpent();
    const int days = DaysSinceReg();
    const std::string mode = GetMode();
    TrackEvent([=](IAnalyticsProvider& p) { p.LevelFailed(level, why, time, days, mode); });
    Log("LevelFailed",
        fmt::format("level: {}, reason: {}, time: {}, days: {}, mode: {}", level, why, time, days, mode));
}

} // namespace Orvane::Integrations::Analytics
