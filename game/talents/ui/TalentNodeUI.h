#pragma once
// The talent tree as the player sees it: one node per position, and the popup that describes a talent
// and sells it.
//
// TalentNodeUI (one position): Init(talent, id) takes its type and position, shows the type's icon
// and its state. UpdateState (RefreshState is the same) asks the talents manager: exactly one of the
// inactive, ready and purchased looks shows by the position's state, and the alert mark shows exactly
// while the position can be bought now. A tap opens TalentPurchasePopup with the node's type, the state
// found by its last update, whether it is the free first talent, and Purchase as the callback.
// Purchase buys through the talents manager and, when the purchase went through, raises Purchased
// (the page refreshes every node then).
//
// TalentPurchasePopup (Screens/TalentPurchasePopup): the talent's localized title, its icon, and its
// description with the value filled in as {0} (FormatValue: Percentages writes value x 100 rounded to
// the nearest whole number, halves to even, so 0.125 is "12"; Integer writes the value rounded up, so
// 0.5 is "1"). By the state it was opened with: purchased shows the purchased mark; inactive shows what
// opens it; ready shows the purchase button: for the free first talent the "free" block, otherwise the
// price in gems on every price label, the button usable exactly while the gems cover it. The purchase
// button hides the popup, runs the callback and plays the upgrade sound (once per popup). Main thread
// only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Validation.h"
#include "game/core/Event.h"
#include "game/progress/TalentsData.h"
#include "game/talents/TalentsParameters.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvane::Talents {

class TalentNodeUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(TalentNodeUI)
public:
    static void Describe(Engine::Fields<TalentNodeUI>& f) {
        f.Field("button", &TalentNodeUI::button)
            .Field("icon", &TalentNodeUI::icon)
            .Field("inactiveState", &TalentNodeUI::inactiveState)
            .Field("readyState", &TalentNodeUI::readyState)
            .Field("purchasedState", &TalentNodeUI::purchasedState)
            .Field("alertObject", &TalentNodeUI::alertObject);
    }

    /// This node's talent was bought.
    Event<> Purchased;

    const TalentID& ID() const { return id; }
    ETalentType Talent() const { return talent; }
    ETalentState State() const { return state; }
    UI::ButtonUI* Button() const { return button.Get(); }
    /// Whether the alert mark shows.
    bool IsAlertShown() const;

    /// Takes the node's type and position, shows its icon and state.
    void Init(ETalentType talent, const TalentID& id);
    /// The state and the alert mark from the talents manager.
    void UpdateState();
    void RefreshState() { UpdateState(); }
    /// Buys the talent; Purchased when it went through.
    void Purchase();

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnButtonClicked();

    Engine::Ref<UI::ButtonUI> button;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::GameObject> inactiveState;
    Engine::Ref<Engine::GameObject> readyState;
    Engine::Ref<Engine::GameObject> purchasedState;
    Engine::Ref<Engine::GameObject> alertObject;
    ETalentType talent = ETalentType::BallsDamage;
    TalentID id{0, -1, -1};
    ETalentState state = ETalentState::Inactive;
};

} // namespace Orvane::Talents

namespace Orvane::UI {

class TalentPurchasePopup : public PopupBase {
    ENGINE_COMPONENT(TalentPurchasePopup)
public:
    struct Parameters : ScreenParameters {
        Talents::ETalentType Talent = Talents::ETalentType::BallsDamage;
        Talents::ETalentState State = Talents::ETalentState::Inactive;
        bool IsFree = false;
        /// Runs when the player buys the talent.
        std::function<void()> Purchased;
    };

    static void Describe(Engine::Fields<TalentPurchasePopup>& f) {
        f.Base<PopupBase>()
            .Field("titleText", &TalentPurchasePopup::titleText)
            .Field("icon", &TalentPurchasePopup::icon)
            .Field("descriptionText", &TalentPurchasePopup::descriptionText)
            .Field("priceTexts", &TalentPurchasePopup::priceTexts)
            .Field("purchaseButton", &TalentPurchasePopup::purchaseButton)
            .Field("purchasedObject", &TalentPurchasePopup::purchasedObject)
            .Field("priceObject", &TalentPurchasePopup::priceObject)
            .Field("freeObject", &TalentPurchasePopup::freeObject)
            .Field("inactiveObject", &TalentPurchasePopup::inactiveObject);
    }

    /// A talent's value as its description shows it: "12" for 0.125 as Percentages, "1" for 0.5 as
    /// Integer; empty for any other format.
    static std::string FormatValue(EFormatType format, float value);

    ButtonUI* PurchaseButton() const { return purchaseButton.Get(); }
    Engine::UI::Label* TitleText() const { return titleText.Get(); }
    Engine::UI::Label* DescriptionText() const { return descriptionText.Get(); }
    const std::vector<Engine::Ref<Engine::UI::Label>>& PriceTexts() const { return priceTexts; }
    Engine::GameObject* PurchasedObject() const { return purchasedObject.Get(); }
    Engine::GameObject* PriceObject() const { return priceObject.Get(); }
    Engine::GameObject* FreeObject() const { return freeObject.Get(); }
    Engine::GameObject* InactiveObject() const { return inactiveObject.Get(); }
    /// The price shown (0 when none is).
    int32_t Price() const { return price; }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnPurchaseButtonClicked();

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Label> titleText;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Label> descriptionText;
    std::vector<Engine::Ref<Engine::UI::Label>> priceTexts;
    Engine::Ref<ButtonUI> purchaseButton;
    Engine::Ref<Engine::GameObject> purchasedObject;
    Engine::Ref<Engine::GameObject> priceObject;
    Engine::Ref<Engine::GameObject> freeObject;
    Engine::Ref<Engine::GameObject> inactiveObject;
    std::shared_ptr<Parameters> parameters;
    int32_t price = 0;
    bool purchased = false;
};

} // namespace Orvane::UI
