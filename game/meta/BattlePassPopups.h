#pragma once
// The battle-pass popups (templates "Screens/<TypeName>"). Every one of them hides when the season
// ends. Their season header is the same everywhere: the localized "battle_pass_season_n" with the
// season number (completed seasons + 1), the localized name of the current season design and its
// artwork. Countdowns show the season's remaining time in the short localized form, never below 0.
//
// BattlePassPopup: the header (the premium caption shows the season name too), the experience bar as
// it stands when the popup is shown (full with "max" at the top level), one stage entry per stage in
// order, and the countdown (refreshed every frame). Its scroll view stays off until the popup has
// appeared; then the list scrolls to the stage that matters (below) over 0.5 s, and again after every
// change of experience (the entries refresh first) and every claim. While the list scrolls by itself
// the player cannot drag it. The premium header button (interactable while the premium row is not
// bought) and the activate button open the premium popup.
//   The stage that matters is the first reached stage whose free reward is unclaimed, else the highest
//   reached stage; the list's content moves so that the entry's centre sits mid-view, clamped to the
//   list (0 at the top, content height - view height at the bottom).
// BattlePassBuyStagePopup: sells the rest of the next stage (current level L -> L + 1) at the price of
// BattlePassHelper::GetStagePrice, worked out when it is shown. Buy pays and hides it; short of gems
// nothing happens; if the price changed since it was shown, the popup shows the new one and waits for
// another tap rather than charge a price the player has not seen.
// BattlePassPurchaseSeasonPopup: the premium row's offer. It is shown, but sells nothing yet: its buy
// button is not connected, its price is never written, it reacts to nothing beyond the store's
// loading indicator and a finished purchase does nothing here (no product is sold this way, and wiring
// it would spend gems and unlock nothing).
// BattlePassStartSeasonPopup: announces a new season with its description; "got it" hides it, and once
// it has hidden the battle pass popup opens. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/meta/BattlePassWidgets.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orvane::Integrations::IAP {
struct IAPConfig;
}

namespace Orvane::BattlePass {

/// The countdown text of a remaining time in seconds (0 for a time that has run out).
std::string SeasonCountdownText(int64_t remainingSeconds);

class BattlePassPopup : public UI::PopupBase {
    ENGINE_COMPONENT(BattlePassPopup)
public:
    /// Seconds of a scroll to the stage that matters.
    static constexpr float ScrollDuration = 0.5f;
    static constexpr const char* SeasonLocalizationKey = "battle_pass_season_n";

    static void Describe(Engine::Fields<BattlePassPopup>& f) {
        f.Base<UI::PopupBase>()
            .Field("seasonNumberText", &BattlePassPopup::seasonNumberText)
            .Field("seasonNameText", &BattlePassPopup::seasonNameText)
            .Field("seasonImage", &BattlePassPopup::seasonImage)
            .Field("premiumHeaderText", &BattlePassPopup::premiumHeaderText)
            .Field("premiumHeaderButton", &BattlePassPopup::premiumHeaderButton)
            .Field("activateButton", &BattlePassPopup::activateButton)
            .Field("experienceBar", &BattlePassPopup::experienceBar)
            .Field("scrollView", &BattlePassPopup::scrollView)
            .Field("stagesList", &BattlePassPopup::stagesList)
            .Field("timerText", &BattlePassPopup::timerText)
            .Field("stageTemplate", &BattlePassPopup::stageTemplate);
    }

    const std::vector<Engine::Ref<BattlePassStageContentUI>>& StageElements() const { return stageElements; }
    /// The entry of a stage index, or nullptr.
    BattlePassStageContentUI* StageElement(int32_t index) const;
    Engine::UI::ScrollRect* ScrollView() const { return scrollView.Get(); }
    Engine::UI::RectTransform* StagesList() const { return stagesList.Get(); }
    BattlePassExperienceBar* ExperienceBar() const { return experienceBar.Get(); }
    Engine::UI::Label* TimerText() const { return timerText.Get(); }
    /// True while the list scrolls by itself.
    bool IsScrolling() const { return scrollAnimation.IsActive(); }
    /// The stage index the last focus went to (-1 before the first).
    int32_t FocusedStage() const { return focusedStage; }
    /// Where the list's content goes to show a stage's entry mid-view (anchored y, clamped).
    float FocusPosition(int32_t index) const;

    void Awake() override;
    void Show(std::shared_ptr<UI::ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void Hide() override;
    void Update() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

    /// Scrolls to the stage that matters over `duration` seconds (at once for 0).
    void UpdateFocus(float duration);

private:
    void Subscribe();
    void Unsubscribe();
    void OnSeasonEnded();
    void OnExperienceChanged();
    void OnRewardsClaimed(int stage, bool isPremium);
    void OpenPremiumPopup();
    void RefreshStages();
    void RefreshPremiumHeader();

    Engine::Ref<Engine::UI::Label> seasonNumberText;
    Engine::Ref<Engine::UI::Label> seasonNameText;
    Engine::Ref<Engine::UI::Image> seasonImage;
    Engine::Ref<Engine::UI::Label> premiumHeaderText;
    Engine::Ref<UI::ButtonUI> premiumHeaderButton;
    Engine::Ref<UI::ButtonUI> activateButton;
    Engine::Ref<BattlePassExperienceBar> experienceBar;
    Engine::Ref<Engine::UI::ScrollRect> scrollView;
    Engine::Ref<Engine::UI::RectTransform> stagesList;
    Engine::Ref<Engine::UI::Label> timerText;
    Engine::Asset<Engine::Template> stageTemplate;

    std::vector<Engine::Ref<BattlePassStageContentUI>> stageElements;
    const BattlePassSeasonConfig* seasonConfig = nullptr;
    Engine::TweenHandle scrollAnimation;
    int32_t focusedStage = -1;
    bool subscribed = false;
};

class BattlePassBuyStagePopup : public UI::PopupBase {
    ENGINE_COMPONENT(BattlePassBuyStagePopup)
public:
    static void Describe(Engine::Fields<BattlePassBuyStagePopup>& f) {
        f.Base<UI::PopupBase>()
            .Field("currentLevelText", &BattlePassBuyStagePopup::currentLevelText)
            .Field("nextLevelText", &BattlePassBuyStagePopup::nextLevelText)
            .Field("priceText", &BattlePassBuyStagePopup::priceText)
            .Field("seasonImage", &BattlePassBuyStagePopup::seasonImage)
            .Field("buyButton", &BattlePassBuyStagePopup::buyButton);
    }

