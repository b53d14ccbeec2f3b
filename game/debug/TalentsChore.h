#pragma once
// The bot's gem chore: on the talents page it buys the talent SpendingRules names, through the pointer:
// the list is scrolled by dragging until the talent is in view, the talent is tapped, and the purchase
// popup's buy button is pressed (the popup is closed instead when it offers no purchase). It opens the
// talents tab only when there is a talent to buy and the tab is open, and stops for this visit when
// nothing is left to buy or a step changed nothing several times running (logged).
#include "game/debug/LobbyChore.h"

namespace Orvane::Debug {

class TalentsChore : public LobbyChore {
public:
    std::string_view Name() const override { return "talents"; }
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    glm::vec2 DragEnd() const override { return dragEnd; }
    bool Handles(const UI::ScreenBase& screen) const override;

private:
    ChoreStep AnswerPopup(glm::vec2& point);

    glm::vec2 dragEnd{0.0f};
    int stepsWithoutPurchase = 0;
    size_t purchasedBefore = 0;
};

} // namespace Orvane::Debug
