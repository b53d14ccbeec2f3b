/*
 * Runs the store page's tiles: free rewards that switch between a claim button and a countdown,
 * and coin packs built from a template. The free-reward base does the switching and asks its coin
 * and gem variants for the time, the amount text and the claim, which they take from the store
 * manager. A coin-pack tile offers and buys only what passes the same sellable test as the
 * catalogue, and StoreCoinPacksUI makes one tile for each pack of that catalogue. Object
 * references may be empty: the code skips them and Validate reports them.
 */
#include "game/store/ui/StoreContentUI.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/TimeManager.h"
#include "game/store/StoreManager.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/PurchaseFlow.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::FreeCoinsStoreContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::UI::FreeGemsStoreContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::UI::IAPCoinsContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::UI::StoreCoinPacksUI);

namespace Orvane::UI {

// The product type; inside the coin-pack view `IAPConfig` names its property.
using Pack = Integrations::IAP::IAPConfig;

namespace {
void SetObjectActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}
} // namespace

// --- free rewards -------------------------------------------------------------------------------

void FreeRewardStoreContentUI::Awake() {
    // The subscription lasts from Awake to OnDestroy, while the regular check of the timer runs
    // only between OnEnable and OnDisable. A reward earned while the tile is disabled would still
    // be claimed.
    if (RewardedButton* b = button.Get())
        b->Rewarded.Subscribe(this, &FreeRewardStoreContentUI::OnRewardedVideoWatched);
    if (Engine::UI::Label* l = valueText.Get()) l->SetText(AmountText());
    SetState();
}

void FreeRewardStoreContentUI::OnDestroy() {
    if (RewardedButton* b = button.Get())
        b->Rewarded.Unsubscribe(this, &FreeRewardStoreContentUI::OnRewardedVideoWatched);
}

void FreeRewardStoreContentUI::OnEnable() {
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

void FreeRewardStoreContentUI::OnDisable() {
    UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
}

// Button and timer are opposites, and isTimerEnabled remembers which one is up. A remaining time
// of exactly 0 still shows the timer, as ready means below 0.
void FreeRewardStoreContentUI::SetState() {
    const int64_t remaining = RemainingTime();
    const bool ready = remaining < 0;
    if (RewardedButton* b = button.Get()) b->GetGameObject().SetActive(ready);
    if (Engine::UI::Label* t = timerText.Get()) t->GetGameObject().SetActive(!ready);
    isTimerEnabled = !ready;
    if (!ready) ShowRemaining(remaining);
}

void FreeRewardStoreContentUI::ShowRemaining(int64_t remaining) {
    if (Engine::UI::Label* t = timerText.Get())
        t->SetText(TimeManager::GetLocalizedStringFromRemainingTime(remaining));
}

// The display is stale when both sides of the comparison are equal: -1 with the timer up gives
// true and true, so the reward is back; 500 with the button up gives false and false, so it was
// taken. Otherwise a running timer just gets its text renewed.
void FreeRewardStoreContentUI::UpdateObject(UpdateLayer, float) {
    const int64_t remaining = RemainingTime();
    // Either way round: the reward came back, or it was taken (or the clock went back) while the
    // button showed, which must not leave a second claim on offer.
    if ((remaining < 0) == isTimerEnabled)
        SetState();
    else if (isTimerEnabled)
        ShowRemaining(remaining);
}

void FreeRewardStoreContentUI::OnRewardedVideoWatched() {
    // The claim comes first because it moves the receipt that SetState reads; the other way round
    // SetState would find the reward still ready and keep the button up.
    Claim();
    // The amount may have changed since the tile was made (a level completed meanwhile).
    if (Engine::UI::Label* l = valueText.Get()) l->SetText(AmountText());
    SetState();
    if (CurrencyAnimator* animator = Global::CurrencyAnimator()) {
        // The animation starts from the button, or from the tile itself when no button is set.
        const glm::vec3 at = button ? button->GetTransform().Position() : GetTransform().Position();
        animator->Animate(Currency(), {at.x, at.y}, true);
    }
}

void FreeRewardStoreContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set");
    if (!valueText) report.Problem("valueText", "not set");
    if (!timerText) report.Problem("timerText", "not set");
}

int64_t FreeCoinsStoreContentUI::RemainingTime() const {
    return Global::StoreManager().RemainingTimeCoins();
}
// Coins are shown as scaled with the completed levels, the number a claim would grant now; the
// gems' text below is the plain configured amount.
std::string FreeCoinsStoreContentUI::AmountText() const {
    return IntegerFormatter::FormatToShort(Global::StoreManager().FreeCoinsToReceive());
}
void FreeCoinsStoreContentUI::Claim() {
    Global::StoreManager().ClaimFreeCoins();
}

int64_t FreeGemsStoreContentUI::RemainingTime() const {
    return Global::StoreManager().RemainingTimeGems();
}
std::string FreeGemsStoreContentUI::AmountText() const {
    return std::to_string(Global::StoreManager().FreeGemsAmount());
}
void FreeGemsStoreContentUI::Claim() {
    Global::StoreManager().ClaimFreeGems();
}

// --- coin packs ---------------------------------------------------------------------------------

void IAPCoinsContentUI::Awake() {
    EventBus::CurrencyAmountChanged.Subscribe(this, &IAPCoinsContentUI::OnCurrencyAmountChanged);
    if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &IAPCoinsContentUI::OnButtonClicked);
    Refresh();
}

void IAPCoinsContentUI::OnDestroy() {
    EventBus::CurrencyAmountChanged.Unsubscribe(this, &IAPCoinsContentUI::OnCurrencyAmountChanged);
}

// Awake and SetPack both refresh, so the tile ends up showing the right pack whichever of them
// runs last.
void IAPCoinsContentUI::SetPack(const Integrations::IAP::IAPID& pack) {
    iap = pack;
    Refresh();
}

