#pragma once
// What the player sees of the achievements.
//
// AchievementsPopup (template "Screens/AchievementsPopup"): one entry per achievement of the
// parameters (made from `contentTemplate` under the scroll content), sorted; a claim re-sorts the list.
// The scroll view takes no drags until the popup has finished appearing.
//
// Order (AchievementsDisplayOrder, the rule without a screen): three stable sorts one after another,
// by progress / threshold (higher first), then ready to claim first, then completed last. So unfinished
// before completed, among them claimable first, then the higher ratio, then configuration order.
//
// AchievementContentUI: the text (the description key, {0} = the current threshold), the gems card,
// a bar and "progress / threshold", the claim button (interactable only when ready) and, once
// completed, the completed look. A claim pays one threshold and flies gems from the card to the
// counter; the entry then shows the next threshold (and may be ready again).
//
// AchievementsButton: opens the popup on click.
//
// AchievementsAlertIndicator (the badge on the lobby's achievements button): on while some achievement
// is ready to claim; it checks again on AchievementsProgressChanged and AchievementsRewardClaimed.
// Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Validation.h"
#include "engine/ui/Widgets.h"
#include "game/ui/AlertIndicatorBase.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/RewardContentUI.h"
#include "game/ui/ScreenBase.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Achievements {

struct AchievementConfig;
class AchievementTracker;

/// What the popup order looks at for one entry.
struct AchievementSortKey {
    /// progress / threshold.
    float ratio = 0.0f;
    bool ready = false;
    bool completed = false;
};
/// Indices of `keys` in display order (each sort stable: equal entries keep their order).
std::vector<size_t> AchievementsDisplayOrder(std::span<const AchievementSortKey> keys);
/// The sort key of an achievement.
AchievementSortKey SortKeyOf(const AchievementTracker& tracker);

class AchievementContentUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(AchievementContentUI)
public:
    static void Describe(Engine::Fields<AchievementContentUI>& f) {
        f.Field("descriptionText", &AchievementContentUI::descriptionText)
            .Field("rewardRoot", &AchievementContentUI::rewardRoot)
            .Field("claimButton", &AchievementContentUI::claimButton)
            .Field("progressBar", &AchievementContentUI::progressBar)
            .Field("progressText", &AchievementContentUI::progressText)
            .Field("progressTextFormat", &AchievementContentUI::progressTextFormat)
            .Field("completedStateObject", &AchievementContentUI::completedStateObject);
    }

    /// The entry's achievement (nullptr before SetAchievement, or without a tracker).
    AchievementTracker* Tracker() const { return achievementTracker; }
    /// Shows an achievement.
    void SetAchievement(const AchievementConfig& config);
    /// Refreshes the text, the bar, the count, the claim button and the completed look.
    void UpdateProgress();

    UI::ButtonUI* ClaimButton() const { return claimButton.Get(); }
    Engine::UI::Label* DescriptionText() const { return descriptionText.Get(); }
    Engine::UI::Label* ProgressText() const { return progressText.Get(); }
    Engine::UI::Slider* ProgressBar() const { return progressBar.Get(); }
    Engine::GameObject* CompletedStateObject() const { return completedStateObject.Get(); }
    /// The gems card (nullptr without a view for gems).
    Rewards::RewardContentUI* RewardContent() const { return rewardContent.Get(); }

    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void SetReward(int32_t gems);
    void OnClaimButtonClicked();

    AchievementTracker* achievementTracker = nullptr;
    Engine::Ref<Engine::UI::Label> descriptionText;
    /// Where the gems card is made.
    Engine::Ref<Engine::UI::RectTransform> rewardRoot;
    Engine::Ref<Rewards::RewardContentUI> rewardContent;
    Engine::Ref<UI::ButtonUI> claimButton;
    Engine::Ref<Engine::UI::Slider> progressBar;
    Engine::Ref<Engine::UI::Label> progressText;
    std::string progressTextFormat = "{0}/{1}";
    Engine::Ref<Engine::GameObject> completedStateObject;
};

class AchievementsPopup : public UI::PopupBase {
    ENGINE_COMPONENT(AchievementsPopup)
public:
    static void Describe(Engine::Fields<AchievementsPopup>& f) {
        f.Base<UI::PopupBase>()
            .Field("scrollView", &AchievementsPopup::scrollView)
            .Field("contentTemplate", &AchievementsPopup::contentTemplate);
    }

    /// The entries shown, in display order.
    std::vector<AchievementContentUI*> Entries() const;
    Engine::UI::ScrollRect* ScrollView() const { return scrollView.Get(); }

    void Awake() override;
    void Show(std::shared_ptr<UI::ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void Hide() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void SortAchievements();
    void OnAchievementsRewardClaimed(const AchievementConfig* config);
    void Unsubscribe();

    Engine::Ref<Engine::UI::ScrollRect> scrollView;
    Engine::Asset<Engine::Template> contentTemplate;
    std::vector<Engine::Ref<AchievementContentUI>> achievementContents;
    bool subscribed = false;
};

class AchievementsButton : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(AchievementsButton)
public:
    static void Describe(Engine::Fields<AchievementsButton>& f) {
        f.Field("button", &AchievementsButton::button);
    }

    UI::ButtonUI* Button() const { return button.Get(); }

    void Start() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClicked();

    Engine::Ref<UI::ButtonUI> button;
};

class AchievementsAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(AchievementsAlertIndicator)
public:
    static void Describe(Engine::Fields<AchievementsAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;
};

} // namespace Orvane::Achievements
