/*
 * Fills and drives the four battle-pass popups. Each Show copies the current season state from
 * BattlePassHelper into the widgets and subscribes to the season-end event, whose handler hides
 * the popup; Hide drops that subscription, and OnDestroy drops it again for a popup destroyed
 * without being hidden. Countdowns read Global::BattlePassManager every frame instead of keeping a
 * time of their own. The ladder popup also listens for experience and claims and moves its list
 * through UpdateFocus, which must finish a running scroll before it starts another. Widgets are
 * optional at run time: code skips an absent one, and Validate reports those the popup is expected
 * to have.
 */
#include "game/meta/BattlePassPopups.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/TimeManager.h"
#include "game/meta/BattlePassManager.h"
#include "game/store/IAP.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassPopup);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassBuyStagePopup);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassPurchaseSeasonPopup);
ENGINE_REGISTER_COMPONENT(Orvane::BattlePass::BattlePassStartSeasonPopup);

namespace Orvane::BattlePass {

namespace {

/// The season number, name and artwork, the same on every battle-pass popup.
void FillSeasonHeader(Engine::UI::Label* number, Engine::UI::Label* name, Engine::UI::Image* image) {
    const BattlePassSeasonConfig& config = BattlePassHelper::GetCurrentSeasonConfig();
    // Adding 1 turns the completed-season value into a number for the player: 0 reads as season 1,
    // 2 as season 3.
    if (number)
        number->SetText(Engine::Localization::Format(Engine::Localization::Get("battle_pass_season_n"),
                                                     BattlePassHelper::GetIndexCompletedSeasons() + 1));
    if (name) name->SetText(Engine::Localization::Get(config.SeasonName()));
    // A design without artwork leaves the image as the template set it.
    if (image && config.BackgroundSeason()) image->SetSprite(config.BackgroundSeason());
}

// Skips a label that is not set or no longer exists, so callers need no check of their own.
void SetText(const Engine::Ref<Engine::UI::Label>& label, const std::string& text) {
    if (Engine::UI::Label* l = label.Get()) l->SetText(text);
}

} // namespace

// The explicit int64_t in std::max is required: the literal 0 is an int, and type deduction would
// fail on two different types. A value of -1 is formatted as 0.
std::string SeasonCountdownText(int64_t remainingSeconds) {
    // Just before the tick that ends the season the time can be a little below zero: it reads 0.
    return TimeManager::GetLocalizedStringFromRemainingTime(std::max<int64_t>(remainingSeconds, 0));
}

// ---------------------------------------------------------------------------------------------
// Battle pass popup

void BattlePassPopup::Awake() {
    PopupBase::Awake();
    // Stays off while the popup appears; OnScreenShown turns it on just before the first focus.
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(false);
}

void BattlePassPopup::Show(std::shared_ptr<UI::ScreenParameters> p) {
    PopupBase::Show(p);
    // Must be set before RefreshPremiumHeader below, which looks up the purchase by this design's
    // id.
    seasonConfig = &BattlePassHelper::GetCurrentSeasonConfig();
    FillSeasonHeader(seasonNumberText.Get(), seasonNameText.Get(), seasonImage.Get());
    SetText(premiumHeaderText, Engine::Localization::Get(seasonConfig->SeasonName()));

    if (BattlePassExperienceBar* bar = experienceBar.Get()) {
        const int32_t level = BattlePassHelper::GetCurrentLevel();
        // At the top level there is no next stage to measure progress towards, so the bar gets
        // only the level instead of an amount and a maximum.
        if (BattlePassHelper::IsMaxLevel())
            bar->SetExperience(level, false);
        else
            bar->SetExperience(BattlePassHelper::GetExperienceOnCurrentLevel(),
                               BattlePassHelper::GetMaxExperienceOnCurrentLevel(), level, false, false);
    }

    stageElements.clear();
    if (Engine::UI::RectTransform* list = stagesList.Get()) {
        // Logged once here; the loop condition tests the template too, so the popup still opens
        // with its header and countdown.
        if (!stageTemplate)
            Engine::Log::Error("battle pass popup: no stage entry template; the ladder is empty");
        const int32_t count = BattlePassHelper::GetMaxLevel();
        for (int32_t i = 0; stageTemplate && i < count; ++i) {
            Engine::GameObject* o = Engine::Instantiate(stageTemplate, &list->GetTransform());
            auto* entry = o ? o->GetComponent<BattlePassStageContentUI>() : nullptr;
            // The same template would fail for every stage, so the first failure removes its
            // half-made object and ends the loop instead of logging once per stage. The object
            // itself may be null, which is why the message names the template's file.
            if (!entry) {
                Engine::Log::Error("{}: the stage entry has no BattlePassStageContentUI",
                                   stageTemplate->File());
                if (o) Engine::DestroyImmediate(o);
                break;
            }
            // Object names count from 1 while Init takes the 0-based index: the entry for index 0
            // is "Stage1".
            o->SetName("Stage" + std::to_string(i + 1));
            entry->Init(i);
            stageElements.emplace_back(entry);
        }
    }

    RefreshPremiumHeader();
    // Comes after the entries are built, because the handlers refresh them and scroll to them.
    Subscribe();
    if (UI::ButtonUI* b = activateButton.Get())
        b->Clicked.Subscribe(this, &BattlePassPopup::OpenPremiumPopup);
    if (UI::ButtonUI* b = premiumHeaderButton.Get())
        b->Clicked.Subscribe(this, &BattlePassPopup::OpenPremiumPopup);
    // Writes the countdown at once, so the popup does not show the template's text until the next
    // frame.
    Update();
}

void BattlePassPopup::OnScreenShown() {
    PopupBase::OnScreenShown();
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(true);
    UpdateFocus(ScrollDuration);
}

void BattlePassPopup::Hide() {
    PopupBase::Hide();
    // Ends a scroll still in progress and resets the handle, so IsScrolling reads false from here
    // on.
    scrollAnimation.Kill();
    scrollAnimation = {};
    Unsubscribe();
}

void BattlePassPopup::Update() {
    if (Engine::UI::Label* text = timerText.Get())
        text->SetText(SeasonCountdownText(Global::BattlePassManager().RemainingTimeSeason()));
}

void BattlePassPopup::OnDestroy() {
    Unsubscribe();
}

void BattlePassPopup::Subscribe() {
    // The flag keeps Subscribe and Unsubscribe paired: a repeated Show does not register the
    // handlers twice, and OnDestroy after Hide does nothing.
    if (subscribed) return;
    subscribed = true;
    EventBus::BattlePassSeasonEnded.Subscribe(this, &BattlePassPopup::OnSeasonEnded);
    EventBus::BattlePassSeasonExperienceChanged.Subscribe(this, &BattlePassPopup::OnExperienceChanged);
    EventBus::BattlePassStageRewardsClaimed.Subscribe(this, &BattlePassPopup::OnRewardsClaimed);
}

void BattlePassPopup::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassPopup::OnSeasonEnded);
    EventBus::BattlePassSeasonExperienceChanged.Unsubscribe(this, &BattlePassPopup::OnExperienceChanged);
    EventBus::BattlePassStageRewardsClaimed.Unsubscribe(this, &BattlePassPopup::OnRewardsClaimed);
}

