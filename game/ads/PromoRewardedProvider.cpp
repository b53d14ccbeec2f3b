/*
 * Serves rewarded-video requests with a promo screen opened through UIController. Load only checks
 * that a controller and the screen's template exist, and answers before it returns. Show opens the
 * screen with a callback that passes the result on. The showing flag sits in a shared State held
 * weakly by that callback, so a screen that finishes after the provider is gone just skips it.
 */
#include "game/ads/PromoRewardedProvider.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/ui/RewardedPromoScreen.h"
#include "game/ui/UIController.h"

namespace Orvane::Servives::Ads {

PromoRewardedProvider::PromoRewardedProvider() : state(std::make_shared<State>()) {}

void PromoRewardedProvider::Load(std::function<void(bool loaded)> onLoaded) {
    const bool loaded = UI::UIController::Instance() != nullptr &&
                        Engine::Resources::Load<Engine::Template>(
                            UI::UIController::TemplatePath<UI::RewardedPromoScreen>()) != nullptr;
    if (onLoaded) onLoaded(loaded);
}

bool PromoRewardedProvider::Show(EAdPlacement placement, std::function<void(bool completed)> onFinished) {
    UI::UIController* ui = UI::UIController::Instance();
    if (!ui || state->showing) return false;
    auto parameters = std::make_shared<UI::RewardedPromoScreen::Parameters>();
    parameters->Placement = std::string(PlacementName(placement));
    std::weak_ptr<State> weak = state;
    parameters->Finished = [weak, onFinished = std::move(onFinished)](bool completed) {
        // Cleared before onFinished, so a new Show made from that callback is not refused as
        // already showing.
        if (auto s = weak.lock()) s->showing = false;
        if (onFinished) onFinished(completed);
    };
    // Set before ShowScreen, so that a finish arriving while the screen opens is not overwritten.
    state->showing = true;
    UI::RewardedPromoScreen* screen = ui->ShowScreen<UI::RewardedPromoScreen>(parameters);
    // A promo already on screen would keep its own parameters: this one then never started.
    if (!screen || !screen->IsShowing(parameters.get())) {
        state->showing = false;
        return false;
    }
    return true;
}

} // namespace Orvane::Servives::Ads
