#pragma once
// What the player sees of the daily quests.
//
// DailyQuestsPopup (template "Screens/DailyQuestsPopup"): today's quests in a scroll list, one entry
// each made from `contentTemplate`, and a countdown to the next set (hh:mm:ss, refreshed every frame).
// Show marks today's set as seen (DailyQuestsManager::SetNewQuestsViewed) and fills the list; while it
// is up a claim re-sorts the list and a new day's set (DailyQuestsUpdated) refills it at once, without
// marking the new set as seen. Parameters.IsHaveClaimButton decides whether the entries show their
// claim buttons: the lobby opens it with them, the pause screen without (rewards are claimed in the
// lobby). The scroll view takes no drags until the popup has finished appearing. Entries do not follow
// progress while the popup is up; the next fill shows it.
//
// Order of the entries (DailyQuestsDisplayOrder, the rule without a screen): not claimed before
// claimed, then ready to claim first, then the higher progress / target, then drawing order.
//
// DailyQuestContentUI: the quest text (the description key, {0} = target), the reward card (the
// template the reward table names for the reward's kind), a bar and "progress / target", the claim
// button (interactable only when the quest is ready) and, once claimed, the completed look. A claim
// grants the reward, flies coins or gems from the entry to their counter and turns the entry into its
// completed look.
//
// DailyQuestsButton: opens the popup on click with its designer-set isHaveClaimButton.
//
// DailyQuestsAlertIndicator (the badge on the lobby's quests button): on while today's set has not been
// opened in the popup, else while some quest waits for its claim. It checks again on
// DailyQuestCompleted, DailyQuestsRewardClaimed, DailyQuestsUpdated and DailyQuestsViewed, so a new
// day's set lights it at once even while the popup shows the new quests.
//
// QuestController (on the gameplay screen): on DailyQuestCompleted shows a banner with the quest text
// and "target / target": a pop-in over 0.5 s (OutBack), 2 s of game time, a pop-out over 0.5 s
// (InBack) that leaves the banner's own scale, then the banner is hidden. Another completion during
// the show restarts it with the new quest. The banner lies over the field, so none of its graphics may
// take the pointer (Validate reports one that does). Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Validation.h"
#include "engine/ui/Widgets.h"
#include "game/core/UpdateSystem.h"
#include "game/progress/Reward.h"
#include "game/ui/AlertIndicatorBase.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Orvane::DailyQuests {

struct DailyQuestConfig;
class DailyQuestTracker;

/// What the popup order looks at for one entry.
struct DailyQuestSortKey {
    bool claimed = false;
    bool ready = false;
    /// progress / target.
    float ratio = 0.0f;
};
/// Indices of `keys` in display order (stable: equal entries keep their order).
std::vector<size_t> DailyQuestsDisplayOrder(std::span<const DailyQuestSortKey> keys);
/// The sort key of a quest of today.
DailyQuestSortKey SortKeyOf(const DailyQuestTracker& tracker);

class DailyQuestContentUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(DailyQuestContentUI)
public:
    static void Describe(Engine::Fields<DailyQuestContentUI>& f) {
        f.Field("descriptionText", &DailyQuestContentUI::descriptionText)
            .Field("rewardRoot", &DailyQuestContentUI::rewardRoot)
            .Field("claimButton", &DailyQuestContentUI::claimButton)
            .Field("claimButtonPivot", &DailyQuestContentUI::claimButtonPivot)
            .Field("progressBar", &DailyQuestContentUI::progressBar)
            .Field("progressText", &DailyQuestContentUI::progressText)
            .Field("progressTextFormat", &DailyQuestContentUI::progressTextFormat)
            .Field("completedStateObject", &DailyQuestContentUI::completedStateObject);
    }

    /// The entry's quest of today (nullptr before SetQuest, or when the quest is not today's).
    DailyQuestTracker* QuestTracker() const { return questTracker; }
    /// Shows a quest of today.
    void SetQuest(const DailyQuestConfig& quest);
    /// Shows or hides the claim button's holder.
    void SetActiveClaimButton(bool state);
    /// Refreshes the bar, the count, the claim button and the completed look.
    void UpdateProgress();

    UI::ButtonUI* ClaimButton() const { return claimButton.Get(); }
    Engine::GameObject* ClaimButtonPivot() const { return claimButtonPivot.Get(); }
    Engine::UI::Label* DescriptionText() const { return descriptionText.Get(); }
    Engine::UI::Label* ProgressText() const { return progressText.Get(); }
    Engine::UI::Slider* ProgressBar() const { return progressBar.Get(); }
    Engine::GameObject* CompletedStateObject() const { return completedStateObject.Get(); }
    Engine::UI::RectTransform* RewardRoot() const { return rewardRoot.Get(); }

    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void SetReward(const Rewards::Reward& reward);
    void OnClaimButtonClicked();

    DailyQuestTracker* questTracker = nullptr;
    Engine::Ref<Engine::UI::Label> descriptionText;
    Engine::Ref<Engine::UI::RectTransform> rewardRoot;
    Engine::Ref<UI::ButtonUI> claimButton;
    Engine::Ref<Engine::GameObject> claimButtonPivot;
    Engine::Ref<Engine::UI::Slider> progressBar;
    Engine::Ref<Engine::UI::Label> progressText;
    std::string progressTextFormat = "{0}/{1}";
    Engine::Ref<Engine::GameObject> completedStateObject;
};