void BattlePassPopup::OnSeasonEnded() {
    // A season that ends while the popup is already on its way out must not start a second hide.
    if (!IsHiding()) Hide();
}

void BattlePassPopup::OnExperienceChanged() {
    // The bar keeps the values it was shown with; the ladder follows at once.
    RefreshStages();
    UpdateFocus(ScrollDuration);
}

void BattlePassPopup::OnRewardsClaimed(int, bool) {
    // The claimed stage and row are not needed: UpdateFocus asks BattlePassHelper again which
    // stage matters now.
    UpdateFocus(ScrollDuration);
}

void BattlePassPopup::RefreshStages() {
    for (const auto& ref : stageElements)
        if (BattlePassStageContentUI* entry = ref.Get()) entry->UpdateState();
}

void BattlePassPopup::RefreshPremiumHeader() {
    // Without a design the button stays interactable; otherwise only a recorded purchase of this
    // design's id turns it off.
    if (UI::ButtonUI* b = premiumHeaderButton.Get())
        b->SetInteractable(!seasonConfig || !BattlePassHelper::Data().IsPurchased(seasonConfig->ID()));
}

void BattlePassPopup::OpenPremiumPopup() {
    UI::UIController* ui = Global::UIController();
    if (!ui) return;
    auto parameters = std::make_shared<BattlePassPurchaseSeasonPopup::Parameters>();
    // The callback belongs to another popup's parameters and may outlive this popup, so it holds a
    // Ref and does nothing once this popup is gone.
    Engine::Ref<BattlePassPopup> self(this);
    parameters->Purchased = [self] {
        if (BattlePassPopup* popup = self.Get()) {
            popup->RefreshPremiumHeader();
            popup->RefreshStages();
        }
    };
    ui->ShowScreen<BattlePassPurchaseSeasonPopup>(parameters);
}

