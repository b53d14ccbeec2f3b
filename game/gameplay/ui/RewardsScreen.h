#pragma once
// A plain list of rewards with an apply button (template "Screens/RewardsScreen"): the daily rewards
// show what the player gets with it. It grants nothing; its caller grants the rewards. One card per
// reward (RewardContentUI::Spawn) under rewardContainer, in order; apply hides the screen.
//     auto p = std::make_shared<RewardsScreen::Parameters>();
//     p->Rewards = rewards;
//     Global::UIController()->ShowScreen<RewardsScreen>(p);
// Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundConfig.h"
#include "game/progress/Reward.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <vector>

namespace Orvane::Rewards {
class RewardContentUI;
}

namespace Orvane::UI {

class RewardsScreen : public ScreenBase {
    ENGINE_COMPONENT(RewardsScreen)
public:
    struct Parameters : ScreenParameters {
        std::vector<Rewards::Reward> Rewards;
    };

    static void Describe(Engine::Fields<RewardsScreen>& f) {
        f.Field("applyButton", &RewardsScreen::applyButton)
            .Field("rewardContainer", &RewardsScreen::rewardContainer)
            .Field("showSound", &RewardsScreen::showSound);
    }

    ButtonUI* ApplyButton() const { return applyButton.Get(); }
    /// The cards shown, in order.
    std::vector<Rewards::RewardContentUI*> Cards() const;

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnApply();

    Engine::Ref<ButtonUI> applyButton;
    Engine::Ref<Engine::UI::RectTransform> rewardContainer;
    Audio::SoundID showSound;
    std::shared_ptr<Parameters> parameters;
};

} // namespace Orvane::UI
