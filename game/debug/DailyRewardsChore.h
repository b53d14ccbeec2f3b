#pragma once
// The bot's daily rewards chore: while a claim of the calendar waits (the dot on the battle page's
// daily rewards button), it opens the calendar with that button and presses the claim button for as
// long as claims wait, then closes the calendar. The calendar the lobby queue shows by itself is
// answered the same way. It stops for this visit when nothing waits, the system is closed, or a step
// changed nothing several times running (logged).
#include "game/debug/LobbyChore.h"

#include <cstdint>

namespace Orvane::Debug {

class DailyRewardsChore : public LobbyChore {
public:
    std::string_view Name() const override { return "daily rewards"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    bool Handles(const UI::ScreenBase& screen) const override;

private:
    ChoreStep AnswerPopup(glm::vec2& point);

    int steps = 0;
    int32_t claimsBefore = 0;
};

} // namespace Orvane::Debug
