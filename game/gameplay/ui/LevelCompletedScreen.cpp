/*
 * Presents a finished level's result, grants its rewards and leads the player out of the level.
 * Show fills in the texts and hides the continue buttons; OnScreenShown then grants the rewards
 * and spawns one card for each, and the end of the last card reveals the buttons. The bonus button
 * can replace the cards with multiplied ones, and the continue button hides the screen and leaves
 * the level. receivedRewards carries the decision from the grant to the bonus, while
 * rewardsReceived, multiplied and leaving let each of these steps happen only once.
 */
#include "game/gameplay/ui/LevelCompletedScreen.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/core/Extensions.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/Saturating.h"
#include "game/core/Statics.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelRewards.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/RewardContentUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

ENGINE_REGISTER_COMPONENT(Orvane::UI::LevelCompletedScreen);

namespace Orvane::UI {

using Rewards::ERewardType;
using Rewards::Reward;

namespace {
/// value x m, held within the 32-bit range.
int32_t MultiplySaturated(int32_t value, int32_t m) {
    // The product is formed in 64 bits so it cannot overflow before it is clamped: 2,000,000,000 x
    // 3 is held at 2,147,483,647.
    const int64_t product = static_cast<int64_t>(value) * m;
    return static_cast<int32_t>(std::clamp<int64_t>(product, INT32_MIN, INT32_MAX));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Showing

void LevelCompletedScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    if (!parameters) {
        Engine::Log::Warn("level completed screen: shown without a result; showing an empty loss");
        parameters = std::make_shared<Parameters>();
    }
    currentSetting = nullptr;
    // The first setting with the right status wins. currentSetting points into
    // levelCompleteSettings, so the list must not change while the pointer is in use; it stays
    // null when no setting fits.
    for (const LevelCompleteSetting& setting : levelCompleteSettings)
        if (setting.Status == parameters->Status && !currentSetting) currentSetting = &setting;
    // Goes through all settings, so the objects of other outcomes are switched off as well. An
    // object listed under two statuses ends up as the later entry sets it.
    for (const LevelCompleteSetting& setting : levelCompleteSettings)
        for (const auto& object : setting.Objects)
            if (Engine::GameObject* o = object.Get()) o->SetActive(setting.Status == parameters->Status);

    const int32_t multiplier = Global::GeneralParameters().RewardsMultiplier();
    if (Engine::UI::Label* text = bonusText.Get())
        text->SetText(Engine::Localization::Format(Engine::Localization::Get(bonusTextFormat), multiplier));
    if (Engine::UI::Label* text = levelText.Get()) {
        if (const Flow::LevelController* controller = Flow::LevelController::Current())
            text->SetText(Engine::Localization::Format(Engine::Localization::Get(levelTextKey),
                                                       controller->LoadingLevelIndex() + 1));
        else
            text->GetGameObject().SetActive(false);
    }
    if (Engine::UI::Label* text = progressText.Get()) {
        // LevelProgress falls as the level is cleared, so it is turned round for display: 0.25
        // left gives 0.75. The clamp holds values outside 0..1.
        const float destroyed = std::clamp(1.0f - parameters->LevelProgress, 0.0f, 1.0f);
        text->SetText(Engine::Localization::Format(Engine::Localization::Get(progressTextKey),
                                                   Extensions::ToPercentages(destroyed)));
    }
    // Hidden until the rewards are granted and their cards shown; RevealContinueButtons brings
    // back what is inactive.
    for (const auto& object : continueButtons)
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
    if (ButtonUI* b = continueButton.Get())
        b->Clicked.Subscribe(this, &LevelCompletedScreen::OnContinueButton);
    if (RewardedButton* b = bonusButton.Get()) {
        b->SetPlacement(Servives::Ads::EAdPlacement::ad_rewarded_multiply_rewards);
        b->Rewarded.Subscribe(this, &LevelCompletedScreen::MultiplyRewards);
    }
    if (currentSetting) currentSetting->ShowSound.Play();
}

void LevelCompletedScreen::OnScreenShown() {
    ScreenBase::OnScreenShown();
    // Started here and not in Show, so the cards and coins do not play while the screen itself is
    // still appearing.
    ShowAndReceiveRewards();
}

void LevelCompletedScreen::LateUpdate() {
    // The fit is checked every frame, since the canvas scale, the safe area and the card's height
    // can change while the screen is up.
    FitCard();
}

void LevelCompletedScreen::FitCard() {
    Engine::UI::RectTransform* rect = card.Get();
    const Engine::UI::RectTransform* safe = safeArea.Get();
    const Engine::UI::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    const Engine::UI::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!rect || !safe || !parent || !canvas) return;
    // The sums below treat an anchored y of 0 as the parent's centre and let the card grow evenly
    // both ways, which holds only for centred anchors and pivot. Other layouts are left alone.
    if (rect->AnchorMin().y != 0.5f || rect->AnchorMax().y != 0.5f || rect->Pivot().y != 0.5f) return;
    const float px = std::max(canvas->ScaleFactor(), 1e-4f);
    Engine::Transform& transform = rect->GetTransform();
    // The scale from an earlier fit is part of the pixel sizes read below, so it has to be divided
    // out again. The floor avoids a division by zero.
    const float shown = std::max(transform.LocalScale().y, 1e-4f);
    // The ribbon stands out above the card's top edge; it must stay clear of the counters too.
    const Engine::UI::Rect own = rect->ScreenRect();
    float top = own.Y + own.Height;
    std::vector<Engine::UI::RectTransform*> parts;
    rect->GetGameObject().GetComponentsInChildren(parts);
    for (const Engine::UI::RectTransform* part : parts) {
        const Engine::UI::Rect r = part->ScreenRect();
        top = std::max(top, r.Y + r.Height);
    }
    // How far parts stand out above the card, in canvas units at scale 1. With a canvas scale of 2
    // and the card shown at 0.5, 40 px of overhang are 40 / (2 x 0.5) = 40 units.
    const float overhang = (top - (own.Y + own.Height)) / (px * shown);
    const float height = rect->GetRect().Height;
    const Engine::UI::Rect band = safe->ScreenRect();
    // The band is the safe area in canvas units, less clearTop above and clearBottom below.
    const float bandTop = (band.Y + band.Height) / px - clearTop;
    const float bandBottom = band.Y / px + clearBottom;
    const float need = height + overhang;
    const float room = bandTop - bandBottom;
    // Shrinks the card only when it does not fit. Height 1000 plus overhang 100 in a room of 880
    // gives 880 / 1100 = 0.8. The scale stops at 0.5, so in a very low band the card can still
    // stand out.
    const float scale = need > room && need > 0.0f ? std::clamp(room / need, 0.5f, 1.0f) : 1.0f;
    // Tiny differences are not written, so a card that has settled is not changed again every
    // frame.
    if (std::abs(scale - shown) > 1e-4f) transform.SetLocalScale({scale, scale, 1.0f});
    // Centred on the screen, unless that puts it out of the band.
    const Engine::UI::Rect p = parent->ScreenRect();
    const float centre = (p.Y + p.Height * 0.5f) / px;
    float y = 0.0f;
    // Moves the card down by what its top, ribbon included, exceeds the band. With centre 500,
    // scale 0.8 and bandTop 940, the top is 500 + (500 + 100) x 0.8 = 980, so y becomes -40.
    const float cardTop = centre + (height * 0.5f + overhang) * scale;
    if (cardTop > bandTop) y -= cardTop - bandTop;
    // Measured after the shift down. In the same example the bottom is 500 - 40 - 400 = 60. This
    // check comes last, so when both edges cannot fit, the bottom one is kept in the band.
    const float cardBottom = centre + y - height * 0.5f * scale;
    if (cardBottom < bandBottom) y += bandBottom - cardBottom;
    if (std::abs(rect->AnchoredPosition().y - y) > 0.01f)
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void LevelCompletedScreen::ShowAndReceiveRewards() {
    if (rewardsReceived || !parameters) return;
    // Set before anything is granted, so a second call while this one is running cannot grant
    // again.
    rewardsReceived = true;
    // The rule lives in the builder, which also grants: the cards below only show what it decided.
    Flow::LevelResult result;
    result.Status = parameters->Status;
    result.SoftReward = parameters->SoftReward;
    result.HardReward = parameters->HardReward;
    result.LevelProgress = parameters->LevelProgress;
    result.IsLeave = parameters->IsLeave;
    const Flow::LevelRewards rewards = Flow::LevelRewards::Build(result);
    // Kept beyond this call: HoldCounters matches the counters against it, and MultiplyRewards
    // grants from it again.
    receivedRewards = rewards.Rewards();
    isBonusRewardEnabled = rewards.CanMultiply();
    // The counters hold their old amounts first, so they count up as the coins land, not at once.
    HoldCounters();
    // The grant comes before any card appears and does not depend on the animations, so the player
    // has the rewards even if the screen goes away early.
    rewards.Grant();
    const GeneralParameters& general = Global::GeneralParameters();

    if (Engine::UI::RectTransform* root = rewardsRoot.Get())
        root->GetGameObject().SetActive(!receivedRewards.empty());
    if (receivedRewards.empty()) {
        // Nothing to show or multiply: no video for nothing, and the way on shows at once.
        isBonusRewardEnabled = false;
        HideBonus();
        RevealContinueButtons();
    } else {
        general.CurrencyAnimationSound().Play();
        for (size_t i = 0; i < receivedRewards.size(); ++i) {
            // Only the last card carries the callback. Each card starts one interval after the one
            // before, so the last to start is also the last to finish, and the buttons appear
            // after all the cards.
            const bool last = i + 1 == receivedRewards.size();
            Engine::Ref<LevelCompletedScreen> self(this);
            SpawnReward(receivedRewards[i], static_cast<float>(i) * RewardsAppearanceInverval,
                        last ? std::function<void()>([self] {
                            if (LevelCompletedScreen* s = self.Get()) s->OnLastRewardShown();
                        })
                             : std::function<void()>());
        }
    }
}

void LevelCompletedScreen::HoldCounters() {
    // Granted before the coins fly: the counters count up as they land, not at once.
    std::vector<CurrencyIndicator*> counters;
    // receivedRewards must be filled before this runs, and the grant must come after it. A counter
    // is held once for each matching reward, so two rewards in one currency hold it twice;
    // SpawnReward likewise starts one flight per currency card.
    GetGameObject().GetComponentsInChildren(counters);
    for (CurrencyIndicator* counter : counters)
        for (const Reward& reward : receivedRewards)
            if (reward.Type == ERewardType::Currency && reward.Currency == counter->Currency())
                counter->HoldForFlyIn();
}

void LevelCompletedScreen::SpawnReward(const Reward& reward, float delay, std::function<void()> onFinish) {
    Engine::UI::RectTransform* root = rewardsRoot.Get();
    // Without a rewardsRoot the card is placed directly under the screen.
    Rewards::RewardContentUI* card =
        Rewards::RewardContentUI::Spawn(reward, root ? &root->GetTransform() : &GetTransform());
    if (!card) {
        // No card for this kind (logged): the way on still comes when the card would have appeared.
        if (onFinish)
            Engine::Tweens::Wait(delay + AppearDuration)
                .SetUnscaled()
                .SetTarget(this)
                .OnComplete(std::move(onFinish));
        return;
    }
    spawnedRewards.emplace_back(card);
    Engine::Ref<Rewards::RewardContentUI> ref(card);
    // Copied because the callback runs after this method has returned, when the element behind the
    // reference may have changed or gone.
    const Reward shown = reward;
    Extensions::ScaleAppear(
        card->GetTransform(), AppearDuration,
        [ref, shown, onFinish = std::move(onFinish)] {
            Rewards::RewardContentUI* c = ref.Get();
            if (!c) return;
            // Only currency flies to a counter, starting from where the card stands. Other kinds,
            // or a missing animator, go straight on to onFinish.
            if (shown.Type == ERewardType::Currency)
                if (CurrencyAnimator* animator = CurrencyAnimator::Instance()) {
                    const glm::vec3 at = c->GetTransform().Position();
                    animator->Animate(shown.Currency, {at.x, at.y}, false);
                }
            if (onFinish) onFinish();
        },
        Engine::Ease::OutBack, delay)
        .SetTarget(&card->GetTransform());
}

void LevelCompletedScreen::OnLastRewardShown() {
    RevealContinueButtons();
    if (!isBonusRewardEnabled) HideBonus();
}

void LevelCompletedScreen::RevealContinueButtons() {
    for (const auto& object : continueButtons) {
        Engine::GameObject* o = object.Get();
        // A button that already shows is skipped, so a repeated call does not play its appearance
        // again.
        if (!o || o->ActiveSelf()) continue;
        o->SetActive(true);
        Extensions::ScaleAppear(o->GetTransform(), AppearDuration).SetTarget(&o->GetTransform());
    }
}

void LevelCompletedScreen::HideBonus() {
    if (RewardedButton* b = bonusButton.Get()) b->GetGameObject().SetActive(false);
}

bool LevelCompletedScreen::IsBonusOffered() const {
    const RewardedButton* b = bonusButton.Get();
    // Asks for the whole hierarchy, so the offer also counts as gone while a parent of the button
    // is inactive.
    return b && b->GetGameObject().ActiveInHierarchy();
}

bool LevelCompletedScreen::AreContinueButtonsShown() const {
    // Unset entries are ignored, so an empty list counts as shown.
    for (const auto& object : continueButtons)
        if (const Engine::GameObject* o = object.Get(); o && !o->ActiveSelf()) return false;
    return true;
}

std::vector<Rewards::RewardContentUI*> LevelCompletedScreen::SpawnedRewards() const {
    std::vector<Rewards::RewardContentUI*> cards;
    // A card marked for destruction may still be reachable through its reference, so it is
    // filtered out here.
    for (const auto& ref : spawnedRewards)
        if (Rewards::RewardContentUI* c = ref.Get(); c && !c->GetGameObject().IsDestroying())
            cards.push_back(c);
    return cards;
}

// ---------------------------------------------------------------------------------------------
// Bonus and continue

void LevelCompletedScreen::MultiplyRewards() {
    // Only a granted result that may be multiplied, and only once.
    if (!rewardsReceived || !isBonusRewardEnabled || multiplied || leaving) return;
    multiplied = true;
    HideBonus();
    // The old cards show the single amounts, so they are removed before new ones are spawned with
    // the multiplied amounts.
    for (const auto& ref : spawnedRewards)
        if (Rewards::RewardContentUI* c = ref.Get()) Engine::Destroy(&c->GetGameObject());
    spawnedRewards.clear();
    const int32_t m = Global::GeneralParameters().RewardsMultiplier();
    // Has to come before the extra grants, or the counters would already show the new amounts when
    // the coins take off.
    HoldCounters();
    // Starts at 1 because ShowAndReceiveRewards has granted the rewards once. With a multiplier of
    // 3 and 50 coins, two more grants of 50 bring the total to 150. A multiplier of 1 or less
    // grants nothing more.
    for (int32_t i = 1; i < m; ++i)
        Rewards::RewardExtensions::Receive(receivedRewards);
    // Must follow the grants, which need the single amounts; from here on receivedRewards holds
    // what the cards show, 150 in that example. max(m, 1) leaves the amounts as they were when
    // nothing extra was granted.
    for (Reward& reward : receivedRewards)
        reward.Amount = MultiplySaturated(reward.Amount, std::max(m, 1));
    for (const Reward& reward : receivedRewards)
        SpawnReward(reward, 0.0f, {});
    Global::GeneralParameters().CurrencyAnimationSound().Play();
}

void LevelCompletedScreen::OnContinueButton() {
    // Leaves the level once, however often the button is clicked; the same flag also makes
    // MultiplyRewards refuse from now on.
    if (leaving) return;
    leaving = true;
    Hide();
    if (Flow::LevelController* controller = Flow::LevelController::Current())
        controller->LeaveLevel();
    else
        Engine::Log::Warn("level completed screen: no level to leave");
}

void LevelCompletedScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    // card and safeArea are not reported, since FitCard simply leaves the card as the template has
    // it without them.
    if (!rewardsRoot) report.Problem("rewardsRoot", "not set");
    if (!continueButton) report.Problem("continueButton", "not set");
    if (!bonusButton) report.Problem("bonusButton", "not set");
    // Both outcomes need a setting, because Show takes the objects and the sound of the result
    // from it.
    for (const auto& status :
         {Levels::ELevelCompletionStatus::Success, Levels::ELevelCompletionStatus::Failed})
        if (std::none_of(levelCompleteSettings.begin(), levelCompleteSettings.end(),
                         [status](const LevelCompleteSetting& s) { return s.Status == status; }))
            report.Problem("levelCompleteSettings", status == Levels::ELevelCompletionStatus::Success
                                                        ? "no setting for a win"
                                                        : "no setting for a loss");
    for (size_t i = 0; i < levelCompleteSettings.size(); ++i)
        for (const auto& object : levelCompleteSettings[i].Objects)
            if (!object)
                report.Problem("levelCompleteSettings",
                               "setting " + std::to_string(i) + ": an object is not set");
}

} // namespace Orvane::UI
