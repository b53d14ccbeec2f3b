/*
 * Drives the battle-pass interface from what BattlePassHelper and the manager report. A stage
 * entry is bound to one stage index, hands that stage's rewards to its two cells and listens for
 * their clicks; a free-cell click goes to the helper as a claim, after which the entry redraws.
 * Cells hold no rules: they show the state they are given and pass clicks up. An entry needs Init
 * before UpdateState, because the stored index decides what is shown. The lobby button and the
 * alert dot work apart from the entries, one polling the remaining time, the other re-evaluating
 * on event bus signals.
 */
#include "game/meta/BattlePassWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/ui/RewardContentUI.h"
#include "game/ui/UIController.h"

ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassRewardContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassStageContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassExperienceBar);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassButton);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassAlertIndicator);

namespace Orvane::BattlePass {

// ---------------------------------------------------------------------------------------------
// Reward cell

void BattlePassRewardContentUI::Init(const std::vector<Rewards::Reward>& rewards) {
    // Without a container no cards are made, but the button below is still wired.
    if (Engine::UI::RectTransform* container = rewardContainer.Get())
        for (const Rewards::Reward& reward : rewards)
            Rewards::RewardContentUI::Spawn(reward, &container->GetTransform());
    // The subscribed flag keeps a repeated Init from subscribing twice, which would raise
    // ClaimButtonClicked more than once per click.
    if (UI::ButtonUI* button = claimButton.Get(); button && !subscribed) {
        subscribed = true;
        button->Clicked.Subscribe(this, &BattlePassRewardContentUI::OnClaimButtonClicked);
    }
}

// The value is stored before any object is touched, so State() is right even when some of the
// state objects are not set.
void BattlePassRewardContentUI::UpdateState(EBattlePassRewardState value) {
    state = value;
    // Each object is switched by its own comparison, so the previous state does not matter and no
    // two of them end up active together.
    if (Engine::GameObject* o = receivedState.Get()) o->SetActive(value == EBattlePassRewardState::Claimed);
    if (Engine::GameObject* o = readyToClaimState.Get())
        o->SetActive(value == EBattlePassRewardState::ReadyToClaim);
    if (Engine::GameObject* o = blockedState.Get()) o->SetActive(value == EBattlePassRewardState::Locked);
}

// Reads the cards back from the container's children instead of keeping a list, so the result
// follows the hierarchy as it is now.
std::vector<Rewards::RewardContentUI*> BattlePassRewardContentUI::Cards() const {
    std::vector<Rewards::RewardContentUI*> cards;
    // Children without a RewardContentUI are passed over, and so are those already being
    // destroyed, which can still hang under the container. Without a container the list is empty.
    if (const Engine::UI::RectTransform* container = rewardContainer.Get())
        for (Engine::Transform* child : container->GetTransform().Children())
            if (auto* c = child->GetGameObject().GetComponent<Rewards::RewardContentUI>();
                c && !child->GetGameObject().IsDestroying())
                cards.push_back(c);
    return cards;
}

// Only reports. The methods above test each reference before use, so an unset one leaves its part
// of the cell idle instead of stopping the rest.
void BattlePassRewardContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!rewardContainer) report.Problem("rewardContainer", "not set");
    if (!claimButton) report.Problem("claimButton", "not set");
    if (!blockedState) report.Problem("blockedState", "not set");
    if (!readyToClaimState) report.Problem("readyToClaimState", "not set");
    if (!receivedState) report.Problem("receivedState", "not set");
}

// ---------------------------------------------------------------------------------------------
// Stage entry

void BattlePassStageContentUI::Init(int32_t index) {
    indexStage = index;
    // The index is 0-based and the label 1-based: index 0 reads "1".
    if (Engine::UI::Label* text = levelText.Get()) text->SetText(std::to_string(index + 1));
    const std::vector<BattlePassStage>& stages = BattlePassHelper::GetStages();
    // The entry keeps its own copy of the stage. An index outside the ladder gets a default stage:
    // with 10 stages, index 9 is the last real one and 10 or -1 falls back.
    stage = index >= 0 && static_cast<size_t>(index) < stages.size() ? stages[static_cast<size_t>(index)]
                                                                     : BattlePassStage{};
    config = &BattlePassHelper::GetCurrentSeasonConfig();
    if (BattlePassRewardContentUI* cell = freeBattlePassRewardContentUI.Get()) {
        cell->Init(stage.FreeRewards);
        cell->ClaimButtonClicked.Subscribe(this, &BattlePassStageContentUI::OnFreeCellClicked);
    }
    if (BattlePassRewardContentUI* cell = premiumBattlePassRewardContentUI.Get()) {
        cell->Init(stage.PremiumRewards);
        cell->ClaimButtonClicked.Subscribe(this, &BattlePassStageContentUI::OnPremiumCellClicked);
    }
    if (UI::ButtonUI* button = buyButton.Get())
        button->Clicked.Subscribe(this, &BattlePassStageContentUI::OnBuyButtonClicked);
    // Comes last, once the index is stored and both cells have their cards.
    UpdateState();
}

