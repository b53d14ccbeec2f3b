/*
 * Puts the day's quests on screen by reading the quest manager and its trackers, and sends claims
 * back through them. The popup builds one entry per tracker, and each entry keeps a pointer to a
 * tracker the manager owns, so the entries are rebuilt whenever the set changes. Events on the
 * EventBus drive the later updates: a claim re-sorts the popup, a new set refills it, and a
 * completion starts the battle banner. The badge looks at the manager's state again on these
 * events instead of keeping its own. Each subscription is dropped on hide, on destroy or by the
 * matching remove call, because the subscribers can go away before the bus does.
 */
#include "game/meta/DailyQuestsUI.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/meta/DailyQuests.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/RewardContentUI.h"

#include <algorithm>
#include <numeric>

ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::DailyQuestContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::DailyQuestsPopup);
ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::DailyQuestsButton);
ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::DailyQuestsAlertIndicator);
ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::QuestController);

namespace Orvane::DailyQuests {

namespace {

/// The localized description with the target as {0}.
std::string QuestText(const DailyQuestConfig& quest) {
    return Engine::Localization::Format(Engine::Localization::Get(quest.description), quest.target);
}

/// Every graphic under `object` that would take the pointer.
void ReportRaycastTargets(Engine::GameObject& object, const char* field,
                          Engine::UI::ValidationReport& report) {
    std::vector<Engine::UI::Graphic*> graphics;
    object.GetComponentsInChildren(graphics, true);
    for (const Engine::UI::Graphic* g : graphics)
        if (g->RaycastTarget())
            report.Problem(field, Engine::UI::ObjectPath(g->GetGameObject()) +
                                      " is a raycast target over the field");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Order

std::vector<size_t> DailyQuestsDisplayOrder(std::span<const DailyQuestSortKey> keys) {
    // Sorts indices instead of the keys, so the caller can apply the result to a parallel list.
    // With keys {claimed, 1.0}, {ready, 1.0}, {0.4}, {0.4} the result is 1, 2, 3, 0: the ready
    // quest leads, the two equal ones keep their order and the claimed one goes last.
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const DailyQuestSortKey& x = keys[a];
        const DailyQuestSortKey& y = keys[b];
        // The claimed test has to come first: a claimed quest has a full ratio and would otherwise
        // climb above quests still being counted.
        if (x.claimed != y.claimed) return !x.claimed;
        if (x.ready != y.ready) return x.ready;
        return x.ratio > y.ratio;
    });
    return order;
}

DailyQuestSortKey SortKeyOf(const DailyQuestTracker& tracker) {
    int32_t current = 0, max = 0;
    tracker.GetProgress(current, max);
    // A target of 0 or less counts as full. This avoids a division by zero, whose NaN would break
    // the strict ordering the sort relies on.
    const float ratio = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 1.0f;
    return {tracker.IsClaimed(), tracker.IsReadyToClaim(), ratio};
}

// ---------------------------------------------------------------------------------------------
// Entry

void DailyQuestContentUI::SetQuest(const DailyQuestConfig& quest) {
    // The tracker is looked up by config and is nullptr when the quest is not in today's set. Text
    // and reward are still filled in then, but UpdateProgress returns early and a click on the
    // claim button does nothing.
    questTracker = Global::DailyQuestsManager().GetDailyQuestTracker(quest);
    SetReward(quest.reward);
    if (Engine::UI::Label* label = descriptionText.Get()) label->SetText(QuestText(quest));
    if (UI::ButtonUI* b = claimButton.Get()) {
        // Unsubscribing first keeps a single handler when SetQuest is called again on the same
        // entry; two handlers would run the claim code twice for one click.
        b->Clicked.Unsubscribe(this, &DailyQuestContentUI::OnClaimButtonClicked);
        b->Clicked.Subscribe(this, &DailyQuestContentUI::OnClaimButtonClicked);
    }
    UpdateProgress();
}

void DailyQuestContentUI::SetReward(const Rewards::Reward& reward) {
    Engine::UI::RectTransform* root = rewardRoot.Get();
    if (!root) return;
    // The old card is removed before the new one is spawned, so filling the entry again does not
    // stack reward cards.
    Extensions::RemoveAllChildsImmediate(root->GetTransform());
    Rewards::RewardContentUI::Spawn(reward, &root->GetTransform());
}

void DailyQuestContentUI::SetActiveClaimButton(bool state) {
    // Switches the holder and not the button itself. UpdateProgress turns the button on and off by
    // claimed state, so hiding only the button here would be undone by the next refresh.
    if (Engine::GameObject* pivot = claimButtonPivot.Get()) pivot->SetActive(state);
}

// Reads the state from the tracker each time and keeps no copy, so it can be called after any
// change. Both looks set the same objects, on or off, which lets an entry move between them
// without leftovers.
void DailyQuestContentUI::UpdateProgress() {
    if (!questTracker) return;
    const bool claimed = questTracker->IsClaimed();
    UI::ButtonUI* button = claimButton.Get();
    if (button) button->GetGameObject().SetActive(!claimed);
    if (Engine::UI::Label* label = progressText.Get()) label->GetGameObject().SetActive(!claimed);
    if (Engine::GameObject* done = completedStateObject.Get()) done->SetActive(claimed);
    Engine::UI::Slider* bar = progressBar.Get();
    if (claimed) {
        // A claimed quest shows a full bar whatever its saved progress is. The count and the
        // button are already hidden, so nothing below this point is needed.
        if (bar) bar->SetValueWithoutNotify(1.0f);
        return;
    }
    if (button) button->SetInteractable(questTracker->IsReadyToClaim());
    int32_t current = 0, max = 0;
    questTracker->GetProgress(current, max);
    // Progress 2 of 5 gives 0.4. The clamp keeps the bar within 0 to 1 even if the saved progress
    // does not fit the target, for example 7 of 5.
    if (bar)
        bar->SetValueWithoutNotify(
            std::clamp(max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 1.0f, 0.0f, 1.0f));
    if (Engine::UI::Label* label = progressText.Get())
        label->SetText(Engine::Localization::Format(progressTextFormat, current, max));
}

void DailyQuestContentUI::OnClaimButtonClicked() {
    if (!questTracker) return;
    // ClaimReward decides whether the claim is allowed. For a quest that is not ready the list is
    // empty, so no animation starts and the refresh below leaves the entry as it was.
    const std::vector<Rewards::Reward> rewards = questTracker->ClaimReward();
    if (UI::CurrencyAnimator* animator = Global::CurrencyAnimator()) {
        // The flight starts at the entry's own position. Only Soft and Hard currency rewards fly;
        // other kinds are granted without an animation here.
        const glm::vec3 at = GetTransform().Position();
        for (const Rewards::Reward& r : rewards)
            if (r.Type == Rewards::ERewardType::Currency &&
                (r.Currency == ECurrencyType::Soft || r.Currency == ECurrencyType::Hard))
                animator->Animate(r.Currency, {at.x, at.y}, true);
    }
    UpdateProgress();
}

void DailyQuestContentUI::OnDestroy() {
    if (UI::ButtonUI* b = claimButton.Get()) b->Clicked.UnsubscribeAll(this);
}

void DailyQuestContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!descriptionText) report.Problem("descriptionText", "not set");
    if (!rewardRoot) report.Problem("rewardRoot", "not set");
    if (!claimButton) report.Problem("claimButton", "not set");
    if (!claimButtonPivot) report.Problem("claimButtonPivot", "not set");
    if (!progressBar) report.Problem("progressBar", "not set");
    if (!progressText) report.Problem("progressText", "not set");
    if (!completedStateObject) report.Problem("completedStateObject", "not set");
}

