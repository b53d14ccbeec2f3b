#pragma once
// The game's own rewarded "video": a few seconds of full-screen promotion of the game's features
// (RewardedPromoScreen, template "Screens/RewardedPromoScreen") with a countdown. Watched to the end it
// reports completed; closed early (its close button) or destroyed with the other screens it reports not
// completed. A video is "loaded" when the screen manager exists and the template is there.
#include "game/ads/AdsManager.h"

#include <memory>

namespace Orvane::UI {

class PromoRewardedProvider : public Servives::Ads::IRewardedVideoProvider {
public:
    PromoRewardedProvider();

    void Load(std::function<void(bool loaded)> onLoaded) override;
    bool Show(Servives::Ads::EAdPlacement placement, std::function<void(bool completed)> onFinished) override;
    bool IsShowing() const override { return state->showing; }

private:
    struct State {
        bool showing = false;
    };
    // Shared with the screen's callback, which may outlive the provider.
    std::shared_ptr<State> state;
};

} // namespace Orvane::UI
