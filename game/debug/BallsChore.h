#pragma once
// The bot's coin chore: on the balls page it merges and buys as SpendingRules says, through the
// pointer: a pair is merged by dragging one ball onto the other (or with merge-all once the board has
// it), a ball is bought with the buy button; it waits while merge-all runs. It opens the balls tab only
// when there is something to do, and stops for this visit when nothing is left, or when a step it took
// changed nothing three times running (logged: a drag that missed, a button that did not react).
#include "game/debug/LobbyChore.h"

#include <cstdint>

namespace Orvane::Debug {

class BallsChore : public LobbyChore {
public:
    std::string_view Name() const override { return "balls"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    glm::vec2 DragEnd() const override { return dragEnd; }

private:
    /// Whether the board changed since the last step (false three times: give up for this visit).
    bool Progressed();

    glm::vec2 dragEnd{0.0f};
    static constexpr uint64_t NoSignature = ~uint64_t{0};
    uint64_t lastSignature = NoSignature;
    int idleSteps = 0;
};

} // namespace Orvane::Debug
