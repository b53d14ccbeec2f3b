#pragma once
// The bot reads the pictures page's hint once per run, as a newcomer would: on the first visit with
// the pictures tab open it goes to the tab and, when the pack list is shown, presses the question mark;
// the hint is then answered like any popup (closed), and the chore is done for the rest of the run.
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class ContentHintChore : public LobbyChore {
public:
    std::string_view Name() const override { return "read the pictures hint"; }
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;

private:
    bool read = false;
};

} // namespace Orvane::Debug
