#pragma once
// The tiles of the store page: the free coins, the free gems and the coin packs.
//
// FreeCoinsStoreContentUI / FreeGemsStoreContentUI: the amount a claim grants (coins scaled with the
// completed levels, in the short form; gems as they stand) and, by readiness, either the rewarded
// button (ready: remaining time below zero) or the countdown to readiness in localized units. While
// enabled the tile joins the Update layer: it refreshes the countdown every frame and brings the button
// back as soon as the reward is ready, with no need to reopen the page (and takes it away as soon as the
// reward is no longer ready: taken elsewhere, or the clock went back). A watched video claims through the
// store manager, starts the countdown and flies the currency from the button (with sound).
//
// IAPCoinsContentUI: one coin pack (`iap`, a product of the purchase bank). It shows the coins the pack
// grants (converted, short form), the price in gems on every price label and a "-25%" badge for a
// discount of 0.25 (hidden for none). It can be pressed, and shows its active look, exactly while the
// gems cover the price (checked again on every change of the gems). A press buys through the purchase
// flow, whose coin flight plays only for a purchase that went through. A product that cannot be sold
// as a coin pack (not priced in gems, no coins) is reported with the file and the pack and shown
// unavailable, never sold.
//
// StoreCoinPacksUI fills its container with one `packTemplate` tile per pack of the store's catalogue
// (StoreManager::CoinPacks), in catalogue order, when it is created. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "game/core/UpdateSystem.h"
#include "game/store/IAP.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/RewardedButton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::UI {

/// What the two free-reward tiles share; the tile of each currency says which reward it is.
class FreeRewardStoreContentUI : public Engine::Component,
                                 public IUpdatable,
                                 public Engine::UI::IValidatable {
public:
    RewardedButton* Button() const { return button.Get(); }
    Engine::UI::Label* ValueText() const { return valueText.Get(); }
    Engine::UI::Label* TimerText() const { return timerText.Get(); }
    /// True while the countdown shows (the reward is not ready).
    bool IsTimerEnabled() const { return isTimerEnabled; }
    /// The button when the reward is ready, else the countdown.
    void SetState();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateObject(UpdateLayer layer, float deltaTime) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

protected:
    template <class T> static void DescribeTile(Engine::Fields<T>& f) {
        f.Field("button", &T::button).Field("valueText", &T::valueText).Field("timerText", &T::timerText);
    }
    /// Seconds until the reward is ready; below zero once it is.
    virtual int64_t RemainingTime() const = 0;
    /// The text of the amount a claim grants now.
    virtual std::string AmountText() const = 0;
    virtual void Claim() = 0;
    virtual ECurrencyType Currency() const = 0;

    Engine::Ref<RewardedButton> button;
    Engine::Ref<Engine::UI::Label> valueText;
    Engine::Ref<Engine::UI::Label> timerText;
    bool isTimerEnabled = false;

private:
    void OnRewardedVideoWatched();
    void ShowRemaining(int64_t remaining);
};

class FreeCoinsStoreContentUI : public FreeRewardStoreContentUI {
    ENGINE_COMPONENT(FreeCoinsStoreContentUI)
public:
    static void Describe(Engine::Fields<FreeCoinsStoreContentUI>& f) { DescribeTile(f); }

protected:
    int64_t RemainingTime() const override;
    std::string AmountText() const override;
    void Claim() override;
    ECurrencyType Currency() const override { return ECurrencyType::Soft; }
};

class FreeGemsStoreContentUI : public FreeRewardStoreContentUI {
    ENGINE_COMPONENT(FreeGemsStoreContentUI)
public:
    static void Describe(Engine::Fields<FreeGemsStoreContentUI>& f) { DescribeTile(f); }

protected:
    int64_t RemainingTime() const override;
    std::string AmountText() const override;
    void Claim() override;
    ECurrencyType Currency() const override { return ECurrencyType::Hard; }
};

class IAPCoinsContentUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(IAPCoinsContentUI)
public:
    /// The discount badge's text; {0} takes the whole percent.
    static constexpr const char* DiscountFormat = "-{0}%";

    static void Describe(Engine::Fields<IAPCoinsContentUI>& f) {
        f.Field("iap", &IAPCoinsContentUI::iap)
            .Field("button", &IAPCoinsContentUI::button)
            .Field("valueText", &IAPCoinsContentUI::valueText)
            .Field("priceTexts", &IAPCoinsContentUI::priceTexts)
            .Field("activeStateObject", &IAPCoinsContentUI::activeStateObject)
            .Field("inactiveStateObject", &IAPCoinsContentUI::inactiveStateObject)
            .Field("discountContent", &IAPCoinsContentUI::discountContent)
            .Field("discountText", &IAPCoinsContentUI::discountText);
    }

    /// The pack shown, or nullptr when `iap` names no product.
    const Integrations::IAP::IAPConfig* IAPConfig() const { return iap.Item(); }
    /// Points the tile at another pack and shows it (the page builds its tiles this way).
    void SetPack(const Integrations::IAP::IAPID& pack);
    ButtonUI* Button() const { return button.Get(); }
    Engine::UI::Label* ValueText() const { return valueText.Get(); }
    Engine::UI::Label* DiscountText() const { return discountText.Get(); }
    Engine::GameObject* DiscountContent() const { return discountContent.Get(); }
    Engine::GameObject* ActiveStateObject() const { return activeStateObject.Get(); }
    Engine::GameObject* InactiveStateObject() const { return inactiveStateObject.Get(); }
    const std::vector<Engine::Ref<Engine::UI::Label>>& PriceTexts() const { return priceTexts; }
    /// Whether the pack can be bought now (sellable and the gems cover its price).
    bool IsAffordable() const;
    /// Interactability and the active or inactive look, by IsAffordable.
    void CheckForPurchase();

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void Refresh();
    void SetPriceText();
    void OnCurrencyAmountChanged(ECurrencyType currency);
    void OnButtonClicked();
    /// The pack if it can be sold as a coin pack (reported once otherwise), else nullptr.
    const Integrations::IAP::IAPConfig* SellablePack() const;

    Integrations::IAP::IAPID iap;
    Engine::Ref<ButtonUI> button;
    Engine::Ref<Engine::UI::Label> valueText;
    std::vector<Engine::Ref<Engine::UI::Label>> priceTexts;
    Engine::Ref<Engine::GameObject> activeStateObject;
    Engine::Ref<Engine::GameObject> inactiveStateObject;
    Engine::Ref<Engine::GameObject> discountContent;
    Engine::Ref<Engine::UI::Label> discountText;
};

class StoreCoinPacksUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(StoreCoinPacksUI)
public:
    static void Describe(Engine::Fields<StoreCoinPacksUI>& f) {
        f.Field("container", &StoreCoinPacksUI::container)
            .Field("packTemplate", &StoreCoinPacksUI::packTemplate);
    }

    /// The tiles made, in catalogue order.
    std::vector<IAPCoinsContentUI*> Tiles() const;

    void Awake() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::RectTransform> container;
    Engine::Asset<Engine::Template> packTemplate;
};

} // namespace Orvane::UI