BattlePassStageContentUI* BattlePassPopup::StageElement(int32_t index) const {
    // Matches the index held by the entry, not its position in the vector, and passes over entries
    // that have been destroyed.
    for (const auto& ref : stageElements)
        if (BattlePassStageContentUI* entry = ref.Get(); entry && entry->IndexStage() == index) return entry;
    return nullptr;
}

float BattlePassPopup::FocusPosition(int32_t index) const {
    Engine::UI::RectTransform* list = stagesList.Get();
    Engine::UI::ScrollRect* scroll = scrollView.Get();
    BattlePassStageContentUI* entry = StageElement(index);
    // 0 is the top of the list, the fallback when there is nothing to measure.
    if (!list || !scroll || !entry) return 0.0f;
    // Newly created entries have no final position until the layout has run; without the rebuild
    // the y and the heights read below could be out of date.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    // Entries below the list's top can have a negative anchored y; the absolute value gives the
    // distance down the list.
    const float y = std::fabs(Engine::UI::RectTransform::Of(entry->GetGameObject()).AnchoredPosition().y);
    const float view = Engine::UI::RectTransform::Of(scroll->GetGameObject()).GetRect().Height;
    const float content = list->GetRect().Height;
    // With y 1000 and a view of 600 the target is 700. Content of 1200 limits it to 600, and y 100
    // gives -200, raised to 0. For content of 400 the limit itself is -200, so the outer max has
    // to come last to bring it back to 0.
    const float target = y - 0.5f * view;
    // A list shorter than its view stays at the top.
    return std::max(0.0f, std::min(target, content - view));
}

void BattlePassPopup::UpdateFocus(float duration) {
    Engine::UI::RectTransform* list = stagesList.Get();
    // With no list or no entries nothing moves, and focusedStage keeps its last value.
    if (!list || stageElements.empty()) return;
    if (scrollAnimation.IsActive()) {
        // Its completion forgets the handle: complete a copy that outlives the call.
        Engine::TweenHandle running = scrollAnimation;
        // The old scroll has to finish before the new one is set up: its completion clears
        // scrollAnimation and enables dragging, which would wipe the new handle and unlock the
        // list in mid-scroll if it ran later.
        running.Complete();
    }
    focusedStage = BattlePassHelper::GetFocusStageIndex();
    const float target = FocusPosition(focusedStage);
    Engine::UI::ScrollRect* scroll = scrollView.Get();
    if (scroll) {
        // Drops any speed left from the player's last drag, which would otherwise work against the
        // scroll.
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
    // Only y changes; the list keeps its horizontal position.
    const glm::vec2 to(list->AnchoredPosition().x, target);
    Engine::Ref<BattlePassPopup> self(this);
    // Shared by the immediate and the animated path. The popup may be destroyed before the tween
    // ends, hence the Ref, and one that is hiding keeps its scroll view off.
    auto done = [self] {
        BattlePassPopup* popup = self.Get();
        if (!popup) return;
        popup->scrollAnimation = {};
        if (Engine::UI::ScrollRect* s = popup->scrollView.Get(); s && !popup->IsHiding()) s->SetEnabled(true);
    };
    // Without a tween there is no completion to wait for, so done is called directly; otherwise
    // the scroll view disabled above would stay off.
    if (duration <= 0.0f) {
        list->SetAnchoredPosition(to);
        done();
        return;
    }
    // Unscaled time lets the scroll run even while game time is slowed or paused. The completion
    // is what gives dragging back to the player.
    scrollAnimation = Engine::UI::UITweens::AnchorPos(list, to, duration).SetUnscaled().OnComplete(done);
}

// The season image, the premium caption and the two buttons that open the premium popup are not
// reported here; Show works without them.
void BattlePassPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!seasonNumberText) report.Problem("seasonNumberText", "not set");
    if (!seasonNameText) report.Problem("seasonNameText", "not set");
    if (!experienceBar) report.Problem("experienceBar", "not set");
    if (!scrollView) report.Problem("scrollView", "not set");
    if (!stagesList) report.Problem("stagesList", "not set");
    if (!timerText) report.Problem("timerText", "not set");
    if (!stageTemplate) report.Problem("stageTemplate", "not set");
}

// ---------------------------------------------------------------------------------------------
// Buy-stage popup

