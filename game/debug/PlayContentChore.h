#pragma once
// The bot's picture-level chore: now and then (the first lobby visit once the pictures tab is open,
// then every PlayEvery-th visit) it opens the pictures tab, buys the first locked pack it can afford
// when every open pack is done, opens the first open pack that still has a level to win (else the
// first open pack, to replay), and starts the first level it can play that is not yet completed
// (else the first one). Starting it leaves the lobby; the lobby comes back on that pack's levels,
// and the next visit's last chore returns to the battle tab.
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class PlayContentChore : public LobbyChore {
public:
    /// A picture level on every this-many-th visit with the tab open.
    static constexpr int PlayEvery = 3;

    std::string_view Name() const override { return "play picture level"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;

private:
    int openVisits = 0;
    bool thisVisit = false;
};

} // namespace Orvane::Debug