// ---------------------------------------------------------------------------------------------
// Popup

void DailyQuestsPopup::Awake() {
    PopupBase::Awake();
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(false);
}

// The parameters are stored before the hint and the entries are set up, because IsHaveClaimButton
// reads them and answers false without them.
void DailyQuestsPopup::Show(std::shared_ptr<UI::ScreenParameters> p) {
    PopupBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    Global::DailyQuestsManager().SetNewQuestsViewed();
    if (Engine::GameObject* hint = lobbyHintObject.Get()) hint->SetActive(!IsHaveClaimButton());
    FillDailyQuests();
    // Sets the countdown right away, so the label does not wait for the first update to get its
    // text.
    RefreshTimer();
    // The flag keeps a second Show without a Hide between them from subscribing twice, which would
    // refill the list twice for each new set.
    if (!subscribed) {
        subscribed = true;
        EventBus::DailyQuestsRewardClaimed.Subscribe(this, &DailyQuestsPopup::OnDailyQuestsRewardClaimed);
        EventBus::DailyQuestsUpdated.Subscribe(this, &DailyQuestsPopup::OnDailyQuestsUpdated);
    }
}

void DailyQuestsPopup::OnScreenShown() {
    PopupBase::OnScreenShown();
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(true);
}

void DailyQuestsPopup::Hide() {
    PopupBase::Hide();
    Unsubscribe();
}

