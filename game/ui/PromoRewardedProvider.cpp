/*
 * Serves rewarded-video requests with the promo screen. Show hands the screen a callback that
 * clears the showing flag and passes the result on, and that flag refuses a second Show in the
 * meantime. The flag lives in a shared state object, so the callback never needs the provider
 * itself.
 */
#include "game/ui/PromoRewardedProvider.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/ui/RewardedPromoScreen.h"
#include "game/ui/UIController.h"

namespace Orvane::UI {

PromoRewardedProvider::PromoRewardedProvider() : state(std::make_shared<State>()) {}

// Answers before it returns; nothing stays pending.
void PromoRewardedProvider::Load(std::function<void(bool loaded)> onLoaded) {
    const bool loaded = UIController::Instance() != nullptr &&
                        Engine::Resources::Load<Engine::Template>(
                            UIController::TemplatePath<RewardedPromoScreen>()) != nullptr;
    if (onLoaded) onLoaded(loaded);
}

bool PromoRewardedProvider::Show(Servives::Ads::EAdPlacement placement,
                                 std::function<void(bool completed)> onFinished) {
    UIController* ui = UIController::Instance();
    if (!ui || state->showing) return false;
    auto parameters = std::make_shared<RewardedPromoScreen::Parameters>();
    parameters->Placement = std::string(Servives::Ads::PlacementName(placement));
    // If the provider is gone, the lock fails and only the flag is skipped; the caller still gets
    // its result.
    std::weak_ptr<State> weak = state;
    parameters->Finished = [weak, onFinished = std::move(onFinished)](bool completed) {
        if (auto s = weak.lock()) s->showing = false;
        if (onFinished) onFinished(completed);
    };
    // Set before the screen opens: a result reported during ShowScreen then clears the flag,
    // instead of being overwritten by a late `true`.
    state->showing = true;
    RewardedPromoScreen* screen = ui->ShowScreen<RewardedPromoScreen>(parameters);
    // A promo already on screen would keep its own parameters: this one then never started.
    if (!screen || !screen->IsShowing(parameters.get())) {
        state->showing = false;
        return false;
    }
    return true;
}

} // namespace Orvane::UI
