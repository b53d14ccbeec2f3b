#pragma once
// A button that asks for a rewarded video. Its look follows the ads manager: `loadingStateObject` shows
// while no video is ready, `readyStateObject` while one is (updated on every readiness change). A click
// is the animated button's click (event, sound, haptic), then a request at `placement`; the button stays
// pressable in both looks, so a click while not ready still asks. When the video has been watched the
// look is updated and Rewarded is raised: the owner grants the reward in its handler. A button destroyed
// while its video plays gets nothing.
#include "game/ads/AdsManager.h"
#include "game/ui/ButtonUI.h"

namespace Orvane::UI {

class RewardedButton : public AnimatedButton {
    ENGINE_COMPONENT(RewardedButton)
public:
    static void Describe(Engine::Fields<RewardedButton>& f) {
        f.Base<AnimatedButton>()
            .Field("placement", &RewardedButton::placement)
            .Field("loadingStateObject", &RewardedButton::loadingStateObject)
            .Field("readyStateObject", &RewardedButton::readyStateObject);
    }

    /// The video was watched; grant the reward here.
    Event<> Rewarded;

    Servives::Ads::EAdPlacement Placement() const { return placement; }
    void SetPlacement(Servives::Ads::EAdPlacement value) { placement = value; }
    /// Shows the loading or the ready look by the ads manager's readiness.
    void UpdateButtonState();

    void OnClick() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRewardedVideoWatched();

    Servives::Ads::EAdPlacement placement = Servives::Ads::EAdPlacement::ad_rewarded_free_coins;
    Engine::Ref<Engine::GameObject> loadingStateObject;
    Engine::Ref<Engine::GameObject> readyStateObject;
};

} // namespace Orvane::UI
