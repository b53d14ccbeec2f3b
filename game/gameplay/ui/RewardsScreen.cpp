/*
 * Fills the screen with a card for each reward passed in and lets the apply button close it. No
 * list of cards is kept: Cards() reads them back from the container's children, so the hierarchy
 * is the one record of what is shown.
 */
#include "game/gameplay/ui/RewardsScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/RewardContentUI.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::RewardsScreen);

namespace Orvane::UI {

void RewardsScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    // A null result still opens the screen, with a working apply button but no cards.
    parameters = TakeParameters<Parameters>(p);
    if (ButtonUI* b = applyButton.Get()) b->Clicked.Subscribe(this, &RewardsScreen::OnApply);
    if (parameters)
        if (Engine::UI::RectTransform* container = rewardContainer.Get())
            for (const Rewards::Reward& reward : parameters->Rewards)
                Rewards::RewardContentUI::Spawn(reward, &container->GetTransform());
    showSound.Play();
}

void RewardsScreen::OnApply() {
    // A press while the screen is already hiding is dropped, so the hide is not started twice.
    if (!IsHiding()) Hide();
}

std::vector<Rewards::RewardContentUI*> RewardsScreen::Cards() const {
    std::vector<Rewards::RewardContentUI*> cards;
    // A card marked for destruction can still be a child of the container, so it is skipped.
    if (const Engine::UI::RectTransform* container = rewardContainer.Get())
        for (Engine::Transform* child : container->GetTransform().Children())
            if (auto* c = child->GetGameObject().GetComponent<Rewards::RewardContentUI>();
                c && !child->GetGameObject().IsDestroying())
                cards.push_back(c);
    return cards;
}

void RewardsScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!applyButton) report.Problem("applyButton", "not set");
    if (!rewardContainer) report.Problem("rewardContainer", "not set");
}

} // namespace Orvane::UI
