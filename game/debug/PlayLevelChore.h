#pragma once
// The bot's last lobby chore: back to the battle tab (when another tab is selected) and a press on the
// start button. Once the bot has played the levels it was asked to (AutoplayBot::SetLevelsToPlay) it
// stops the game here instead, in the lobby, after everything the lobby queued has been shown.
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class PlayLevelChore : public LobbyChore {
public:
    std::string_view Name() const override { return "play level"; }
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
};

} // namespace Orvane::Debug