class DailyQuestsPopup : public UI::PopupBase, public IUpdatable {
    ENGINE_COMPONENT(DailyQuestsPopup)
public:
    struct Parameters : UI::ScreenParameters {
        /// Whether the entries show their claim buttons.
        bool IsHaveClaimButton = false;
    };

    static void Describe(Engine::Fields<DailyQuestsPopup>& f) {
        f.Base<UI::PopupBase>()
            .Field("scrollView", &DailyQuestsPopup::scrollView)
            .Field("timerText", &DailyQuestsPopup::timerText)
            .Field("contentTemplate", &DailyQuestsPopup::contentTemplate)
            .Field("lobbyHintObject", &DailyQuestsPopup::lobbyHintObject);
    }

    /// The entries shown, in display order.
    std::vector<DailyQuestContentUI*> Entries() const;
    Engine::UI::ScrollRect* ScrollView() const { return scrollView.Get(); }
    Engine::UI::Label* TimerText() const { return timerText.Get(); }
    bool IsHaveClaimButton() const { return parameters && parameters->IsHaveClaimButton; }

    void Awake() override;
    void Show(std::shared_ptr<UI::ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Refreshes the countdown.
    void UpdateObject(UpdateLayer updateLayer, float deltaTime) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void FillDailyQuests();
    void SortDailyQuests();
    void OnDailyQuestsRewardClaimed(const DailyQuestConfig* config);
    void OnDailyQuestsUpdated();
    void OnRewardedVideoWatched();
    void RefreshTimer();
    void Unsubscribe();

    Engine::Ref<Engine::UI::ScrollRect> scrollView;
    Engine::Ref<Engine::UI::Label> timerText;
    Engine::Asset<Engine::Template> contentTemplate;
    /// Optional: shown when the popup has no claim buttons (rewards wait for the lobby).
    Engine::Ref<Engine::GameObject> lobbyHintObject;
    std::vector<Engine::Ref<DailyQuestContentUI>> dailyQuestContents;
    std::shared_ptr<Parameters> parameters;
    bool subscribed = false;
};

class DailyQuestsButton : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(DailyQuestsButton)
public:
    static void Describe(Engine::Fields<DailyQuestsButton>& f) {
        f.Field("button", &DailyQuestsButton::button)
            .Field("isHaveClaimButton", &DailyQuestsButton::isHaveClaimButton);
    }

    UI::ButtonUI* Button() const { return button.Get(); }
    bool IsHaveClaimButton() const { return isHaveClaimButton; }

    void Start() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClicked();

    Engine::Ref<UI::ButtonUI> button;
    bool isHaveClaimButton = false;
};

class DailyQuestsAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(DailyQuestsAlertIndicator)
public:
    static void Describe(Engine::Fields<DailyQuestsAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;
};

class QuestController : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(QuestController)
public:
    /// Seconds of game time the banner stays.
    static constexpr float ShowDuration = 2.0f;
    /// Seconds of the pop-in and of the pop-out.
    static constexpr float ScaleDuration = 0.5f;
    static constexpr const char* TargetTextFormat = "{0} / {0}";

    static void Describe(Engine::Fields<QuestController>& f) {
        f.Field("questInfoObject", &QuestController::questInfoObject)
            .Field("questNameText", &QuestController::questNameText)
            .Field("questTargetText", &QuestController::questTargetText);
    }

    Engine::GameObject* QuestInfoObject() const { return questInfoObject.Get(); }
    Engine::UI::Label* QuestNameText() const { return questNameText.Get(); }
    Engine::UI::Label* QuestTargetText() const { return questTargetText.Get(); }
    /// True while the banner's show runs.
    bool IsShowing() const { return showRoutine.IsRunning(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnDailyQuestCompleted(const DailyQuestConfig* config);
    Engine::Routine Show();

    Engine::Ref<Engine::GameObject> questInfoObject;
    Engine::Ref<Engine::UI::Label> questNameText;
    Engine::Ref<Engine::UI::Label> questTargetText;
    Engine::RoutineHandle showRoutine;
    Engine::TweenHandle scaleAnimation;
};

} // namespace Orvane::DailyQuests
