/*
 * Shows one position of the talent tree as a tile, and opens a popup that explains the talent and
 * offers it for sale. The tile asks the talents manager for its state, and a tap hands type, state
 * and a purchase callback to the popup. The popup only displays and calls back; the tile does the
 * buying through Purhase, which checks the position and the gems again. Thus a state that has aged
 * on screen cannot by itself buy anything.
 */
#include "game/talents/ui/TalentNodeUI.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/Currencies.h"
#include "game/talents/TalentsManager.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(Orvane::Talents::TalentNodeUI);
ENGINE_REGISTER_COMPONENT(Orvane::UI::TalentPurchasePopup);

namespace Orvane {

namespace {

// A missing entry or an empty path gives no sprite, and callers pass that on to the image, which
// replaces the sprite of an earlier talent.
Engine::Asset<Engine::UI::Sprite> IconOf(const Talents::TalentInfo* info) {
    return info && !info->Icon.empty() ? Engine::Resources::Load<Engine::UI::Sprite>(info->Icon) : nullptr;
}

// Accepts an unset reference, so a tile or popup with a missing part still shows the rest.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}

} // namespace

namespace Talents {

void TalentNodeUI::Awake() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &TalentNodeUI::OnButtonClicked);
}

// Ends the subscription made in Awake, so the button's event does not keep a pointer to a
// destroyed tile.
void TalentNodeUI::OnDestroy() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.UnsubscribeAll(this);
}

// Type and position are stored first because UpdateState reads the position. The type must be the
// one the tree has there, or Purhase refuses the purchase.
void TalentNodeUI::Init(ETalentType type, const TalentID& position) {
    talent = type;
    id = position;
    if (Engine::UI::Image* image = icon.Get()) image->SetSprite(IconOf(Global::TalentsManager().GetTalentInfo(type)));
    UpdateState();
}

// Exactly one of the three looks is switched on. The alert also depends on the gems, so this has
// to run again after a change of gems as well as after a purchase.
void TalentNodeUI::UpdateState() {
    const TalentsManager& talents = Global::TalentsManager();
    state = talents.GetTalentState(id);
    SetActive(inactiveState, state == ETalentState::Inactive);
    SetActive(readyState, state == ETalentState::Ready);
    SetActive(purchasedState, state == ETalentState::Purchased);
    SetActive(alertObject, talents.CanPurhase(id));
}

bool TalentNodeUI::IsAlertShown() const {
    const Engine::GameObject* o = alertObject.Get();
    return o && o->ActiveSelf();
}

void TalentNodeUI::OnButtonClicked() {
    UI::UIController* ui = Global::UIController();
    if (!ui) return;
    auto parameters = std::make_shared<UI::TalentPurchasePopup::Parameters>();
    parameters->Talent = talent;
    // This is the state found by the last UpdateState; it is not asked for again at the tap.
    parameters->State = state;
    parameters->IsFree = id.IsSame(TalentsManager::FirstNode());
    // The callback holds a reference rather than a bare this and tests it before use, since the
    // popup keeps the callback after the tap has ended.
    parameters->Purchased = [self = Engine::Ref<TalentNodeUI>(this)] {
        if (self) self->Purchase();
    };
    ui->ShowScreen<UI::TalentPurchasePopup>(parameters);
}

void TalentNodeUI::Purchase() {
    // Purchased is raised only for a purchase that went through; the tile does not redraw itself
    // here.
    if (Global::TalentsManager().Purhase(talent, id)) Purchased.Raise();
}

void TalentNodeUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set; the node cannot be tapped");
    if (!icon) report.Problem("icon", "not set");
    if (!inactiveState) report.Problem("inactiveState", "not set");
    if (!readyState) report.Problem("readyState", "not set");
    if (!purchasedState) report.Problem("purchasedState", "not set");
    if (!alertObject) report.Problem("alertObject", "not set");
}

} // namespace Talents