void BattlePassBuyStagePopup::Show(std::shared_ptr<UI::ScreenParameters> p) {
    PopupBase::Show(p);
    ShowOffer();
    if (Engine::UI::Image* image = seasonImage.Get())
        if (const auto& art = BattlePassHelper::GetCurrentSeasonConfig().BackgroundSeason())
            image->SetSprite(art);
    // Paired with the Unsubscribe in Hide and OnDestroy.
    EventBus::BattlePassSeasonEnded.Subscribe(this, &BattlePassBuyStagePopup::OnSeasonEnded);
    if (UI::ButtonUI* b = buyButton.Get())
        b->Clicked.Subscribe(this, &BattlePassBuyStagePopup::OnBuyButtonClicked);
}

void BattlePassBuyStagePopup::ShowOffer() {
    // Level and price are remembered as the offer the player sees; OnBuyButtonClicked compares
    // them with the current values before paying. At level 3 the labels read 3 and 4.
    level = BattlePassHelper::GetCurrentLevel();
    price = BattlePassHelper::GetStagePrice();
    SetText(currentLevelText, std::to_string(level));
    SetText(nextLevelText, std::to_string(level + 1));
    SetText(priceText, IntegerFormatter::FormatToShort(price));
}

void BattlePassBuyStagePopup::OnBuyButtonClicked() {
    // Ignores taps while the popup is hiding, and at the top level, where there is no next stage
    // to sell.
    if (IsHiding() || BattlePassHelper::IsMaxLevel()) return;
    // The level is compared as well as the price, because another stage may cost the same: an
    // offer for 3 to 4 must not buy 4 to 5. Either difference shows the new offer and ends this
    // tap without paying.
    if (BattlePassHelper::GetCurrentLevel() != level || BattlePassHelper::GetStagePrice() != price) {
        ShowOffer();
        return;
    }
    // A failed purchase leaves the popup open with its offer unchanged.
    if (BattlePassHelper::TryBuyStage()) Hide();
}

void BattlePassBuyStagePopup::OnSeasonEnded() {
    if (!IsHiding()) Hide();
}

void BattlePassBuyStagePopup::Hide() {
    PopupBase::Hide();
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassBuyStagePopup::OnSeasonEnded);
}

void BattlePassBuyStagePopup::OnDestroy() {
    // Covers destruction without Hide. There is no flag as in BattlePassPopup, so after a normal
    // Hide this removes a handler that is already gone.
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassBuyStagePopup::OnSeasonEnded);
}

void BattlePassBuyStagePopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!currentLevelText) report.Problem("currentLevelText", "not set");
    if (!nextLevelText) report.Problem("nextLevelText", "not set");
    if (!priceText) report.Problem("priceText", "not set");
    if (!buyButton) report.Problem("buyButton", "not set");
}

// ---------------------------------------------------------------------------------------------
// Premium purchase popup (shown; sells nothing yet)

void BattlePassPurchaseSeasonPopup::Show(std::shared_ptr<UI::ScreenParameters> p) {
    PopupBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    FillSeasonHeader(seasonNumberText.Get(), seasonNameText.Get(), seasonImage.Get());
    EventBus::BattlePassSeasonEnded.Subscribe(this, &BattlePassPurchaseSeasonPopup::OnSeasonEnded);

    // May be null; then no listener is added, and the price and loading widgets stay as the
    // template set them.
    product = BattlePassHelper::GetCurrentSeasonConfig().IAPID().Item();
    // The listener is needed only while store data is pending; until it arrives the loading object
    // takes the place of the price label.
    if (product && !product->IsStoreDataLoaded()) {
        Engine::Ref<BattlePassPurchaseSeasonPopup> self(this);
        storeDataListener = product->OnStoreDataLoaded.AddListener([self] {
            if (BattlePassPurchaseSeasonPopup* popup = self.Get()) popup->OnStoreDataLoaded();
        });
        if (Engine::UI::Label* text = priceText.Get()) text->GetGameObject().SetActive(false);
        if (Engine::GameObject* loading = loadingStateObject.Get()) loading->SetActive(true);
    }
    EventBus::ProductPurchased.Subscribe(this, &BattlePassPurchaseSeasonPopup::OnProductPurchased);
    // Must be set before the Update call, which returns at once while it is false.
    counting = true;
    Update();
}

