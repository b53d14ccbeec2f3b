/*
 * Sends each log line to a stderr logger and then to the registered listeners. One State, built on
 * first use, holds the logger, the listener list and the id counter; its mutex guards the list and
 * the counter. Capture is a listener tied to an object's lifetime: it registers in its constructor
 * and collects text until its destructor unregisters it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace Engine::Log {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> logger;

    State() {
        logger = spdlog::stderr_color_mt("orvane");
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        logger->set_level(spdlog::level::debug);
    }
};

State& GetState() {
    static State state;
    return state;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Write(Level level, std::string_view text) {
    State& s = GetState();
    s.logger->log(ToSpd(level), "{}", text);
    // Listeners run from a copy, after the lock is released. The mutex is not recursive, so a
    // listener that itself logs, or adds or removes a listener, would otherwise deadlock.
    std::vector<Listener> copy;
    {
        std::lock_guard lock(s.mutex);
        for (auto& [id, l] : s.listeners) copy.push_back(l);
    }
    for (auto& l : copy) l(level, text);
}

void SetMinimumLevel(Level level) { GetState().logger->set_level(ToSpd(level)); }

int AddListener(Listener listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

Capture::Capture() {
    // The listener holds this object's address, so the object must stay where it was built.
    id = AddListener([this](Level, std::string_view text) { lines.emplace_back(text); });
}

Capture::~Capture() { RemoveListener(id); }

bool Capture::Contains(std::string_view text) const { return Count(text) > 0; }

int Capture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

} // namespace Engine::Log
