#pragma once
// The bot's battle-pass chore: while a season runs and a reached stage still has its free reward, it
// opens the battle pass from the battle page's right panel (the battle tab first, when another is
// selected), taps the ready free cells one after another (the ladder scrolls to each in turn) and
// closes the popup; at most once per visit to the lobby, so a cell it cannot reach never holds it
// there. It buys no stage and leaves the premium row alone: gems go to the talents. It also answers a
// new season's announcement (got it), after which the battle pass opens by itself.
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class BattlePassChore : public LobbyChore {
public:
    /// Taps on one cell that still shows ready before the bot gives up on it and closes the popup.
    static constexpr int TapsPerCell = 3;

    std::string_view Name() const override { return "battle pass"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    bool Handles(const UI::ScreenBase& screen) const override;

private:
    bool opened = false;
    int lastCell = -1;
    int tapsOnCell = 0;
};

} // namespace Orvane::Debug
