#pragma once
// The pieces the battle-pass popups are made of: a reward cell (one row of a stage), a stage entry of
// the ladder, and the season's experience bar.
//
// BattlePassRewardContentUI (a cell): Init makes one reward card per reward under rewardContainer
// (RewardContentUI::Spawn: experience cards carry the season's icon) and forwards its button's click
// as ClaimButtonClicked; UpdateState shows exactly one of blockedState (Locked), readyToClaimState
// (ReadyToClaim) and receivedState (Claimed).
//
// BattlePassStageContentUI (a stage of the ladder, template "UI/Templates/BattlePass/StageEntry"):
// Init(index) writes the stage number (index + 1), fills the free cell with FreeRewards (a tap claims
// it) and the premium cell with PremiumRewards (a tap opens the premium popup, which sells nothing
// yet), and its buy button opens the buy-stage popup. UpdateState, with L the current level: the buy
// offer with its price shows only on the next stage to reach (index L; none at the top level); the free
// cell is Locked above the level, else Claimed or ReadyToClaim; the premium cell is always Locked.
// A claim applies BattlePassHelper::ClaimStageRewards; when it pays, coins and gems fly from the cell
// to their counters and the entry refreshes.
//
// BattlePassExperienceBar: the experience bar with the season's experience icon as its logo (set when
// the bar starts).
//
// BattlePassButton (on the lobby's battle-pass button): the season's icon, set once when it is created,
// and the countdown to the season's end, written every frame while it is enabled and the time has not
// run out (a countdown that has run out keeps its last text; the button goes with the season). The
// button's click is the lobby page's.
//
// BattlePassAlertIndicator (the dot on that button): shown exactly while a season runs and one of its
// reached stages has an unclaimed free reward; checked again after every change of experience, every
// claim and every start and end of a season. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "game/core/Event.h"
#include "game/meta/BattlePassParameters.h"
#include "game/ui/AlertIndicatorBase.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyDisplay.h"

#include <cstdint>
#include <vector>

namespace Orvane::Rewards {
class RewardContentUI;
}

namespace Orvane::BattlePass {

enum class EBattlePassRewardState : int32_t {
    Locked = 0,
    ReadyToClaim = 1,
    Claimed = 2,
};

class BattlePassRewardContentUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(BattlePassRewardContentUI)
public:
    static void Describe(Engine::Fields<BattlePassRewardContentUI>& f) {
        f.Field("rewardContainer", &BattlePassRewardContentUI::rewardContainer)
            .Field("claimButton", &BattlePassRewardContentUI::claimButton)
            .Field("blockedState", &BattlePassRewardContentUI::blockedState)
            .Field("readyToClaimState", &BattlePassRewardContentUI::readyToClaimState)
            .Field("receivedState", &BattlePassRewardContentUI::receivedState);
    }

    /// The cell's button was clicked.
    Event<> ClaimButtonClicked;

    /// One card per reward under rewardContainer; the button's click becomes ClaimButtonClicked.
    void Init(const std::vector<Rewards::Reward>& rewards);
    /// Shows the object of one state and hides the other two.
    void UpdateState(EBattlePassRewardState state);
    EBattlePassRewardState State() const { return state; }
    UI::ButtonUI* ClaimButton() const { return claimButton.Get(); }
    /// The reward cards made by Init, in order.
    std::vector<Rewards::RewardContentUI*> Cards() const;

    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClaimButtonClicked() { ClaimButtonClicked.Raise(); }

    Engine::Ref<Engine::UI::RectTransform> rewardContainer;
    Engine::Ref<UI::ButtonUI> claimButton;
    Engine::Ref<Engine::GameObject> blockedState;
    Engine::Ref<Engine::GameObject> readyToClaimState;
    Engine::Ref<Engine::GameObject> receivedState;
    EBattlePassRewardState state = EBattlePassRewardState::Locked;
    bool subscribed = false;
};

class BattlePassStageContentUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(BattlePassStageContentUI)
public:
    static void Describe(Engine::Fields<BattlePassStageContentUI>& f) {
        f.Field("levelText", &BattlePassStageContentUI::levelText)
            .Field("freeBattlePassRewardContentUI", &BattlePassStageContentUI::freeBattlePassRewardContentUI)
            .Field("premiumBattlePassRewardContentUI",
                   &BattlePassStageContentUI::premiumBattlePassRewardContentUI)
            .Field("purchaseGroup", &BattlePassStageContentUI::purchaseGroup)
            .Field("priceText", &BattlePassStageContentUI::priceText)
            .Field("buyButton", &BattlePassStageContentUI::buyButton);
    }

    /// Sets the entry up for a stage of the ladder (0-based) and shows its state.
    void Init(int32_t indexStage);
    /// Shows the buy offer and the two cells as the saved state stands now.
    void UpdateState();
    /// A tap on a cell: claims that row when it may be claimed.
    void OnClaimButtonClicked(bool isPremium);

    int32_t IndexStage() const { return indexStage; }
    BattlePassRewardContentUI* FreeCell() const { return freeBattlePassRewardContentUI.Get(); }
    BattlePassRewardContentUI* PremiumCell() const { return premiumBattlePassRewardContentUI.Get(); }
    UI::ButtonUI* BuyButton() const { return buyButton.Get(); }
    /// Whether the buy offer shows on this entry.
    bool IsOfferShown() const;
    Engine::UI::Label* PriceText() const { return priceText.Get(); }

    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnFreeCellClicked() { OnClaimButtonClicked(false); }
    void OnPremiumCellClicked();
    void OnBuyButtonClicked();

    Engine::Ref<Engine::UI::Label> levelText;
    Engine::Ref<BattlePassRewardContentUI> freeBattlePassRewardContentUI;
    Engine::Ref<BattlePassRewardContentUI> premiumBattlePassRewardContentUI;
    Engine::Ref<Engine::GameObject> purchaseGroup;
    Engine::Ref<Engine::UI::Label> priceText;
    Engine::Ref<UI::ButtonUI> buyButton;
    int32_t indexStage = -1;
    BattlePassStage stage;
    const BattlePassSeasonConfig* config = nullptr;
};

class BattlePassExperienceBar : public UI::ExperienceBar {
    ENGINE_COMPONENT(BattlePassExperienceBar)
public:
    static void Describe(Engine::Fields<BattlePassExperienceBar>& f) {
        f.Base<UI::ExperienceBar>().Field("seasonLogo", &BattlePassExperienceBar::seasonLogo);
    }

    Engine::UI::Image* SeasonLogo() const { return seasonLogo.Get(); }

    void Start() override;

private:
    Engine::Ref<Engine::UI::Image> seasonLogo;
};

class BattlePassManager;

class BattlePassButton : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(BattlePassButton)
public:
    static void Describe(Engine::Fields<BattlePassButton>& f) {
        f.Field("icon", &BattlePassButton::icon).Field("timerText", &BattlePassButton::timerText);
    }

    Engine::UI::Label* TimerText() const { return timerText.Get(); }
    Engine::UI::Image* Icon() const { return icon.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Label> timerText;
    BattlePassManager* battlePassManager = nullptr;
};

class BattlePassAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(BattlePassAlertIndicator)
public:
    static void Describe(Engine::Fields<BattlePassAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;

private:
    void OnRewardsClaimed(int, bool) { UpdateState(); }
};

} // namespace Orvane::BattlePass

ENGINE_ENUM_NAMES(Orvane::BattlePass::EBattlePassRewardState,
                  {Orvane::BattlePass::EBattlePassRewardState::Locked, "Locked"},
                  {Orvane::BattlePass::EBattlePassRewardState::ReadyToClaim, "ReadyToClaim"},
                  {Orvane::BattlePass::EBattlePassRewardState::Claimed, "Claimed"});
