#pragma once
// The daily rewards calendar popup (template "Screens/DailyRewardsPopup") and its seven day cards.
//
// DailyRewardsPopup is shown without parameters (the lobby's button, the lobby queue). Showing it fills
// every day card with its index and sets the state: the claim button while a claim is waiting, else the
// timer group, whose label counts down to the next local midnight of the game clock (hh:mm:ss, redrawn
// every frame while the popup is enabled). A claim pays the next day (DailyRewardsManager) and the
// state is set again, so the button stays for as long as claims wait. The cards are filled again on
// DailyRewardReceived, and the cards and the state on DailyRewardUpdated (a day counted while the popup
// is up).
//
// DailyRewardsDayContainer is one day: the title "Day N" (localized "day_n"), one reward card per
// reward of that day (RewardContentUI::Spawn, sized to fit the card's reward area, never above
// maxRewardScale) and exactly one of its received, ready and blocked looks, by the calendar rule
// (DailyRewardsCalendar).
//
// DailyRewardsScreens shows the popup and the rewards screen for the manager (start-up hands it over).
// Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "game/core/UpdateSystem.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <vector>

namespace Orvane::Rewards {
class RewardContentUI;
}

namespace Orvane::UI {

class DailyRewardsDayContainer : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(DailyRewardsDayContainer)
public:
    static constexpr const char* DayNLocalizationKey = "day_n";

    static void Describe(Engine::Fields<DailyRewardsDayContainer>& f) {
        f.Field("titleText", &DailyRewardsDayContainer::titleText)
            .Field("rewardContainer", &DailyRewardsDayContainer::rewardContainer)
            .Field("receivedState", &DailyRewardsDayContainer::receivedState)
            .Field("readyToReceiveState", &DailyRewardsDayContainer::readyToReceiveState)
            .Field("blockedState", &DailyRewardsDayContainer::blockedState)
            .Field("maxRewardScale", &DailyRewardsDayContainer::maxRewardScale);
    }

    /// Shows calendar day `index` (0 to 6): title, reward cards, state.
    void Init(int index);
    /// Shows the state the calendar gives this day now.
    void UpdateState();

    int DayIndex() const { return dayIndex; }
    Engine::UI::Label* TitleText() const { return titleText.Get(); }
    /// The reward cards made by the last Init.
    const std::vector<Engine::Ref<Rewards::RewardContentUI>>& RewardContents() const {
        return rewardContentUIList;
    }
    /// The look shown now.
    DailyRewards::EDayState ShownState() const { return shownState; }

    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void FitRewards();

    int dayIndex = 0;
    Engine::Ref<Engine::UI::Label> titleText;
    Engine::Ref<Engine::UI::RectTransform> rewardContainer;
    std::vector<Engine::Ref<Rewards::RewardContentUI>> rewardContentUIList;
    Engine::Ref<Engine::GameObject> receivedState;
    Engine::Ref<Engine::GameObject> readyToReceiveState;
    Engine::Ref<Engine::GameObject> blockedState;
    float maxRewardScale = 1.0f;
    DailyRewards::EDayState shownState = DailyRewards::EDayState::Blocked;
};

class DailyRewardsPopup : public PopupBase, public IUpdatable {
    ENGINE_COMPONENT(DailyRewardsPopup)
public:
    static void Describe(Engine::Fields<DailyRewardsPopup>& f) {
        f.Base<PopupBase>()
            .Field("dailyRewardsDayContainers", &DailyRewardsPopup::dailyRewardsDayContainers)
            .Field("claimButton", &DailyRewardsPopup::claimButton)
            .Field("timerGroup", &DailyRewardsPopup::timerGroup)
            .Field("timerText", &DailyRewardsPopup::timerText);
    }

    const std::vector<Engine::Ref<DailyRewardsDayContainer>>& DayContainers() const {
        return dailyRewardsDayContainers;
    }
    ButtonUI* ClaimButton() const { return claimButton.Get(); }
    Engine::GameObject* TimerGroup() const { return timerGroup.Get(); }
    Engine::UI::Label* TimerText() const { return timerText.Get(); }
    /// The claim button while a claim waits, else the timer group.
    void SetState();

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateObject(UpdateLayer layer, float deltaTime) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void InitDayContainers();
    void OnClaimButtonClicked();
    void OnDailyRewardReceived(int index);
    void OnDailyRewardUpdated();
    void ShowTimer();

    std::vector<Engine::Ref<DailyRewardsDayContainer>> dailyRewardsDayContainers;
    Engine::Ref<ButtonUI> claimButton;
    Engine::Ref<Engine::GameObject> timerGroup;
    Engine::Ref<Engine::UI::Label> timerText;
};

/// The manager's screens: this popup and the rewards screen.
class DailyRewardsScreens : public DailyRewards::IDailyRewardsScreens {
public:
    void ShowPopup() override;
    void ShowRewards(std::span<const Rewards::Reward> rewards) override;
};

} // namespace Orvane::UI
