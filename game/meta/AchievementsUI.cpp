/*
 * Shows the achievements in a popup with one entry for each configured achievement, opened by a
 * button, and drives an indicator for rewards waiting to be claimed. A press on an entry's claim
 * button goes to its tracker, which pays and raises AchievementsRewardClaimed; the popup sorts
 * again and the indicator checks again on that event, while the entry redraws itself after its
 * claim. Entries use trackers owned by the manager and read progress when they are set up and
 * after a claim, not on each progress event.
 */
#include "game/meta/AchievementsUI.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/meta/Achievements.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/RewardContentUI.h"

#include <algorithm>
#include <numeric>

ENGINE_REGISTER_COMPONENT(Orvane::Achievements::AchievementContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::Achievements::AchievementsPopup);
ENGINE_REGISTER_COMPONENT(Orvane::Achievements::AchievementsButton);
ENGINE_REGISTER_COMPONENT(Orvane::Achievements::AchievementsAlertIndicator);

namespace Orvane::Achievements {

// ---------------------------------------------------------------------------------------------
// Order

std::vector<size_t> AchievementsDisplayOrder(std::span<const AchievementSortKey> keys) {
    // Three stable sorts run from the least to the most important key, each keeping the earlier
    // order among equals. Take A at 0.9, B ready at 1.2, C completed at 1.0 and D at 0.9: the
    // first pass gives B, C, A, D, the ready pass leaves that as it is, and the completed pass
    // gives B, A, D, C. Changing the order of the passes changes which key wins.
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].ratio > keys[b].ratio; });
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].ready && !keys[b].ready; });
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return !keys[a].completed && keys[b].completed; });
    return order;
}

AchievementSortKey SortKeyOf(const AchievementTracker& tracker) {
    // The ratio is not capped at 1: 30 of 10 gives 3.0 and goes ahead of 12 of 10 at 1.2.
    int32_t current = 0, max = 0;
    tracker.GetProgress(current, max);
    // A completed ladder has no threshold left; it sorts as full (it goes last anyway).
    const float ratio = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 1.0f;
    return {ratio, tracker.IsReadyToClaim(), tracker.IsCompleted()};
}

// ---------------------------------------------------------------------------------------------
// Entry

void AchievementContentUI::SetAchievement(const AchievementConfig& config) {
    // Null while the manager has no tracker for this achievement. The reward card is still shown,
    // but UpdateProgress and the claim then do nothing.
    achievementTracker = Global::AchievementsManager().GetAchievementTracker(config);
    SetReward(config.reward);
    if (UI::ButtonUI* b = claimButton.Get()) {
        // Dropped first so that a second SetAchievement does not leave two subscriptions; one
        // press could then claim two thresholds.
        b->Clicked.Unsubscribe(this, &AchievementContentUI::OnClaimButtonClicked);
        b->Clicked.Subscribe(this, &AchievementContentUI::OnClaimButtonClicked);
    }
    UpdateProgress();
}

void AchievementContentUI::SetReward(int32_t gems) {
    Engine::UI::RectTransform* root = rewardRoot.Get();
    if (!root) return;
    // The root is emptied before the new card goes in, so a repeated call replaces the card
    // instead of adding another.
    Extensions::RemoveAllChildsImmediate(root->GetTransform());
    // This reward only describes the card. The gems are paid by the tracker in ClaimReward.
    Rewards::Reward reward;
    reward.Type = Rewards::ERewardType::Currency;
    reward.Currency = ECurrencyType::Hard;
    reward.Amount = gems;
    rewardContent = Rewards::RewardContentUI::Spawn(reward, &root->GetTransform());
}