void BattlePassPurchaseSeasonPopup::OnStoreDataLoaded() {
    if (Engine::UI::Label* text = priceText.Get()) text->GetGameObject().SetActive(true);
    if (Engine::GameObject* loading = loadingStateObject.Get()) loading->SetActive(false);
    // The listener serves once: it is removed as soon as the data arrives, and 0 then marks that
    // none is registered, so OnDestroy does not remove it again.
    if (product && storeDataListener) product->OnStoreDataLoaded.RemoveListener(storeDataListener);
    storeDataListener = 0;
}

void BattlePassPurchaseSeasonPopup::Update() {
    // Counts only between Show and Hide.
    if (!counting) return;
    const int64_t remaining = Global::BattlePassManager().RemainingTimeSeason();
    // Unlike the ladder popup, a time below zero leaves the last text in place: 0 is still
    // written, -1 is not.
    if (remaining < 0) return;
    SetText(timerText, Engine::Localization::Format(Engine::Localization::Get(TimerLocalizationKey),
                                                    SeasonCountdownText(remaining)));
}

void BattlePassPurchaseSeasonPopup::OnSeasonEnded() {
    if (!IsHiding()) Hide();
}

void BattlePassPurchaseSeasonPopup::Hide() {
    PopupBase::Hide();
    // Only the season event is dropped here; the purchase subscription and a pending store
    // listener stay until OnDestroy.
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassPurchaseSeasonPopup::OnSeasonEnded);
    counting = false;
}

void BattlePassPurchaseSeasonPopup::OnDestroy() {
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassPurchaseSeasonPopup::OnSeasonEnded);
    EventBus::ProductPurchased.Unsubscribe(this, &BattlePassPurchaseSeasonPopup::OnProductPurchased);
    // The product is not owned by this popup, so a listener still waiting for store data has to be
    // taken off it here.
    if (product && storeDataListener) product->OnStoreDataLoaded.RemoveListener(storeDataListener);
    storeDataListener = 0;
}

// The season image, the price label and the loading object are not reported here; the code skips
// them when they are absent.
void BattlePassPurchaseSeasonPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!seasonNumberText) report.Problem("seasonNumberText", "not set");
    if (!seasonNameText) report.Problem("seasonNameText", "not set");
    if (!timerText) report.Problem("timerText", "not set");
    if (!buyButton) report.Problem("buyButton", "not set");
}

// ---------------------------------------------------------------------------------------------
// Start-of-season popup

void BattlePassStartSeasonPopup::Show(std::shared_ptr<UI::ScreenParameters> p) {
    PopupBase::Show(p);
    FillSeasonHeader(seasonNumberText.Get(), seasonNameText.Get(), seasonImage.Get());
    SetText(seasonDescriptionText,
            Engine::Localization::Get(BattlePassHelper::GetCurrentSeasonConfig().Description()));
    EventBus::BattlePassSeasonEnded.Subscribe(this, &BattlePassStartSeasonPopup::OnSeasonEnded);
    if (UI::ButtonUI* b = gotItButton.Get())
        b->Clicked.Subscribe(this, &BattlePassStartSeasonPopup::OnGotItButtonClicked);
}

void BattlePassStartSeasonPopup::OnGotItButtonClicked() {
    // A second tap during the hide has no effect.
    if (!IsHiding()) Hide();
}

void BattlePassStartSeasonPopup::OnSeasonEnded() {
    if (!IsHiding()) Hide();
}

void BattlePassStartSeasonPopup::Hide() {
    PopupBase::Hide();
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassStartSeasonPopup::OnSeasonEnded);
}

void BattlePassStartSeasonPopup::OnScreenHidden() {
    PopupBase::OnScreenHidden();
    // The ladder follows the announcement, but not for a season that has ended meanwhile.
    if (!Global::BattlePassManager().IsSeasonActive()) return;
    // Hiding by the button and hiding by the season's end both lead here, which is why the season
    // is checked first. Without a UI controller nothing opens.
    if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<BattlePassPopup>();
}

void BattlePassStartSeasonPopup::OnDestroy() {
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &BattlePassStartSeasonPopup::OnSeasonEnded);
}

// Only the season image goes unreported here, since FillSeasonHeader can do without it.
void BattlePassStartSeasonPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!seasonNumberText) report.Problem("seasonNumberText", "not set");
    if (!seasonNameText) report.Problem("seasonNameText", "not set");
    if (!seasonDescriptionText) report.Problem("seasonDescriptionText", "not set");
    if (!gotItButton) report.Problem("gotItButton", "not set");
}

} // namespace Orvane::BattlePass