void IAPCoinsContentUI::Refresh() {
    CheckForPurchase();
    const Pack* pack = IAPConfig();
    if (Engine::UI::Label* l = valueText.Get()) {
        int32_t coins = 0;
        if (pack)
            for (const Rewards::Reward& r : pack->Rewards())
                if (r.Type == Rewards::ERewardType::Currency && r.Currency == ECurrencyType::Soft) {
                    coins = r.ConvertedAmount();
                    break;
                }
        l->SetText(IntegerFormatter::FormatToShort(coins));
    }
    SetPriceText();
}

// Null stands for both an id without a product and a product that fails the test; only the second
// is reported here. This runs at each refresh and each gem change, so it matters that the report
// is logged once.
const Pack* IAPCoinsContentUI::SellablePack() const {
    const Pack* pack = IAPConfig();
    if (!pack) return nullptr;
    std::string why;
    if (Store::StoreManager::IsSellableCoinPack(*pack, &why)) return pack;
    Store::StoreManager::ReportUnsellablePack(*pack, why);
    return nullptr;
}

// Having exactly the price is enough: 100 gems buy a pack that costs 100.
bool IAPCoinsContentUI::IsAffordable() const {
    const Pack* pack = SellablePack();
    return pack && CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) >= pack->Price();
}

void IAPCoinsContentUI::CheckForPurchase() {
    const bool affordable = IsAffordable();
    if (ButtonUI* b = button.Get()) b->SetInteractable(affordable);
    SetObjectActive(activeStateObject, affordable);
    SetObjectActive(inactiveStateObject, !affordable);
}

void IAPCoinsContentUI::SetPriceText() {
    const Pack* pack = IAPConfig();
    // A missing product shows a dash for its price, and a percentage of 0 hides the badge; a
    // discount of 0.25 shows as 25.
    const std::string price = pack ? std::to_string(pack->Price()) : std::string("-");
    for (const Engine::Ref<Engine::UI::Label>& label : priceTexts)
        if (Engine::UI::Label* l = label.Get()) l->SetText(price);
    const int percent = pack ? Extensions::ToPercentages(pack->DiscountValue()) : 0;
    SetObjectActive(discountContent, percent > 0);
    if (Engine::UI::Label* l = discountText.Get())
        l->SetText(Engine::Localization::Format(DiscountFormat, percent));
}

void IAPCoinsContentUI::OnCurrencyAmountChanged(ECurrencyType currency) {
    // Packs sell for gems only, so a change in coins cannot alter whether one is affordable.
    if (currency == ECurrencyType::Hard) CheckForPurchase();
}

void IAPCoinsContentUI::OnButtonClicked() {
    // The button is not pressable while the pack cannot be bought; a press that comes anyway (a click
    // forced through PerformClick) must not sell a pack the page would not offer.
    const Pack* pack = SellablePack();
    if (!pack) return;
    // Affordability is not tested again here; that is left to the purchase, whose spend refuses
    // when the gems are short.
    const glm::vec3 at = GetTransform().Position();
    PurchaseFlow::Buy(*pack, {at.x, at.y});
}

void IAPCoinsContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set");
    if (!valueText) report.Problem("valueText", "not set");
    if (priceTexts.empty()) report.Problem("priceTexts", "no price label");
    // An empty slot is named by its index, such as priceTexts/1 for the second label.
    for (size_t i = 0; i < priceTexts.size(); ++i)
        if (!priceTexts[i]) report.Problem("priceTexts/" + std::to_string(i), "not set");
    if (!activeStateObject) report.Problem("activeStateObject", "not set");
    if (!inactiveStateObject) report.Problem("inactiveStateObject", "not set");
    if (!discountContent) report.Problem("discountContent", "not set");
    if (!discountText) report.Problem("discountText", "not set");
}

// --- the list of packs --------------------------------------------------------------------------

void StoreCoinPacksUI::Awake() {
    Engine::UI::RectTransform* parent = container.Get();
    if (!parent || !packTemplate) return; // reported by Validate
    for (const Pack* pack : Global::StoreManager().CoinPacks()) {
        Engine::GameObject* object = Engine::Instantiate(packTemplate, &parent->GetTransform());
        IAPCoinsContentUI* tile = object ? object->GetComponent<IAPCoinsContentUI>() : nullptr;
        // The tiles share one template, so a missing component ends the loop instead of failing
        // again for each pack. The object just made is destroyed at once so that it does not stay
        // on the page.
        if (!tile) {
            Engine::Log::Error("{}: the pack template has no IAPCoinsContentUI", packTemplate->File());
            if (object) Engine::DestroyImmediate(object);
            return;
        }
        object->SetName("Pack" + std::to_string(pack->ID()));
        // The tile is given the product's id, not the pointer, and looks the product up itself.
        tile->SetPack(Integrations::IAP::IAPID(pack->ID()));
    }
}

// The list is read from the container's children on each call, so no tile pointers are stored that
// could outlive their objects. Children without the component and tiles already being destroyed
// are left out.
std::vector<IAPCoinsContentUI*> StoreCoinPacksUI::Tiles() const {
    std::vector<IAPCoinsContentUI*> tiles;
    if (const Engine::UI::RectTransform* parent = container.Get())
        for (Engine::Transform* child : parent->GetTransform().Children())
            if (auto* tile = child->GetGameObject().GetComponent<IAPCoinsContentUI>();
                tile && !child->GetGameObject().IsDestroying())
                tiles.push_back(tile);
    return tiles;
}

void StoreCoinPacksUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!container) report.Problem("container", "not set");
    if (!packTemplate) report.Problem("packTemplate", "not set");
}

} // namespace Orvane::UI
