#pragma once
// The bot's store chore: while the free coins or the free gems are ready (the dot on the store tab), it
// opens the store tab, presses the ready reward's video button and lets the video play to its end (the
// store pays when it has been watched), the coins first, and goes back to the battle tab. It stops for this
// visit when nothing is ready, the tab is locked, or a step changed nothing several times running (logged).
// The coin packs are left alone: the gems go to the talents.
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class StoreChore : public LobbyChore {
public:
    std::string_view Name() const override { return "store"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    bool Handles(const UI::ScreenBase& screen) const override;

private:
    int steps = 0;
    int ready = 0;
};

} // namespace Orvane::Debug
