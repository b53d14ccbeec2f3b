#pragma once
// Settings of the analytics provider (assets/Parameters/AnalyticsParameters.json).
//
// `apiKey` is the service's key (a 36-character UUID). The environment variable ORVANE_ANALYTICS_API_KEY
// overrides it, so a build can ship without the key in its assets. The key is never logged or written
// next to the events. Events are kept as JSON lines in <data folder>/<folder>/events.jsonl, which is
// rotated to events.1.jsonl ... events.<keptFiles>.jsonl once it would grow past `maxFileBytes`; reports
// that are not sent at once are written after `dispatchIntervalSeconds` of real time at the latest.
#include "game/core/StaticConfigAsset.h"

#include <cstdint>
#include <string>

namespace Orvane::Integrations::Analytics {

class AnalyticsParameters : public StaticConfigAsset<AnalyticsParameters> {
public:
    ORVANE_ASSET_NAME(AnalyticsParameters)
    static constexpr const char* ApiKeyEnvironmentVariable = "ORVANE_ANALYTICS_API_KEY";

    /// The key from the environment, else from the asset (may be empty).
    std::string ApiKey() const;
    const std::string& Folder() const { return folder; }
    int64_t MaxFileBytes() const { return maxFileBytes; }
    int32_t KeptFiles() const { return keptFiles; }
    float DispatchIntervalSeconds() const { return dispatchIntervalSeconds; }
    int32_t MaxPendingEvents() const { return maxPendingEvents; }

    static void Describe(Engine::Fields<AnalyticsParameters>& f) {
        f.Field("apiKey", &AnalyticsParameters::apiKey)
            .Field("folder", &AnalyticsParameters::folder)
            .Field("maxFileBytes", &AnalyticsParameters::maxFileBytes)
            .Field("keptFiles", &AnalyticsParameters::keptFiles)
            .Field("dispatchIntervalSeconds", &AnalyticsParameters::dispatchIntervalSeconds)
            .Field("maxPendingEvents", &AnalyticsParameters::maxPendingEvents);
    }

private:
    std::string apiKey;
    std::string folder = "analytics";
    int64_t maxFileBytes = 1 << 20;
    int32_t keptFiles = 3;
    float dispatchIntervalSeconds = 30.0f;
    int32_t maxPendingEvents = 1000;
};

/// True for a 36-character UUID text (8-4-4-4-12 hexadecimal digits).
bool IsWellFormedApiKey(const std::string& key);

} // namespace Orvane::Integrations::Analytics
