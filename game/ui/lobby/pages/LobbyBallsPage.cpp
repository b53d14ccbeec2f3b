/*
 * Drives the lobby page where balls are bought and merged, keeping the price, the buy button and
 * the power text in step with the balls manager. Start subscribes to the buttons and the game
 * events, most of which lead to Refresh, and OnDestroy undoes this. currentPower holds the power
 * last shown, and UpdatePower compares against it to decide whether the text pops. Merging all
 * balls blocks the lobby's input until the matrix reports that it is done.
 */
#include "game/ui/lobby/pages/LobbyBallsPage.h"

#include "game/balls/BallsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/BallsData.h"
#include "game/progress/Currencies.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyBallsPage);

namespace Orvane::UI::Lobby::Pages {

void LobbyBallsPage::Start() {
    UpdateBuyButton();
    if (ButtonUI* b = buyButton.Get()) b->Clicked.Subscribe(this, &LobbyBallsPage::OnBuyButtonClicked);
    if (ButtonUI* b = mergeAllButton.Get()) b->Clicked.Subscribe(this, &LobbyBallsPage::OnMergeAllButtonClicked);
    EventBus::BallChanged.Subscribe(this, &LobbyBallsPage::OnBallChanged);
    EventBus::InventoryExpanded.Subscribe(this, &LobbyBallsPage::OnInventoryExpanded);
    EventBus::TalentPurchased.Subscribe(this, &LobbyBallsPage::OnTalentPurchased);
    EventBus::CurrencyAmountChanged.Subscribe(this, &LobbyBallsPage::OnCurrencyAmountChanged);
    subscribed = true;
}

void LobbyBallsPage::OnDestroy() {
    // Comes before the early return because UpdatePower is public and may have started a pop even
    // if Start never ran.
    powerPop.Kill();
    // A page destroyed before its first frame has subscribed to nothing.
    if (!subscribed) return;
    if (ButtonUI* b = buyButton.Get()) b->Clicked.UnsubscribeAll(this);
    if (ButtonUI* b = mergeAllButton.Get()) b->Clicked.UnsubscribeAll(this);
    EventBus::BallChanged.UnsubscribeAll(this);
    EventBus::InventoryExpanded.UnsubscribeAll(this);
    EventBus::TalentPurchased.UnsubscribeAll(this);
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
}

void LobbyBallsPage::OnEnable() {
    if (ButtonUI* b = mergeAllButton.Get())
        b->GetGameObject().SetActive(Global::BallsManager().Data().InventoryUpgradeLevel() > 0);
    // Taking the power over first makes the comparison in UpdatePower come out equal, so opening
    // the page shows no pop. On the first enable currentPower is 0, and a board power of 120 would
    // otherwise pop.
    currentPower = Global::BallsManager().GetCommonPower();
    UpdatePower();
    UpdateBuyButton();
}

void LobbyBallsPage::UpdateBuyButton() {
    const Balls::BallsManager& balls = Global::BallsManager();
    const int32_t price = balls.GetCurrentPrice();
    // Both conditions must hold: at a price of 50, 50 coins enable the button and 49 do not, and a
    // full board disables it whatever the coins.
    if (ButtonUI* b = buyButton.Get())
        b->SetInteractable(balls.IsExistEmptyField() &&
                           CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) >= price);
    if (Engine::UI::Label* text = priceText.Get()) text->SetText(IntegerFormatter::FormatToShort(price));
}

void LobbyBallsPage::UpdatePower() {
    const int32_t power = Global::BallsManager().GetCommonPower();
    Engine::UI::Label* text = powerValueText.Get();
    // Without a label the power is still recorded, so CurrentPower stays right.
    if (!text) {
        currentPower = power;
        return;
    }
    text->SetText(IntegerFormatter::FormatToShort(power));
    // The numbers are compared, not the texts, so a change too small to show in the short form
    // still pops.
    if (power != currentPower) {
        // Completing the running pop first puts the text back at its full scale, which the new pop
        // then starts from.
        if (powerPop.IsActive()) powerPop.Complete();
        powerPop = Extensions::ScaleAppear(text->GetTransform(), PowerPopDuration);
    }
    currentPower = power;
}

void LobbyBallsPage::Refresh() {
    UpdateBuyButton();
    UpdatePower();
}

// The cell's coordinates are not needed, since the price and the power belong to the whole board.
void LobbyBallsPage::OnBallChanged(int, int) {
    Refresh();
}

void LobbyBallsPage::OnInventoryExpanded() {
    Refresh();
}

void LobbyBallsPage::OnTalentPurchased() {
    Refresh();
}

// The price is paid in soft currency, so a change in another currency cannot alter the buy button.
void LobbyBallsPage::OnCurrencyAmountChanged(ECurrencyType currency) {
    if (currency == ECurrencyType::Soft) Refresh();
}

// Does not refresh the page itself; the display follows the events subscribed in Start.
void LobbyBallsPage::OnBuyButtonClicked() {
    Global::BallsManager().Purchase();
    const Audio::SoundID& sound = Global::GeneralParameters().PurchaseBallSound();
    if (sound.IsValid()) sound.Play();
}

void LobbyBallsPage::SetLobbyInput(bool enabled) {
    LobbyScreen* lobby = Lobby();
    // Falls back to the UI controller's lobby when the page has none of its own; with neither, the
    // input is left as it is.
    if (!lobby) {
        if (UIController* ui = Global::UIController()) lobby = ui->GetScreen<LobbyScreen>();
    }
    // A lobby on its way out keeps ignoring input.
    if (lobby && (!enabled || !lobby->IsHiding())) lobby->SetEnabled(enabled);
}

void LobbyBallsPage::OnMergeAllButtonClicked() {
    BallMatrix* matrix = ballMatrix.Get();
    if (!matrix || matrix->IsAutoMerging()) return;
    // Input goes off before the merge starts, so the callback that turns it on again comes later
    // even if the merge ends at once.
    SetLobbyInput(false);
    const Engine::Ref<LobbyBallsPage> self(this);
    // The first callback ends the run, restoring input and refreshing everything; the second
    // updates only the power while the merge is still going. Both check the Ref, since the page
    // may be gone by then.
    matrix->AnimateAutoMerge(
        [self] {
            if (!self) return;
            self->SetLobbyInput(true);
            self->Refresh();
        },
        [self] {
            if (self) self->UpdatePower();
        });
}

void LobbyBallsPage::Validate(Engine::UI::ValidationReport& report) const {
    if (!priceText) report.Problem("priceText", "not set");
    if (!buyButton) report.Problem("buyButton", "not set; no ball can be bought");
    if (!mergeAllButton) report.Problem("mergeAllButton", "not set");
    if (!ballMatrix) report.Problem("ballMatrix", "not set; the board is not shown");
    if (!powerValueText) report.Problem("powerValueText", "not set");
    if (!ballsContainer) report.Problem("ballsContainer", "not set");
}

} // namespace Orvane::UI::Lobby::Pages