void AchievementContentUI::UpdateProgress() {
    const AchievementTracker* tracker = achievementTracker;
    if (!tracker) return;
    int32_t current = 0, max = 0;
    tracker->GetProgress(current, max);
    // The lookup of the last target below needs a ladder that is not empty;
    // AchievementsParameters::Validate ensures it by leaving out achievements without targets.
    const bool completed = tracker->IsCompleted();
    // The text names the threshold being worked on; a completed ladder names its last one.
    const int32_t named = completed ? tracker->Config().targets.back() : max;
    if (Engine::UI::Label* label = descriptionText.Get())
        label->SetText(
            Engine::Localization::Format(Engine::Localization::Get(tracker->Config().description), named));
    UI::ButtonUI* button = claimButton.Get();
    if (button) button->GetGameObject().SetActive(!completed);
    if (Engine::UI::Label* label = progressText.Get()) label->GetGameObject().SetActive(!completed);
    if (Engine::GameObject* done = completedStateObject.Get()) done->SetActive(completed);
    Engine::UI::Slider* bar = progressBar.Get();
    // A completed ladder has a threshold of 0, so the bar is set full and the progress text,
    // hidden above, is left alone.
    if (completed) {
        if (bar) bar->SetValueWithoutNotify(1.0f);
        return;
    }
    if (button) button->SetInteractable(tracker->IsReadyToClaim());
    // Progress can pass the threshold: 130 of 50 gives 2.6, which is clamped to a full bar, while
    // the text below gets the uncapped 130.
    if (bar)
        bar->SetValueWithoutNotify(
            std::clamp(max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 1.0f, 0.0f, 1.0f));
    if (Engine::UI::Label* label = progressText.Get())
        label->SetText(Engine::Localization::Format(progressTextFormat, current, max));
}

void AchievementContentUI::OnClaimButtonClicked() {
    AchievementTracker* tracker = achievementTracker;
    if (!tracker || !tracker->IsReadyToClaim()) return;
    tracker->ClaimReward();
    // The balance was already changed by ClaimReward, so a missing animator costs only the effect.
    // It starts at the reward card or, without one, at the entry itself.
    if (UI::CurrencyAnimator* animator = Global::CurrencyAnimator()) {
        const Engine::Transform& from = rewardContent ? rewardContent->GetTransform() : GetTransform();
        const glm::vec3 at = from.Position();
        animator->Animate(ECurrencyType::Hard, {at.x, at.y}, true);
    }
    UpdateProgress();
}

void AchievementContentUI::OnDestroy() {
    // Keeps the button from calling an entry that is gone.
    if (UI::ButtonUI* b = claimButton.Get()) b->Clicked.UnsubscribeAll(this);
}

void AchievementContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!descriptionText) report.Problem("descriptionText", "not set");
    if (!rewardRoot) report.Problem("rewardRoot", "not set");
    if (!claimButton) report.Problem("claimButton", "not set");
    if (!progressBar) report.Problem("progressBar", "not set");
    if (!progressText) report.Problem("progressText", "not set");
    if (!completedStateObject) report.Problem("completedStateObject", "not set");
}

// ---------------------------------------------------------------------------------------------
// Popup

void AchievementsPopup::Awake() {
    PopupBase::Awake();
    // Scrolling stays off until OnScreenShown turns it on.
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(false);
}

void AchievementsPopup::Show(std::shared_ptr<UI::ScreenParameters> p) {
    PopupBase::Show(p);
    Engine::UI::ScrollRect* scroll = scrollView.Get();
    Engine::UI::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (content && contentTemplate)
        for (const AchievementConfig& config : Global::AchievementsParameters().Achievements()) {
            Engine::GameObject* object = Engine::Instantiate(contentTemplate, &content->GetTransform());
            AchievementContentUI* entry = object ? object->GetComponent<AchievementContentUI>() : nullptr;
            // The same template serves each achievement, so one failure ends the loop with a
            // single log entry. The object just created is destroyed, so no entry without content
            // stays in the list.
            if (!entry) {
                Engine::Log::Error("{}: the achievement entry template has no AchievementContentUI",
                                   contentTemplate->File());
                if (object) Engine::Destroy(object);
                break;
            }
            entry->SetAchievement(config);
            achievementContents.emplace_back(entry);
        }
    SortAchievements();
    // The flag allows one subscription at a time and lets Unsubscribe run from both Hide and
    // OnDestroy.
    if (!subscribed) {
        subscribed = true;
        EventBus::AchievementsRewardClaimed.Subscribe(this, &AchievementsPopup::OnAchievementsRewardClaimed);
    }
}