void DailyQuestsPopup::Unsubscribe() {
    // Both Hide and OnDestroy come here, so the call must do nothing the second time. OnDestroy
    // covers a popup that is destroyed without being hidden.
    if (!subscribed) return;
    subscribed = false;
    EventBus::DailyQuestsRewardClaimed.Unsubscribe(this, &DailyQuestsPopup::OnDailyQuestsRewardClaimed);
    EventBus::DailyQuestsUpdated.Unsubscribe(this, &DailyQuestsPopup::OnDailyQuestsUpdated);
}

void DailyQuestsPopup::OnEnable() {
    // The countdown runs only between OnEnable and OnDisable; the two calls must name the same
    // layer for the removal to match.
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

void DailyQuestsPopup::OnDisable() {
    UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
}

void DailyQuestsPopup::OnDestroy() {
    Unsubscribe();
}

void DailyQuestsPopup::UpdateObject(UpdateLayer, float) {
    RefreshTimer();
}

void DailyQuestsPopup::RefreshTimer() {
    if (Engine::UI::Label* label = timerText.Get())
        label->SetText(TimeManager::GetStringFromRemainingTime(Global::DailyQuestsManager().RemainingTime()));
}

void DailyQuestsPopup::FillDailyQuests() {
    for (const auto& entry : dailyQuestContents)
        if (DailyQuestContentUI* e = entry.Get()) {
            // Out of the layout now; the memory goes at the end of the frame.
            e->GetGameObject().SetActive(false);
            Engine::Destroy(&e->GetGameObject());
        }
    // The references are dropped at once although the objects live until the end of the frame, so
    // sorting below sees only the new entries.
    dailyQuestContents.clear();
    Engine::UI::ScrollRect* scroll = scrollView.Get();
    Engine::UI::RectTransform* content = scroll ? scroll->Content() : nullptr;
    // Without a content node or a template the popup stays empty; the old entries are already gone
    // by then.
    if (!content || !contentTemplate) return;
    for (DailyQuestTracker* tracker : Global::DailyQuestsManager().QuestTrackers()) {
        Engine::GameObject* object = Engine::Instantiate(contentTemplate, &content->GetTransform());
        DailyQuestContentUI* entry = object ? object->GetComponent<DailyQuestContentUI>() : nullptr;
        // Every entry comes from the same template, so a failure here would repeat for each quest.
        // The loop stops after one log line, and the object without the component is destroyed so
        // it does not stay in the list.
        if (!entry) {
            Engine::Log::Error("{}: the quest entry template has no DailyQuestContentUI",
                               contentTemplate->File());
            if (object) Engine::Destroy(object);
            break;
        }
        // SetQuest must come before the sort at the end, which skips entries that have no tracker.
        entry->SetQuest(tracker->Config());
        entry->SetActiveClaimButton(IsHaveClaimButton());
        dailyQuestContents.emplace_back(entry);
    }
    SortDailyQuests();
}

void DailyQuestsPopup::SortDailyQuests() {
    // dailyQuestContents stays in drawing order, so equal entries always keep that order.
    std::vector<DailyQuestContentUI*> entries;
    // Keys and entries are filled side by side, so an index from DailyQuestsDisplayOrder is valid
    // for both. An entry that is gone or has no tracker is left out of both.
    std::vector<DailyQuestSortKey> keys;
    for (const auto& ref : dailyQuestContents)
        if (DailyQuestContentUI* e = ref.Get(); e && e->QuestTracker()) {
            entries.push_back(e);
            keys.push_back(SortKeyOf(*e->QuestTracker()));
        }
    // Moving each entry to the end in display order leaves the siblings in exactly that order. For
    // the order 1, 2, 0 the last move is entry 0, which ends at the bottom. Children not moved
    // here stay above the sorted ones.
    for (size_t i : DailyQuestsDisplayOrder(keys))
        entries[i]->GetTransform().SetAsLastSibling();
}

void DailyQuestsPopup::OnDailyQuestsRewardClaimed(const DailyQuestConfig*) {
    // Only the order is updated here; the claimed entry refreshes its own look in
    // OnClaimButtonClicked.
    SortDailyQuests();
}

void DailyQuestsPopup::OnDailyQuestsUpdated() {
    // A re-sort would not be enough: the entries point at trackers of the previous set, so they
    // are replaced as a whole.
    FillDailyQuests();
}

void DailyQuestsPopup::OnRewardedVideoWatched() {
    Global::DailyQuestsManager().ResetQuestList();
}

// Walks the children and not dailyQuestContents, since only the sibling order is the display
// order. Entries replaced by a refill stay children until the end of the frame, so those being
// destroyed are skipped.
std::vector<DailyQuestContentUI*> DailyQuestsPopup::Entries() const {
    std::vector<DailyQuestContentUI*> list;
    const Engine::UI::ScrollRect* scroll = scrollView.Get();
    if (const Engine::UI::RectTransform* content = scroll ? scroll->Content() : nullptr)
        for (Engine::Transform* child : content->GetTransform().Children())
            if (auto* e = child->GetGameObject().GetComponent<DailyQuestContentUI>(); e && !e->IsDestroying())
                list.push_back(e);
    return list;
}

void DailyQuestsPopup::Validate(Engine::UI::ValidationReport& report) const {
    // lobbyHintObject is not reported because it is optional.
    PopupBase::Validate(report);
    if (!scrollView)
        report.Problem("scrollView", "not set");
    else if (!scrollView->Content())
        report.Problem("scrollView", "has no content");
    if (!timerText) report.Problem("timerText", "not set");
    if (!contentTemplate) report.Problem("contentTemplate", "not set");
}

// ---------------------------------------------------------------------------------------------
// Button

void DailyQuestsButton::Start() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &DailyQuestsButton::OnClicked);
}

