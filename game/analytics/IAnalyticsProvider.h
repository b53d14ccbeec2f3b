#pragma once
// One analytics service behind the three level reports the game sends.
//
// A provider starts with Initialize and raises Initialized once when it is ready (at once or later);
// reports made before that are the collector's to hold (AnalyticsDataCollector queues them in order of
// arrival). Parameters reach the service as one compact JSON object whose keys keep the order below.
#include "game/core/Event.h"

#include <string>

namespace Orvane::Integrations::Analytics {

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;

    /// Raised once when the provider has started.
    Event<> Initialized;

    /// True once the provider has started.
    virtual bool IsInitialized() const = 0;
    /// Starts the provider.
    virtual void Initialize() = 0;
    /// "level_start" {"level","daysSinceReg","mode"}; sent at once.
    virtual void LevelStarted(int level, int daysSinceReg, const std::string& mode) = 0;
    /// "level_complete" {"level","timeSpent","daysSinceReg","mode"}; sent at once.
    virtual void LevelCompleted(int level, int timeSpent, int daysSinceReg, const std::string& mode) = 0;
    /// "level_fail" {"level","reason","timeSpent","daysSinceReg","mode"}; leaves with the next dispatch.
    virtual void LevelFailed(int level, const std::string& reason, int timeSpent, int daysSinceReg,
                             const std::string& mode) = 0;
};

/// The compact parameter text of "level_start".
std::string LevelStartParameters(int level, int daysSinceReg, const std::string& mode);
/// The compact parameter text of "level_complete".
std::string LevelCompleteParameters(int level, int timeSpent, int daysSinceReg, const std::string& mode);
/// The compact parameter text of "level_fail" (reason second).
std::string LevelFailParameters(int level, const std::string& reason, int timeSpent, int daysSinceReg,
                                const std::string& mode);

} // namespace Orvane::Integrations::Analytics