    /// The gem price shown.
    int32_t Price() const { return price; }
    UI::ButtonUI* BuyButton() const { return buyButton.Get(); }

    void Show(std::shared_ptr<UI::ScreenParameters> parameters) override;
    void Hide() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void ShowOffer();
    void OnBuyButtonClicked();
    void OnSeasonEnded();

    Engine::Ref<Engine::UI::Label> currentLevelText;
    Engine::Ref<Engine::UI::Label> nextLevelText;
    Engine::Ref<Engine::UI::Label> priceText;
    Engine::Ref<Engine::UI::Image> seasonImage;
    Engine::Ref<UI::ButtonUI> buyButton;
    int32_t price = 0;
    int32_t level = 0;
};

class BattlePassPurchaseSeasonPopup : public UI::PopupBase {
    ENGINE_COMPONENT(BattlePassPurchaseSeasonPopup)
public:
    static constexpr const char* SeasonLocalizationKey = "battle_pass_season_n";
    static constexpr const char* TimerLocalizationKey = "battle_pass_remaining_time";

    struct Parameters : UI::ScreenParameters {
        /// Meant to run after the premium row is bought; never run while it is not sold.
        std::function<void()> Purchased;
    };

    static void Describe(Engine::Fields<BattlePassPurchaseSeasonPopup>& f) {
        f.Base<UI::PopupBase>()
            .Field("seasonNumberText", &BattlePassPurchaseSeasonPopup::seasonNumberText)
            .Field("seasonNameText", &BattlePassPurchaseSeasonPopup::seasonNameText)
            .Field("seasonImage", &BattlePassPurchaseSeasonPopup::seasonImage)
            .Field("priceText", &BattlePassPurchaseSeasonPopup::priceText)
            .Field("loadingStateObject", &BattlePassPurchaseSeasonPopup::loadingStateObject)
            .Field("timerText", &BattlePassPurchaseSeasonPopup::timerText)
            .Field("buyButton", &BattlePassPurchaseSeasonPopup::buyButton);
    }

    UI::ButtonUI* BuyButton() const { return buyButton.Get(); }
    Engine::UI::Label* TimerText() const { return timerText.Get(); }
    bool HasParameters() const { return parameters != nullptr; }

    void Show(std::shared_ptr<UI::ScreenParameters> parameters) override;
    void Hide() override;
    void Update() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnSeasonEnded();
    void OnStoreDataLoaded();
    void OnProductPurchased(const Integrations::IAP::IAPConfig*) {}

    Engine::Ref<Engine::UI::Label> seasonNumberText;
    Engine::Ref<Engine::UI::Label> seasonNameText;
    Engine::Ref<Engine::UI::Image> seasonImage;
    Engine::Ref<Engine::UI::Label> priceText;
    Engine::Ref<Engine::GameObject> loadingStateObject;
    Engine::Ref<Engine::UI::Label> timerText;
    Engine::Ref<UI::ButtonUI> buyButton;
    std::shared_ptr<Parameters> parameters;
    const Integrations::IAP::IAPConfig* product = nullptr;
    int storeDataListener = 0;
    bool counting = false;
};

class BattlePassStartSeasonPopup : public UI::PopupBase {
    ENGINE_COMPONENT(BattlePassStartSeasonPopup)
public:
    static constexpr const char* SeasonLocalizationKey = "battle_pass_season_n";

    static void Describe(Engine::Fields<BattlePassStartSeasonPopup>& f) {
        f.Base<UI::PopupBase>()
            .Field("seasonNumberText", &BattlePassStartSeasonPopup::seasonNumberText)
            .Field("seasonNameText", &BattlePassStartSeasonPopup::seasonNameText)
            .Field("seasonDescriptionText", &BattlePassStartSeasonPopup::seasonDescriptionText)
            .Field("seasonImage", &BattlePassStartSeasonPopup::seasonImage)
            .Field("gotItButton", &BattlePassStartSeasonPopup::gotItButton);
    }

    UI::ButtonUI* GotItButton() const { return gotItButton.Get(); }

    void Show(std::shared_ptr<UI::ScreenParameters> parameters) override;
    void Hide() override;
    void OnScreenHidden() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnSeasonEnded();
    void OnGotItButtonClicked();

    Engine::Ref<Engine::UI::Label> seasonNumberText;
    Engine::Ref<Engine::UI::Label> seasonNameText;
    Engine::Ref<Engine::UI::Label> seasonDescriptionText;
    Engine::Ref<Engine::UI::Image> seasonImage;
    Engine::Ref<UI::ButtonUI> gotItButton;
};

} // namespace Orvane::BattlePass
