#pragma once
// Reports every level start, win and failure to the analytics providers, and to the debug log.
//
// Initialize (the last start-up step) takes the providers (the file provider unless others were set
// first, as tests do), starts each and subscribes to LevelStarted, LevelCompleted and LevelFailed for
// the life of the game. A report carries the level number (the level controller's loading index + 1),
// the whole days since the first start (game clock minus regTime, truncated), the mode and, for a win
// or a failure, the seconds since the latest level start, never below 0 (the clock may go back during
// a level) and at most the largest 32-bit int. A provider that has not started yet receives its reports
// in order of arrival when it raises Initialized.
//
// Mode: "main" for the campaign; for a picture level "content_" followed by the analytics name of the
// pack being played, which the content packs hand in through SetContentPackNameSource.
#include "game/analytics/IAnalyticsProvider.h"
#include "game/core/SharedEnums.h"
#include "game/core/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Integrations::Analytics {

class AnalyticsDataCollector : public Singleton<AnalyticsDataCollector> {
public:
    AnalyticsDataCollector() = default;
    ~AnalyticsDataCollector();

    /// Replaces the providers Initialize would create (before Initialize; tests and other services).
    void SetProviders(std::vector<std::unique_ptr<IAnalyticsProvider>> list);
    /// The analytics name of the pack being played, asked only in content mode.
    void SetContentPackNameSource(std::function<std::string()> source);
    /// Starts the providers and listens to the level events (once).
    void Initialize();

    void OnLevelStarted();
    void OnLevelCompleted();
    void OnLevelFailed(Levels::ELevelFailReason reason);
    /// Delivers one report to every provider, at once or when it has started.
    void TrackEvent(const std::function<void(IAnalyticsProvider&)>& report);
    /// "main", or "content_" + the pack's analytics name.
    std::string GetMode() const;

    const std::vector<std::unique_ptr<IAnalyticsProvider>>& Providers() const { return providers; }
    int64_t StartLevelTime() const { return startLevelTime; }

    /// Whole days from the player's first start to now (game clock).
    static int DaysSinceReg();
    /// The lower-case name of a failure reason ("death", "leave").
    static std::string ReasonName(Levels::ELevelFailReason reason);

private:
    static int CurrentLevelNumber();
    int TimeSpent() const;
    static void Log(const char* eventName, const std::string& message);

    std::vector<std::unique_ptr<IAnalyticsProvider>> providers;
    std::function<std::string()> contentPackName;
    int64_t startLevelTime = 0;
    bool initialized = false;
    mutable bool warnedNoPackName = false;
};

} // namespace Orvane::Integrations::Analytics
