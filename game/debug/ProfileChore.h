#pragma once
// The bot's look at its profile, once after each rank promotion (not on the first visit, which only
// notes the rank): on the pictures tab it waits for the player panel to finish counting, presses the
// avatar, chooses the newest unlocked picture it can reach in the grid (if any other than the current
// one), presses Apply and is done when the popup has gone. A popup that has taken more than
// MaxPopupSteps answers is closed with its cross instead, so the bot never stays in it.
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class ProfileChore : public LobbyChore {
public:
    /// Answers the bot gives the popup before it closes it instead.
    static constexpr int MaxPopupSteps = 6;

    std::string_view Name() const override { return "look at the profile"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    bool Handles(const UI::ScreenBase& screen) const override;

private:
    int lastRank = -1;
    bool thisVisit = false;
    bool opened = false;
    bool picked = false;
    int popupSteps = 0;
};

} // namespace Orvane::Debug