void DailyQuestsButton::OnDestroy() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.UnsubscribeAll(this);
}

void DailyQuestsButton::OnClicked() {
    Global::DailyQuestsManager().ShowPopup(isHaveClaimButton);
}

void DailyQuestsButton::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set");
}

// ---------------------------------------------------------------------------------------------
// In-battle banner

void DailyQuestsAlertIndicator::AddListeners() {
    // The two quest events carry a config that UpdateState does not take, so lambdas drop it.
    EventBus::DailyQuestCompleted.Subscribe(this, [this](const DailyQuestConfig*) { UpdateState(); });
    EventBus::DailyQuestsRewardClaimed.Subscribe(this, [this](const DailyQuestConfig*) { UpdateState(); });
    EventBus::DailyQuestsUpdated.Subscribe(this, &DailyQuestsAlertIndicator::UpdateState);
    EventBus::DailyQuestsViewed.Subscribe(this, &DailyQuestsAlertIndicator::UpdateState);
}

void DailyQuestsAlertIndicator::RemoveListeners() {
    // A lambda cannot be named again for a matching Unsubscribe, so removal goes by owner. An
    // event added to AddListeners needs its line here too.
    EventBus::DailyQuestCompleted.UnsubscribeAll(this);
    EventBus::DailyQuestsRewardClaimed.UnsubscribeAll(this);
    EventBus::DailyQuestsUpdated.UnsubscribeAll(this);
    EventBus::DailyQuestsViewed.UnsubscribeAll(this);
}

