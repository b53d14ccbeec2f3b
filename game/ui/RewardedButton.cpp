/*
 * Ties a button to the ads manager: readiness changes switch its look, and a click requests a
 * video whose completion raises Rewarded. The subscription lasts from Awake to OnDestroy.
 */
#include "game/ui/RewardedButton.h"

#include "engine/scene/GameObject.h"
#include "game/core/Global.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::RewardedButton);

namespace Orvane::UI {

void RewardedButton::Awake() {
    AnimatedButton::Awake();
    // Sets the first look directly, since the event only tells of later changes.
    UpdateButtonState();
    Global::AdsManager().OnRewardedReadyStateChanged.Subscribe(this, &RewardedButton::UpdateButtonState);
}

void RewardedButton::OnDestroy() {
    // The manager may already be gone at shutdown, and then there is nothing to unsubscribe from.
    if (Singleton<Servives::Ads::AdsManager>::Exists())
        Global::AdsManager().OnRewardedReadyStateChanged.UnsubscribeAll(this);
}

void RewardedButton::UpdateButtonState() {
    const bool ready = Global::AdsManager().IsRewardedVideoReady();
    if (Engine::GameObject* o = loadingStateObject.Get()) o->SetActive(!ready);
    if (Engine::GameObject* o = readyStateObject.Get()) o->SetActive(ready);
}

void RewardedButton::OnClick() {
    AnimatedButton::OnClick();
    // The callback can arrive after the button was destroyed; the Ref then gives null, where a
    // captured `this` would dangle.
    Engine::Ref<RewardedButton> self(this);
    Global::AdsManager().ShowRewarded(
        [self] {
            if (RewardedButton* b = self.Get()) b->OnRewardedVideoWatched();
        },
        placement);
}

void RewardedButton::OnRewardedVideoWatched() {
    UpdateButtonState();
    Rewarded.Raise();
}

} // namespace Orvane::UI
