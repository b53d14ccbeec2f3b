/*
 * Draws the calendar of day cards and lets the player claim waiting rewards. Show fills each card
 * by its position in the list, then chooses between the claim button and the countdown; all of
 * these ask DailyRewardsManager for their state instead of counting claims themselves. A tap on
 * the button passes the claim to the manager, and the two daily reward events, heard while the
 * popup is enabled, fill the cards again. DailyRewardsScreens opens this popup and the rewards
 * screen through the UI controller.
 */
#include "game/meta/ui/DailyRewardsPopup.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/ui/RewardsScreen.h"
#include "game/meta/DailyRewardsParameters.h"
#include "game/ui/RewardContentUI.h"
#include "game/ui/UIController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::UI::DailyRewardsDayContainer);
ENGINE_REGISTER_COMPONENT(Orvane::UI::DailyRewardsPopup);

namespace Orvane::UI {

using DailyRewards::EDayState;

// --- one day ------------------------------------------------------------------------------------

void DailyRewardsDayContainer::Init(int index) {
    // Init runs again on each calendar event, so the cards of the previous call have to go before
    // new ones are spawned, or they would pile up.
    for (const Engine::Ref<Rewards::RewardContentUI>& card : rewardContentUIList)
        if (Rewards::RewardContentUI* c = card.Get()) {
            // Out of the layout at once; the memory goes at the end of the frame.
            c->GetGameObject().SetActive(false);
            Engine::Destroy(&c->GetGameObject());
        }
    // Cleared so that FitRewards measures only the new cards and not those waiting to be
    // destroyed.
    rewardContentUIList.clear();
    dayIndex = index;
    // The index counts from 0 and the title from 1, so index 0 is shown as day 1.
    if (Engine::UI::Label* t = titleText.Get())
        t->SetText(Engine::Localization::Format(Engine::Localization::Get(DayNLocalizationKey), index + 1));
    if (Engine::UI::RectTransform* parent = rewardContainer.Get())
        for (const Rewards::Reward& reward : Global::DailyRewardsParameters().RewardsOfDay(index))
            if (Rewards::RewardContentUI* card =
                    Rewards::RewardContentUI::Spawn(reward, &parent->GetTransform()))
                rewardContentUIList.emplace_back(card);
    FitRewards();
    UpdateState();
}

// Gives the whole row one scale: the smallest of maxRewardScale, area width / row width and area
// height / tallest card. Two 100 x 120 cards with spacing 20 make a row 220 wide; in a 165 x 108
// area the limits are 0.75 and 0.9, so with a maxRewardScale of 1 the cards get 0.75.
void DailyRewardsDayContainer::FitRewards() {
    Engine::UI::RectTransform* parent = rewardContainer.Get();
    if (!parent || rewardContentUIList.empty()) return;
    const glm::vec2 area = parent->Size();
    float spacing = 0.0f;
    if (const auto* group = parent->GetGameObject().GetComponent<Engine::UI::HorizontalLayoutGroup>())
        spacing = group->Spacing();
    float width = 0.0f, height = 0.0f;
    for (const Engine::Ref<Rewards::RewardContentUI>& card : rewardContentUIList) {
        const glm::vec2 size = Engine::UI::RectTransform::Of(card->GetGameObject()).Size();
        width += size.x;
        height = std::max(height, size.y);
    }
    // There is one gap fewer than there are cards; the early return on an empty list keeps this
    // unsigned subtraction from wrapping.
    width += spacing * static_cast<float>(rewardContentUIList.size() - 1);
    float scale = maxRewardScale;
    // A row that measures zero in one direction sets no limit there, which also avoids dividing by
    // zero.
    if (width > 0.0f) scale = std::min(scale, area.x / width);
    if (height > 0.0f) scale = std::min(scale, area.y / height);
    // An area without a size would give a scale of 0; the floor keeps the cards from vanishing,
    // even if they then exceed the area.
    scale = std::max(scale, 0.05f);
    for (const Engine::Ref<Rewards::RewardContentUI>& card : rewardContentUIList)
        card->GetTransform().SetLocalScale(glm::vec3(scale));
}

void DailyRewardsDayContainer::UpdateState() {
    shownState = Global::DailyRewardsManager().DayState(dayIndex);
    if (Engine::GameObject* o = receivedState.Get()) o->SetActive(shownState == EDayState::Received);
    if (Engine::GameObject* o = readyToReceiveState.Get())
        o->SetActive(shownState == EDayState::ReadyToReceive);
    if (Engine::GameObject* o = blockedState.Get()) o->SetActive(shownState == EDayState::Blocked);
}

void DailyRewardsDayContainer::Validate(Engine::UI::ValidationReport& report) const {
    if (!titleText) report.Problem("titleText", "not set");
    if (!rewardContainer) report.Problem("rewardContainer", "not set");
    if (!receivedState) report.Problem("receivedState", "not set");
    if (!readyToReceiveState) report.Problem("readyToReceiveState", "not set");
    if (!blockedState) report.Problem("blockedState", "not set");
    // The negated comparison also reports NaN, which a test for maxRewardScale <= 0 would let
    // pass.
    if (!(maxRewardScale > 0.0f)) report.Problem("maxRewardScale", "not a positive scale");
}

// --- the popup ----------------------------------------------------------------------------------

void DailyRewardsPopup::Show(std::shared_ptr<ScreenParameters> parameters) {
    PopupBase::Show(std::move(parameters));
    if (ButtonUI* b = claimButton.Get()) b->Clicked.Subscribe(this, &DailyRewardsPopup::OnClaimButtonClicked);
    InitDayContainers();
    SetState();
}

void DailyRewardsPopup::OnEnable() {
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
    EventBus::DailyRewardReceived.Subscribe(this, &DailyRewardsPopup::OnDailyRewardReceived);
    EventBus::DailyRewardUpdated.Subscribe(this, &DailyRewardsPopup::OnDailyRewardUpdated);
    // Redraws at once, so the text from the last time the popup was enabled does not stay until
    // the first update.
    ShowTimer();
}

void DailyRewardsPopup::OnDisable() {
    UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
    EventBus::DailyRewardReceived.Unsubscribe(this, &DailyRewardsPopup::OnDailyRewardReceived);
    EventBus::DailyRewardUpdated.Unsubscribe(this, &DailyRewardsPopup::OnDailyRewardUpdated);
}

void DailyRewardsPopup::InitDayContainers() {
    for (size_t i = 0; i < dailyRewardsDayContainers.size(); ++i)
        if (DailyRewardsDayContainer* day = dailyRewardsDayContainers[i].Get())
            day->Init(static_cast<int>(i));
}

void DailyRewardsPopup::SetState() {
    // The button and the timer group follow one answer, read once, so they are not switched on
    // together.
    const bool claim = Global::DailyRewardsManager().HasNotClaimedDailyReward();
    if (ButtonUI* b = claimButton.Get()) b->GetGameObject().SetActive(claim);
    if (Engine::GameObject* g = timerGroup.Get()) g->SetActive(!claim);
    ShowTimer();
}

void DailyRewardsPopup::ShowTimer() {
    if (Engine::UI::Label* t = timerText.Get())
        t->SetText(TimeManager::GetStringFromRemainingTime(Global::DailyRewardsManager().RemainingTime()));
}

void DailyRewardsPopup::UpdateObject(UpdateLayer, float) {
    ShowTimer();
}

void DailyRewardsPopup::OnClaimButtonClicked() {
    // A second tap in the same frame, or one after the last waiting claim, must not pay a day unearned.
    if (!Global::DailyRewardsManager().HasNotClaimedDailyReward()) {
        SetState();
        return;
    }
    Global::DailyRewardsManager().ClaimDailyReward();
    // The manager is asked again because more claims may wait: with two waiting, the first leaves
    // the button up and the second brings the timer.
    SetState();
}

// Only the cards are refreshed here; OnClaimButtonClicked sets the button and the timer itself
// once the claim returns.
void DailyRewardsPopup::OnDailyRewardReceived(int) {
    InitDayContainers();
}

void DailyRewardsPopup::OnDailyRewardUpdated() {
    InitDayContainers();
    SetState();
}

void DailyRewardsPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    // Init takes the position in this list as the calendar day, so a list of another length leaves
    // days without a card or asks for days past the week.
    if (dailyRewardsDayContainers.size() != DailyRewards::DailyRewardsManager::DaysInWeek)
        report.Problem("dailyRewardsDayContainers",
                       std::to_string(dailyRewardsDayContainers.size()) + " day cards for a week of 7");
    for (size_t i = 0; i < dailyRewardsDayContainers.size(); ++i)
        if (!dailyRewardsDayContainers[i])
            report.Problem("dailyRewardsDayContainers/" + std::to_string(i), "not set");
    if (!claimButton) report.Problem("claimButton", "not set");
    if (!timerGroup) report.Problem("timerGroup", "not set");
    if (!timerText) report.Problem("timerText", "not set");
}

// --- the manager's screens ----------------------------------------------------------------------

void DailyRewardsScreens::ShowPopup() {
    // Without a UI controller the request is dropped.
    if (UIController* ui = Global::UIController()) ui->ShowScreen<DailyRewardsPopup>();
}

void DailyRewardsScreens::ShowRewards(std::span<const Rewards::Reward> rewards) {
    UIController* ui = Global::UIController();
    if (!ui) return;
    auto parameters = std::make_shared<RewardsScreen::Parameters>();
    // The span only views the caller's rewards, so they are copied into parameters that the screen
    // can share.
    parameters->Rewards.assign(rewards.begin(), rewards.end());
    ui->ShowScreen<RewardsScreen>(parameters);
}

} // namespace Orvane::UI
