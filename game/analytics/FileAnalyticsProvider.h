#pragma once
// The game's analytics provider: it keeps every report as one JSON line in the data folder, ready for a
// client of the outside service to send, and writes it to the debug log.
//
// A line is {"event":"level_start","params":{...},"time":<unix seconds>}, where params is the exact
// compact text the service receives. "level_start" and "level_complete" are written to the file at
// once; "level_fail" waits in memory for the next write: a later report that is sent at once, the
// regular dispatch (AnalyticsParameters.dispatchIntervalSeconds of real time, paused game or not), or the
// provider's end. The file rotates at its size limit, keeping the newest files. A file that cannot be
// written keeps the lines in memory (bounded by maxPendingEvents, oldest dropped first, with a log
// line) and tries again at the next write. A run that does not own the data folder (a second copy of
// the game) writes nothing to it.
//
// Initialize reads the API key (parameters or environment) and only says whether it is usable, never
// what it is; the events are kept with or without it.
#include "game/analytics/IAnalyticsProvider.h"
#include "game/core/UpdateSystem.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

namespace Orvane::Integrations::Analytics {

class FileAnalyticsProvider final : public IAnalyticsProvider, public IUpdatable {
public:
    /// Name of the file that receives new lines.
    static constexpr const char* FileName = "events.jsonl";

    FileAnalyticsProvider();
    ~FileAnalyticsProvider() override;

    bool IsInitialized() const override { return isInitialized; }
    /// Reads the settings, picks the folder, joins the update loop, raises Initialized.
    void Initialize() override;
    void LevelStarted(int level, int daysSinceReg, const std::string& mode) override;
    void LevelCompleted(int level, int timeSpent, int daysSinceReg, const std::string& mode) override;
    void LevelFailed(int level, const std::string& reason, int timeSpent, int daysSinceReg,
                     const std::string& mode) override;

    /// Writes every held line to the file now.
    void SendEventsBuffer();
    /// The folder of the files (empty before Initialize or when the run does not own the data folder).
    const std::filesystem::path& Folder() const { return folder; }
    /// Lines not yet on disk.
    size_t PendingCount() const { return pending.size(); }
    /// True when the usable API key was found.
    bool HasApiKey() const { return hasApiKey; }

    void UpdateObject(UpdateLayer layer, float deltaTime) override;

private:
    void ReportEvent(const char* name, const std::string& parameters, bool sendNow);
    void Rotate(const std::filesystem::path& file);

    std::filesystem::path folder;
    std::deque<std::string> pending;
    int64_t maxFileBytes = 1 << 20;
    int32_t keptFiles = 3;
    size_t maxPending = 1000;
    float dispatchInterval = 30.0f;
    float sinceDispatch = 0.0f;
    bool isInitialized = false;
    bool hasApiKey = false;
    bool updating = false;
    bool warnedWrite = false;
};

} // namespace Orvane::Integrations::Analytics