namespace UI {

std::string TalentPurchasePopup::FormatValue(EFormatType format, float value) {
    switch (format) {
    case EFormatType::Percentages:
        return std::to_string(Extensions::ToPercentages(value));
    case EFormatType::Integer: {
        // Rounded up, and kept inside the range an int can show.
        const double up = std::ceil(static_cast<double>(value));
        // Limited before the cast, because converting a double outside the int32_t range is
        // undefined. A value of 2.1 gives "3", and 3000000000 gives "2147483647".
        const double limited = std::clamp(up, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                          static_cast<double>(std::numeric_limits<int32_t>::max()));
        // NaN passes through ceil and clamp unchanged, so it is caught here and shown as 0.
        return std::to_string(std::isnan(limited) ? 0 : static_cast<int32_t>(limited));
    }
    }
    // Reached only for a format value outside the enumeration, which a cast number could produce.
    return {};
}

void TalentPurchasePopup::Awake() {
    PopupBase::Awake();
    if (ButtonUI* b = purchaseButton.Get()) b->Clicked.Subscribe(this, &TalentPurchasePopup::OnPurchaseButtonClicked);
}

void TalentPurchasePopup::OnDestroy() {
    if (ButtonUI* b = purchaseButton.Get()) b->Clicked.UnsubscribeAll(this);
}

void TalentPurchasePopup::Show(std::shared_ptr<ScreenParameters> p) {
    PopupBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    // Without parameters the popup falls back to an Inactive talent, so no purchase button is
    // offered.
    const Talents::ETalentType type = parameters ? parameters->Talent : Talents::ETalentType::BallsDamage;
    const Talents::ETalentState state = parameters ? parameters->State : Talents::ETalentState::Inactive;
    const Talents::TalentInfo* info = Global::TalentsManager().GetTalentInfo(type);
    if (Engine::UI::Label* t = titleText.Get()) t->SetText(info ? Engine::Localization::Get(info->Title) : "");
    if (Engine::UI::Image* i = icon.Get()) i->SetSprite(IconOf(info));
    if (Engine::UI::Label* d = descriptionText.Get())
        d->SetText(info ? Engine::Localization::Format(Engine::Localization::Get(info->Description),
                                                       FormatValue(info->Format, info->Value))
                        : "");

    // All state parts are switched off first; the switch below then turns on just those of the
    // current state.
    if (ButtonUI* b = purchaseButton.Get()) b->GetGameObject().SetActive(false);
    SetActive(purchasedObject, false);
    SetActive(inactiveObject, false);
    price = 0;
    switch (state) {
    case Talents::ETalentState::Purchased:
        SetActive(purchasedObject, true);
        break;
    case Talents::ETalentState::Inactive:
        SetActive(inactiveObject, true);
        break;
    case Talents::ETalentState::Ready: {
        ButtonUI* b = purchaseButton.Get();
        if (b) b->GetGameObject().SetActive(true);
        // The free talent skips the gem check, and price stays at 0.
        if (parameters && parameters->IsFree) {
            SetActive(priceObject, false);
            SetActive(freeObject, true);
            if (b) b->SetInteractable(true);
        } else {
            // The button is enabled from the gems held at this moment: with a price of 50, 50 gems
            // enable it and 49 do not.
            price = info ? info->Price : 0;
            for (const auto& label : priceTexts)
                if (Engine::UI::Label* l = label.Get()) l->SetText(std::to_string(price));
            // A type without an entry has no price to pay: it is never sold.
            if (b) b->SetInteractable(info && CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) >= price);
        }
        break;
    }
    }
}

void TalentPurchasePopup::OnPurchaseButtonClicked() {
    // Lets one press through: the flag is set before Hide and the callback run, so a second press,
    // or one during closing, does not buy again.
    if (purchased || IsHiding()) return;
    purchased = true;
    Hide();
    if (parameters && parameters->Purchased) {
        // Calls a local copy, so the function being run stays alive even if the call leads to the
        // parameters being released.
        const std::function<void()> buy = parameters->Purchased;
        buy();
    }
    const Audio::SoundID& sound = Global::GeneralParameters().PurchaseUpgradeSound();
    if (sound.IsValid()) sound.Play();
}

void TalentPurchasePopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!titleText) report.Problem("titleText", "not set");
    if (!icon) report.Problem("icon", "not set");
    if (!descriptionText) report.Problem("descriptionText", "not set");
    if (!purchaseButton) report.Problem("purchaseButton", "not set; no talent can be bought");
    if (!purchasedObject) report.Problem("purchasedObject", "not set");
    if (!priceObject) report.Problem("priceObject", "not set");
    if (!freeObject) report.Problem("freeObject", "not set");
    if (!inactiveObject) report.Problem("inactiveObject", "not set");
    // The index goes into the path, so an empty third label is reported as priceTexts/2.
    for (size_t i = 0; i < priceTexts.size(); ++i)
        if (!priceTexts[i]) report.Problem("priceTexts/" + std::to_string(i), "not set");
}

} // namespace UI
} // namespace Orvane
