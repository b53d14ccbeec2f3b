#pragma once
// One thing the bot does in the lobby on each visit, as a person would: buy balls, claim a quest,
// start the next level. Each chore is a small class in its own file under game/debug/, listed once in
// LobbyChores.cpp, whose order is the order the bot does them in.
//
// On every new lobby the bot calls Begin on each chore; then, while the lobby is the top-most screen,
// fully shown, its queue idle and the player has had a moment to look (AutoplayBot::FramesBeforeTap
// frames since the last tap), it asks the first chore not yet done for its Next step:
//   Tap    tap at `point` (the bot presses and releases there through the pointer, as a player would;
//          the point should be a button's TapPoint), then ask again later
//   Drag   press at `point`, move the finger over a few frames to DragEnd(), hold it still a moment and
//          release there (dragging a ball onto another, scrolling a list), then ask again later
//   Wait   nothing to do yet; ask again later
//   Done   finished for this visit; the next chore is asked
// A chore that opens a popup of its own says so in Handles: while such a screen is on top the bot
// asks the chore instead of answering the screen itself. Main thread only.
#include <glm/vec2.hpp>

#include <string_view>

namespace Orvane::UI {
class LobbyScreen;
class ScreenBase;
} // namespace Orvane::UI

namespace Orvane::Debug {

class AutoplayBot;

enum class ChoreStep { Tap, Drag, Wait, Done };

class LobbyChore {
public:
    virtual ~LobbyChore() = default;
    /// A short name for the log.
    virtual std::string_view Name() const = 0;
    /// A new lobby came up.
    virtual void Begin(UI::LobbyScreen& lobby) { (void)lobby; }
    /// The next step in `lobby`; for Tap, `point` is where (screen pixels).
    virtual ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) = 0;
    /// Where the finger lets go for a Drag step (screen pixels); asked right after Next returned Drag.
    virtual glm::vec2 DragEnd() const { return {0.0f, 0.0f}; }
    /// Whether this chore answers `screen` (a popup it opened) while it is on top of the lobby.
    virtual bool Handles(const UI::ScreenBase& screen) const {
        (void)screen;
        return false;
    }
};

} // namespace Orvane::Debug