void AchievementsPopup::OnScreenShown() {
    PopupBase::OnScreenShown();
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(true);
}

void AchievementsPopup::Hide() {
    PopupBase::Hide();
    // Claims no longer reorder the list once hiding has begun. OnDestroy makes the same call for a
    // popup destroyed without Hide.
    Unsubscribe();
}

void AchievementsPopup::OnDestroy() {
    Unsubscribe();
}

void AchievementsPopup::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    EventBus::AchievementsRewardClaimed.Unsubscribe(this, &AchievementsPopup::OnAchievementsRewardClaimed);
}

void AchievementsPopup::SortAchievements() {
    // achievementContents stays in configuration order, the order equal entries keep.
    std::vector<AchievementContentUI*> entries;
    std::vector<AchievementSortKey> keys;
    // Entries that are gone or have no tracker are skipped. Both lists grow together, so an index
    // from AchievementsDisplayOrder fits either one.
    for (const auto& ref : achievementContents)
        if (AchievementContentUI* e = ref.Get(); e && e->Tracker()) {
            entries.push_back(e);
            keys.push_back(SortKeyOf(*e->Tracker()));
        }
    // Moving each entry to the end in display order leaves the siblings in that order: for 1, 2,
    // 0, entry 1 moves first and ends up ahead of the other two.
    for (size_t i : AchievementsDisplayOrder(keys))
        entries[i]->GetTransform().SetAsLastSibling();
}

void AchievementsPopup::OnAchievementsRewardClaimed(const AchievementConfig*) {
    // A claim changes the sort keys. At progress 60 with targets 50, 100, the ratio falls from 1.2
    // to 0.6 and the entry is no longer ready, so it can drop down the list.
    SortAchievements();
}

std::vector<AchievementContentUI*> AchievementsPopup::Entries() const {
    // Read from the hierarchy, so the result is in the order on screen, whereas
    // achievementContents keeps configuration order.
    std::vector<AchievementContentUI*> list;
    const Engine::UI::ScrollRect* scroll = scrollView.Get();
    if (const Engine::UI::RectTransform* content = scroll ? scroll->Content() : nullptr)
        for (Engine::Transform* child : content->GetTransform().Children())
            if (auto* e = child->GetGameObject().GetComponent<AchievementContentUI>();
                e && !e->IsDestroying())
                list.push_back(e);
    return list;
}

void AchievementsPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    // The content is checked as well because Show creates the entries under it; without it the
    // popup stays empty.
    if (!scrollView)
        report.Problem("scrollView", "not set");
    else if (!scrollView->Content())
        report.Problem("scrollView", "has no content");
    if (!contentTemplate) report.Problem("contentTemplate", "not set");
}

// ---------------------------------------------------------------------------------------------
// Button

void AchievementsButton::Start() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &AchievementsButton::OnClicked);
}

void AchievementsButton::OnDestroy() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.UnsubscribeAll(this);
}

void AchievementsButton::OnClicked() {
    Global::AchievementsManager().ShowPopup();
}

void AchievementsButton::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set");
}

void AchievementsAlertIndicator::AddListeners() {
    // Both events matter: progress can make a reward claimable, and a claim can take the last one
    // away.
    EventBus::AchievementsProgressChanged.Subscribe(this, &AchievementsAlertIndicator::UpdateState);
    // The lambda drops the config argument, which UpdateState has no use for. It cannot be named
    // again later, so RemoveListeners unsubscribes by owner.
    EventBus::AchievementsRewardClaimed.Subscribe(this, [this](const AchievementConfig*) { UpdateState(); });
}

void AchievementsAlertIndicator::RemoveListeners() {
    EventBus::AchievementsProgressChanged.UnsubscribeAll(this);
    EventBus::AchievementsRewardClaimed.UnsubscribeAll(this);
}

bool AchievementsAlertIndicator::CheckConditions() {
    // Stays true after a claim while progress still covers the next threshold or another
    // achievement is ready.
    return Global::AchievementsManager().HasNotClaimedRewards();
}

} // namespace Orvane::Achievements