void BattlePassStageContentUI::UpdateState() {
    const int32_t level = BattlePassHelper::GetCurrentLevel();
    // The level counts reached stages while indexStage starts at 0, so the stage with index equal
    // to the level is the next one. At level 3, indices 0 to 2 are reached, index 3 carries the
    // offer and index 4 carries none.
    const bool offered = indexStage == level && !BattlePassHelper::IsMaxLevel();
    if (Engine::GameObject* group = purchaseGroup.Get()) group->SetActive(offered);
    // The price call takes no index, so its result is written only on the entry that makes the
    // offer; elsewhere the label keeps its old text inside the hidden group.
    if (offered)
        if (Engine::UI::Label* text = priceText.Get())
            text->SetText(IntegerFormatter::FormatToShort(BattlePassHelper::GetStagePrice()));
    if (BattlePassRewardContentUI* cell = freeBattlePassRewardContentUI.Get()) {
        // Same as indexStage >= level. At level 3, index 2 gives 2 > 2, false, and goes on to the
        // claimed check, while index 3 is locked; at level 0 every stage is locked.
        if (indexStage > level - 1)
            cell->UpdateState(EBattlePassRewardState::Locked);
        else
            cell->UpdateState(BattlePassHelper::ContainsIndex(indexStage, false)
                                  ? EBattlePassRewardState::Claimed
                                  : EBattlePassRewardState::ReadyToClaim);
    }
    if (BattlePassRewardContentUI* cell = premiumBattlePassRewardContentUI.Get())
        cell->UpdateState(EBattlePassRewardState::Locked);
}

bool BattlePassStageContentUI::IsOfferShown() const {
    // Reads the group's own active flag, the one UpdateState sets, instead of working the offer
    // out again. Without a group the answer is false.
    const Engine::GameObject* group = purchaseGroup.Get();
    return group && group->ActiveSelf();
}

void BattlePassStageContentUI::OnClaimButtonClicked(bool isPremium) {
    // The helper decides whether the row pays. On a refusal, nothing flies and nothing is redrawn.
    if (!BattlePassHelper::ClaimStageRewards(indexStage, isPremium)) return;
    BattlePassRewardContentUI* cell =
        isPremium ? premiumBattlePassRewardContentUI.Get() : freeBattlePassRewardContentUI.Get();
    // Purely visual: the claim has already gone through, so a missing animator or cell skips the
    // flight and still reaches the refresh below.
    if (UI::CurrencyAnimator* animator = UI::CurrencyAnimator::Instance(); animator && cell) {
        // The flights start at the cell's x and y, one for each soft or hard currency reward;
        // other rewards are left out.
        const glm::vec3 at = cell->GetTransform().Position();
        for (const Rewards::Reward& reward : isPremium ? stage.PremiumRewards : stage.FreeRewards)
            if (reward.Type == Rewards::ERewardType::Currency &&
                (reward.Currency == ECurrencyType::Soft || reward.Currency == ECurrencyType::Hard))
                animator->Animate(reward.Currency, {at.x, at.y}, false);
    }
    // Must follow the claim, so that the free cell asks ContainsIndex again with the new state.
    UpdateState();
}

// A premium tap goes to the popup and never to OnClaimButtonClicked; the free cell's tap calls
// that with false.
void BattlePassStageContentUI::OnPremiumCellClicked() {
    if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<BattlePassPurchaseSeasonPopup>();
}

void BattlePassStageContentUI::OnBuyButtonClicked() {
    if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<BattlePassBuyStagePopup>();
}

