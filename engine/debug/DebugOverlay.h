#pragma once
// The debug overlay: Dear ImGui on the game window, present only in debug mode
// (never in headless runs, and in screenshot runs only when asked: SetShownInScreenshots). It shows a console
// with the recent log lines and every panel that code registers (the game's debug menu adds its own). It
// comes up at start with --debug, or later when the game asks for it (Install: the game's own debug switch).
// F1 or the back-quote key shows and hides it; while it wants the mouse or the keyboard, the game does not
// see those events.
#include "engine/core/AppSystem.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class DebugOverlay final : public AppSystem {
public:
    const char* Name() const override { return "DebugOverlay"; }
    int Order() const override { return 1000; }
    bool Start(AppHost& app) override;
    bool CaptureEvent(const SDL_Event& e) override;
    void Render() override;
    void Shutdown() override;

    /// The running overlay, or nullptr (not in debug mode).
    static DebugOverlay* Current();
    /// Brings the overlay up on the game window; false when the run has no window for it (headless,
    /// screenshots). Installing twice is harmless.
    static bool Install();
    /// Lets the overlay into screenshot runs (set before the app starts); off by default.
    static void SetShownInScreenshots(bool value) { shownInScreenshots = value; }

    /// Adds a window drawn each frame with ImGui calls; returns an id for RemovePanel.
    int AddPanel(std::string title, std::function<void()> draw);
    void RemovePanel(int id);
    void SetVisible(bool v) { visible = v; }
    bool IsVisible() const { return visible; }
    /// The console's lines (newest last).
    const std::deque<std::string>& ConsoleLines() const { return lines; }

private:
    bool Initialise();
    struct Panel {
        int id;
        std::string title;
        std::function<void()> draw;
    };
    void DrawConsole();
    std::vector<Panel> panels;
    std::deque<std::string> lines;
    int listener = 0;
    int nextPanel = 1;
    bool visible = true;
    bool started = false;
    bool primed = false;
    AppHost* app = nullptr;
    static inline bool shownInScreenshots = false;
};

} // namespace Engine
