/*
 * Turns each level report into one JSON line and appends it to a size-limited file. The parameter
 * builders make the inner JSON text, ReportEvent wraps it with the event name and time and queues
 * it in pending, and SendEventsBuffer moves the queue to disk, calling Rotate when the next line
 * would not fit. Nothing reaches the disk before Initialize, which picks the folder; an empty
 * folder means there is nowhere to write.
 */
#include "game/analytics/FileAnalyticsProvider.h"

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/core/Global.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Orvane::Integrations::Analytics {

namespace fs = std::filesystem;

// ordered_json keeps keys in the order they are inserted, so the assignments fix the order in the
// text: level 3 on day 0 gives {"level":3,"daysSinceReg":0,"mode":"main"}. In all three builders
// the replace handler substitutes invalid UTF-8, where the default one would throw.
std::string LevelStartParameters(int level, int daysSinceReg, const std::string& mode) {
    nlohmann::ordered_json p;
    p["level"] = level;
    p["daysSinceReg"] = daysSinceReg;
    p["mode"] = mode;
    return p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LevelCompleteParameters(int level, int timeSpent, int daysSinceReg, const std::string& mode) {
    nlohmann::ordered_json p;
    p["level"] = level;
    p["timeSpent"] = timeSpent;
    p["daysSinceReg"] = daysSinceReg;
    p["mode"] = mode;
    return p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LevelFailParameters(int level, const std::string& reason, int timeSpent, int daysSinceReg,
                                const std::string& mode) {
    nlohmann::ordered_json p;
    p["level"] = level;
    p["reason"] = reason;
    p["timeSpent"] = timeSpent;
    p["daysSinceReg"] = daysSinceReg;
    p["mode"] = mode;
    return p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsParameters::ApiKey() const {
    // A variable that is set but empty counts as absent, so the asset's key still applies.
    if (const char* env = std::getenv(ApiKeyEnvironmentVariable); env && *env) return env;
    return apiKey;
}

bool IsWellFormedApiKey(const std::string& key) {
    if (key.size() != 36) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        // Groups of 8-4-4-4-12 digits put the dashes at 8, 8+1+4 = 13, 18 and 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i]))) return false;
    }
    return true;
}

FileAnalyticsProvider::FileAnalyticsProvider() = default;

FileAnalyticsProvider::~FileAnalyticsProvider() {
    if (updating) UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
    SendEventsBuffer();
}

void FileAnalyticsProvider::Initialize() {
    if (isInitialized) return;
    const AnalyticsParameters& parameters = Global::AnalyticsParameters();
    hasApiKey = IsWellFormedApiKey(parameters.ApiKey());
    if (!hasApiKey)
        Engine::Log::Info(
            "analytics: no usable API key (Parameters/AnalyticsParameters apiKey or {}); events "
            "are kept on disk for a later send",
            AnalyticsParameters::ApiKeyEnvironmentVariable);
    // A size limit of 0 or less becomes 1 << 20 = 1048576 bytes. Zero kept files is a valid choice
    // that makes Rotate delete the full file. The queue must hold at least one line, or
    // ReportEvent would drop each report before writing it.
    maxFileBytes = parameters.MaxFileBytes() > 0 ? parameters.MaxFileBytes() : 1 << 20;
    keptFiles = parameters.KeptFiles() >= 0 ? parameters.KeptFiles() : 0;
    maxPending = parameters.MaxPendingEvents() > 0 ? static_cast<size_t>(parameters.MaxPendingEvents()) : 1;
    dispatchInterval =
        parameters.DispatchIntervalSeconds() > 0 ? parameters.DispatchIntervalSeconds() : 30.0f;

    // The events live beside the saved progress; the designer's folder name may not leave it.
    fs::path sub(parameters.Folder());
    // Normalising first exposes a path that climbs out later on: "a/../../b" becomes "../b" and is
    // refused.
    if (sub.empty() || sub.is_absolute() || sub.lexically_normal().string().starts_with("..")) {
        if (!sub.empty())
            Engine::Log::Error("Parameters/AnalyticsParameters: folder: \"{}\" must stay inside the data "
                               "folder; using \"analytics\"",
                               parameters.Folder());
        sub = "analytics";
    }
    if (Engine::KeyValueStore::Instance().IsLockedByAnother())
        Engine::Log::Info(
            "analytics: another copy of the game owns the data folder; events go to the log only");
    else
        folder = Engine::KeyValueStore::DataFolder() / sub;

    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
    updating = UpdateSystem::Instance() != nullptr;
    // Set before the event is raised, so a handler that reports straight away finds the provider
    // started and its folder chosen.
    isInitialized = true;
    Initialized.Raise();
}

void FileAnalyticsProvider::LevelStarted(int level, int daysSinceReg, const std::string& mode) {
    ReportEvent("level_start", LevelStartParameters(level, daysSinceReg, mode), true);
}

void FileAnalyticsProvider::LevelCompleted(int level, int timeSpent, int daysSinceReg,
                                           const std::string& mode) {
    ReportEvent("level_complete", LevelCompleteParameters(level, timeSpent, daysSinceReg, mode), true);
}

void FileAnalyticsProvider::LevelFailed(int level, const std::string& reason, int timeSpent, int daysSinceReg,
                                        const std::string& mode) {
    ReportEvent("level_fail", LevelFailParameters(level, reason, timeSpent, daysSinceReg, mode), false);
}

void FileAnalyticsProvider::ReportEvent(const char* name, const std::string& parameters, bool sendNow) {
    // Joined by hand because parameters is already JSON text and must go in as an object, not as a
    // quoted string.
    std::string line = R"({"event":")";
    line += name;
    line += R"(","params":)";
    line += parameters;
    line += R"(,"time":)";
    line += std::to_string(Engine::SystemClock::UnixNow());
    line += '}';
    Engine::Log::Debug("analytics: {}", line);
    pending.push_back(std::move(line));
    if (pending.size() > maxPending) {
        Engine::Log::Warn("analytics: {} events could not be written; dropping the oldest", pending.size());
        pending.pop_front();
    }
    if (sendNow) SendEventsBuffer();
}

void FileAnalyticsProvider::Rotate(const fs::path& file) {
    std::error_code ec;
    if (keptFiles <= 0) {
        fs::remove(file, ec);
        return;
    }
    auto numbered = [&](int i) { return folder / ("events." + std::to_string(i) + ".jsonl"); };
    // Works from the oldest down so that no rename lands on a file still needed. With keptFiles 3,
    // events.3 is deleted, events.2 becomes events.3, events.1 becomes events.2, and the current
    // file becomes events.1.
    fs::remove(numbered(keptFiles), ec);
    for (int i = keptFiles - 1; i >= 1; --i)
        if (fs::exists(numbered(i), ec)) fs::rename(numbered(i), numbered(i + 1), ec);
    fs::rename(file, numbered(1), ec);
    if (ec) Engine::Log::Warn("analytics: could not rotate {}: {}", file.string(), ec.message());
}

void FileAnalyticsProvider::SendEventsBuffer() {
    // Restarted even when nothing gets written, so a failed write is retried after a full interval
    // or with the next immediate report, not on every frame.
    sinceDispatch = 0.0f;
    if (pending.empty() || folder.empty()) {
        if (folder.empty() && isInitialized) pending.clear(); // nowhere to keep them: the log has them
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / FileName;
    while (!pending.empty()) {
        const std::string& line = pending.front();
        const auto size = fs::exists(file, ec) ? static_cast<int64_t>(fs::file_size(file, ec)) : 0;
        // The extra 1 is the newline. With a limit of 1048576 and 1048500 bytes on disk, a 75-byte
        // line fits exactly and a 76-byte one rotates first. An empty file is not rotated, so a
        // line longer than the limit still gets written.
        if (!ec && size > 0 && size + static_cast<int64_t>(line.size()) + 1 > maxFileBytes) Rotate(file);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << line << '\n';
        // Flushing brings a write error out before the check; the line leaves the queue only once
        // that check passes.
        out.flush();
        if (!out) {
            if (!warnedWrite)
                Engine::Log::Warn("analytics: cannot write {}; {} events stay in memory", file.string(),
                                  pending.size());
            warnedWrite = true;
            return;
        }
        warnedWrite = false;
        pending.pop_front();
    }
}

void FileAnalyticsProvider::UpdateObject(UpdateLayer, float) {
    sinceDispatch += Engine::Time::UnscaledDeltaTime();
    if (sinceDispatch >= dispatchInterval) SendEventsBuffer();
}

} // namespace Orvane::Integrations::Analytics