// Takes this entry off both cells' events, so a cell that is still alive cannot call into a
// destroyed entry.
void BattlePassStageContentUI::OnDestroy() {
    if (BattlePassRewardContentUI* cell = freeBattlePassRewardContentUI.Get())
        cell->ClaimButtonClicked.UnsubscribeAll(this);
    if (BattlePassRewardContentUI* cell = premiumBattlePassRewardContentUI.Get())
        cell->ClaimButtonClicked.UnsubscribeAll(this);
}

void BattlePassStageContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!levelText) report.Problem("levelText", "not set");
    if (!freeBattlePassRewardContentUI) report.Problem("freeBattlePassRewardContentUI", "not set");
    if (!premiumBattlePassRewardContentUI) report.Problem("premiumBattlePassRewardContentUI", "not set");
    if (!purchaseGroup) report.Problem("purchaseGroup", "not set");
    if (!priceText) report.Problem("priceText", "not set");
    if (!buyButton) report.Problem("buyButton", "not set");
}

// ---------------------------------------------------------------------------------------------
// Experience bar

void BattlePassExperienceBar::Start() {
    // The base class sets itself up first. The logo is replaced only when the season has an icon;
    // otherwise it keeps the sprite it had.
    UI::ExperienceBar::Start();
    if (Engine::UI::Image* logo = seasonLogo.Get())
        if (const auto& icon = BattlePassHelper::GetCurrentSeasonConfig().IconResource())
            logo->SetSprite(icon);
}

// ---------------------------------------------------------------------------------------------
// Lobby button

void BattlePassButton::Awake() {
    // Cached here because Update reads it every frame; until then the null test in Update makes it
    // do nothing.
    battlePassManager = &Global::BattlePassManager();
    if (Engine::UI::Image* image = icon.Get())
        if (const auto& sprite = BattlePassHelper::GetCurrentSeasonConfig().IconSeason())
            image->SetSprite(sprite);
}

// Writes the countdown at once, so a re-enabled button does not show old text until its next
// frame.
void BattlePassButton::OnEnable() {
    Update();
}

void BattlePassButton::Update() {
    if (!battlePassManager) return;
    const int64_t remaining = battlePassManager->RemainingTimeSeason();
    // Only a negative time is skipped; exactly 0 is still written.
    if (remaining < 0) return;
    if (Engine::UI::Label* text = timerText.Get()) text->SetText(SeasonCountdownText(remaining));
}

void BattlePassButton::Validate(Engine::UI::ValidationReport& report) const {
    if (!icon) report.Problem("icon", "not set");
    if (!timerText) report.Problem("timerText", "not set");
}

// ---------------------------------------------------------------------------------------------
// Alert dot

void BattlePassAlertIndicator::AddListeners() {
    // Three events call UpdateState directly. The claim event carries arguments, so it goes
    // through OnRewardsClaimed, which drops them.
    EventBus::BattlePassSeasonExperienceChanged.Subscribe(this, &BattlePassAlertIndicator::UpdateState);
    EventBus::BattlePassStageRewardsClaimed.Subscribe(this, &BattlePassAlertIndicator::OnRewardsClaimed);
    EventBus::BattlePassSeasonStarted.Subscribe(this, &BattlePassAlertIndicator::UpdateState);
    EventBus::BattlePassSeasonEnded.Subscribe(this, &BattlePassAlertIndicator::UpdateState);
}

// Mirrors AddListeners pair by pair; an event added there needs its line here, or it would keep a
// pointer to this indicator.
void BattlePassAlertIndicator::RemoveListeners() {
    EventBus::BattlePassSeasonExperienceChanged.Unsubscribe(this, &BattlePassAlertIndicator::UpdateState);
    EventBus::BattlePassStageRewardsClaimed.Unsubscribe(this, &BattlePassAlertIndicator::OnRewardsClaimed);
    EventBus::BattlePassSeasonStarted.Unsubscribe(this, &BattlePassAlertIndicator::UpdateState);
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassAlertIndicator::UpdateState);
}

// The season is tested first, so stages are not searched without one. The found index is ignored:
// only whether there is one matters.
bool BattlePassAlertIndicator::CheckConditions() {
    int32_t index = 0;
    return BattlePassHelper::Data().IsActiveSeason() &&
           BattlePassHelper::TryGetFirstIndexNotClaimedReward(index);
}

} // namespace Orvane::BattlePass
