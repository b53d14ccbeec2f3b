#pragma once
// The lobby's balls page: the merge board of the balls the cannon fires (buy, merge, sell).
//
//   first frame   UpdateBuyButton; the buy and merge-all buttons are subscribed, and BallChanged,
//                 InventoryExpanded, TalentPurchased and CurrencyAmountChanged (soft currency only)
//                 each run UpdateBuyButton and UpdatePower, also while the page is hidden; left when
//                 the page is destroyed
//   enabled       the merge-all button shows only once the board has been enlarged at least once;
//                 the power shown is taken as it stands (no pop) and written
//   UpdateBuyButton   the price of the next ball in the short number form; the button can be pressed
//                 exactly while a cell is free and the coins cover the price
//   UpdatePower   the board's power in the short form; when it changed since last shown, the text
//                 pops in (a running pop is completed first, so the text never stays small)
//   buy           BallsManager::Purchase, then the purchase sound
//   merge-all     the whole lobby stops taking input (its canvas group's raycasts) and the grid merges
//                 every pair in passes (BallMatrix); after the first pass the power updates, at the
//                 end the lobby takes input again and the buy button and power update
// The grid rebuilds itself every time the page is shown (BallMatrix). The page follows the lobby's page
// contract (game/ui/lobby/LobbyTabs.h): it lives as long as its lobby and is shown and hidden by its
// tab. Main thread only.
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/balls/ui/BallMatrix.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/lobby/LobbyTabs.h"

#include <cstdint>

namespace Orvane {
enum class ECurrencyType : int32_t;
}

namespace Orvane::UI::Lobby::Pages {

class LobbyBallsPage : public LobbyPageBase, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LobbyBallsPage)
public:
    /// Seconds of the power text's pop.
    static constexpr float PowerPopDuration = 0.25f;

    static void Describe(Engine::Fields<LobbyBallsPage>& f) {
        f.Field("priceText", &LobbyBallsPage::priceText)
            .Field("buyButton", &LobbyBallsPage::buyButton)
            .Field("mergeAllButton", &LobbyBallsPage::mergeAllButton)
            .Field("ballMatrix", &LobbyBallsPage::ballMatrix)
            .Field("powerValueText", &LobbyBallsPage::powerValueText)
            .Field("ballsContainer", &LobbyBallsPage::ballsContainer)
            .Field("trash", &LobbyBallsPage::trash);
    }

    ButtonUI* BuyButton() const { return buyButton.Get(); }
    ButtonUI* MergeAllButton() const { return mergeAllButton.Get(); }
    BallMatrix* Matrix() const { return ballMatrix.Get(); }
    Engine::UI::RectTransform* BallsContainer() const { return ballsContainer.Get(); }
    BallsTrash* Trash() const { return trash.Get(); }
    Engine::UI::Label* PriceText() const { return priceText.Get(); }
    Engine::UI::Label* PowerValueText() const { return powerValueText.Get(); }
    /// The power last shown.
    int32_t CurrentPower() const { return currentPower; }

    void UpdateBuyButton();
    void UpdatePower();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnBuyButtonClicked();
    void OnMergeAllButtonClicked();
    void OnBallChanged(int x, int y);
    void OnInventoryExpanded();
    void OnTalentPurchased();
    void OnCurrencyAmountChanged(ECurrencyType currency);
    void Refresh();
    /// Turns the whole lobby's input on or off (its canvas group's raycasts).
    void SetLobbyInput(bool enabled);

    Engine::Ref<Engine::UI::Label> priceText;
    Engine::Ref<ButtonUI> buyButton;
    Engine::Ref<ButtonUI> mergeAllButton;
    Engine::Ref<BallMatrix> ballMatrix;
    Engine::Ref<Engine::UI::Label> powerValueText;
    Engine::Ref<Engine::UI::RectTransform> ballsContainer;
    Engine::Ref<BallsTrash> trash;
    int32_t currentPower = 0;
    Engine::TweenHandle powerPop;
    bool subscribed = false;
};

} // namespace Orvane::UI::Lobby::Pages
