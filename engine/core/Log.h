#pragma once
// Logging for the whole program, over spdlog. Every line goes to stderr and to
// any capture a test installs, so tests can assert on exact messages.
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Log {

enum class Level { Debug, Info, Warn, Error };

/// Writes one line at the given level.
void Write(Level level, std::string_view text);

template <class... A> void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

/// Lowest level written to stderr (captures see everything).
void SetMinimumLevel(Level level);

/// A listener that sees every line; returns an id for RemoveListener.
using Listener = std::function<void(Level, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int id);

/// Collects every line written while it lives (for tests and the debug console).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    /// True if some line contains the text.
    bool Contains(std::string_view text) const;
    /// Number of lines that contain the text.
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    int id;
    std::vector<std::string> lines;
};

} // namespace Engine::Log