bool DailyQuestsAlertIndicator::CheckConditions() {
    const DailyQuestsManager& quests = Global::DailyQuestsManager();
    // Either reason alone lights the badge, so opening the popup does not turn it off while a
    // completed quest is still unclaimed.
    return quests.HasNotViewedNewQuests() || quests.HasNotClaimedReward();
}

void QuestController::Awake() {
    // The banner starts hidden whatever state it was saved in, and stays so until the first
    // completion.
    if (Engine::GameObject* banner = questInfoObject.Get()) banner->SetActive(false);
}

void QuestController::Start() {
    EventBus::DailyQuestCompleted.Subscribe(this, &QuestController::OnDailyQuestCompleted);
}

void QuestController::OnDestroy() {
    EventBus::DailyQuestCompleted.Unsubscribe(this, &QuestController::OnDailyQuestCompleted);
    // The routine is stopped before the tween is killed, so it cannot start a pop-out on an object
    // that is going away.
    StopRoutine(showRoutine);
    scaleAnimation.Kill();
}

void QuestController::OnDailyQuestCompleted(const DailyQuestConfig* config) {
    if (!config) return;
    // Stops the previous show first; its wait would otherwise run out during the new one and pop
    // the banner out too early. A completion 1.2 s into a show therefore gives the new quest its
    // full time.
    StopRoutine(showRoutine);
    if (Engine::UI::Label* name = questNameText.Get()) name->SetText(QuestText(*config));
    // The format uses its single argument twice, so a target of 5 reads "5 / 5". The quest has
    // just reached its target, so the tracker is not needed.
    if (Engine::UI::Label* count = questTargetText.Get())
        count->SetText(Engine::Localization::Format(TargetTextFormat, config->target));
    showRoutine = StartRoutine(Show());
}

// The routine ends as soon as the pop-out has started, so IsShowing is already false while the
// banner shrinks. Stopping the routine does not stop that tween, which is why scaleAnimation is
// handled separately.
Engine::Routine QuestController::Show() {
    Engine::GameObject* banner = questInfoObject.Get();
    if (!banner) co_return;
    // Finished first: a pop-out cut short hides the banner and gives its scale back at its end, so the
    // banner is shown after that, at its own scale.
    if (scaleAnimation.IsActive()) scaleAnimation.Complete();
    banner->SetActive(true);
    scaleAnimation = Extensions::ScaleAppear(banner->GetTransform(), ScaleDuration, {}, Engine::Ease::OutBack)
                         .SetTarget(&banner->GetTransform());
    // The pop-in is not awaited, so its 0.5 s lie inside these 2 s: the banner stands at full size
    // for about 1.5 s and is gone after about 2.5 s in all.
    co_await Engine::Wait::Seconds(ShowDuration);
    // The banner is fetched again because it may have been destroyed during the wait, which would
    // leave the old pointer dangling.
    banner = questInfoObject.Get();
    if (!banner) co_return;
    Engine::Ref<Engine::GameObject> ref(banner);
    // The callback runs when the pop-out ends, after this routine has returned, so it holds a
    // reference it can check and not a raw pointer. Completing the tween early in the next show
    // also relies on it to hide the banner.
    scaleAnimation = Extensions::ScaleDisappear(banner->GetTransform(), ScaleDuration, true, [ref] {
                         if (Engine::GameObject* b = ref.Get()) b->SetActive(false);
                     }).SetTarget(&banner->GetTransform());
}

void QuestController::Validate(Engine::UI::ValidationReport& report) const {
    // The raycast check needs the object, so it runs only when the reference is set.
    if (!questInfoObject)
        report.Problem("questInfoObject", "not set");
    else
        ReportRaycastTargets(*questInfoObject, "questInfoObject", report);
    if (!questNameText) report.Problem("questNameText", "not set");
    if (!questTargetText) report.Problem("questTargetText", "not set");
}

} // namespace Orvane::DailyQuests
