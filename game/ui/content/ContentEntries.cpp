/*
 * Fills the entries for content packs and levels and passes their clicks on with the pack id or
 * level index. A pack entry works out its own state in SetData by asking the content manager, then
 * keeps its price and likes current through bus events. A level entry is told its state by the
 * caller, through SetAvailable and then SetCompleted, and changes only when called. Widget
 * references are tested before use, so an entry with some of them unset still works with the rest.
 */
#include "game/ui/content/ContentEntries.h"

#include "engine/localization/Localization.h"
#include "game/audio/SoundConfig.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/Currencies.h"
#include "game/ranks/RanksParameters.h"

#include <string>

ENGINE_REGISTER_COMPONENT(Orvane::Content::ContentPackUI);
ENGINE_REGISTER_COMPONENT(Orvane::Content::ContentLevelUI);

namespace Orvane::Content {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}
void SetLabel(const Engine::Ref<Engine::UI::Label>& label, std::string text) {
    if (Engine::UI::Label* l = label.Get()) l->SetText(std::move(text));
}
// The label getters return a reference, so the text for an unset label must be an object that
// outlives the call.
const std::string kEmpty;
} // namespace

// ---------------------------------------------------------------------------------------------
// Pack entry

void ContentPackUI::Awake() {
    // The lambda reads packID at the moment of the click, so subscribing here, before SetData has
    // chosen the pack, still reports the right one.
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, [this] { Clicked.Raise(packID); });
    if (UI::ButtonUI* b = purchaseButton.Get()) b->Clicked.Subscribe(this, &ContentPackUI::OnPurchaseClicked);
    EventBus::CurrencyAmountChanged.Subscribe(this, &ContentPackUI::OnCurrencyChanged);
    EventBus::ContentPackLikeSwitched.Subscribe(this, &ContentPackUI::OnLikeSwitched);
}

void ContentPackUI::OnDestroy() {
    // The bus does not belong to this entry, so the subscriptions made in Awake are taken back
    // before the entry goes.
    EventBus::CurrencyAmountChanged.Unsubscribe(this, &ContentPackUI::OnCurrencyChanged);
    EventBus::ContentPackLikeSwitched.Unsubscribe(this, &ContentPackUI::OnLikeSwitched);
}

bool ContentPackUI::IsLocked() const {
    // The overlay doubles as the record of the locked state. ActiveSelf reads its own flag, so the
    // answer does not change when a parent is hidden; with no overlay the pack counts as unlocked.
    const Engine::GameObject* overlay = lockedOverlay.Get();
    return overlay && overlay->ActiveSelf();
}

const std::string& ContentPackUI::LikesLabel() const {
    return likesText ? likesText->GetText() : kEmpty;
}

const std::string& ContentPackUI::ProgressLabel() const {
    return progressText ? progressText->GetText() : kEmpty;
}

float ContentPackUI::ProgressValue() const {
    return progressBar ? progressBar->NormalizedValue() : 0.0f;
}

void ContentPackUI::SetData(const ContentPackConfig& config) {
    ContentManager& content = Global::ContentManager();
    packID = config.id;
    if (Engine::UI::Label* t = titleText.Get()) t->SetLocalizationKey(config.title);
    if (Engine::UI::Image* i = icon.Get()) i->SetSprite(config.icon);
    const bool unlocked = content.IsContentPackUnlocked(packID);
    Show(lockedOverlay, !unlocked);
    // Has to happen before UpdatePrice is called further down, because that method returns early
    // while the purchase button is inactive.
    if (UI::ButtonUI* b = purchaseButton.Get()) b->GetGameObject().SetActive(!unlocked);
    if (UI::ButtonUI* b = button.Get()) b->SetInteractable(unlocked);
    if (unlocked) {
        const bool done = content.IsPackCompleted(packID);
        Show(completedState, done);
        Show(progressObject, !done);
        if (done) {
            if (Engine::UI::Image* bg = background.Get()) bg->SetColor(completedColor);
        } else {
            const float progress = content.GetPackPorgress(packID);
            if (Engine::UI::Slider* bar = progressBar.Get()) bar->SetNormalizedValue(progress);
            // The percent sign is joined to the number before it goes into the localized pattern:
            // if ToPercentages gives 45, the pattern receives "45%".
            SetLabel(progressText,
                     Engine::Localization::Format(Engine::Localization::Get(progressTextFormat),
                                                  std::to_string(Extensions::ToPercentages(progress)) + "%"));
        }
    } else {
        Show(completedState, false);
        Show(progressObject, false);
        UpdatePrice();
    }
    SetLabel(playsText, IntegerFormatter::FormatToShort(content.GetPackPlays(packID)));
    UpdateLikes();
    UpdateLikeState();
}

void ContentPackUI::UpdatePrice() {
    UI::ButtonUI* purchase = purchaseButton.Get();
    // An inactive purchase button means the pack is already unlocked, so currency events that
    // arrive then change nothing.
    if (!purchase || !purchase->GetGameObject().ActiveSelf()) return;
    const int32_t price = Global::ContentManager().GetContentPackPrice(packID);
    for (const Engine::Ref<Engine::UI::Label>& label : priceTexts)
        SetLabel(label, IntegerFormatter::FormatToShort(price));
    // An exact balance is enough: at a price of 500 the button works with 500 and is disabled with
    // 499.
    purchase->SetInteractable(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) >= price);
}

void ContentPackUI::UpdateLikes() {
    SetLabel(likesText, IntegerFormatter::FormatToShort(Global::ContentManager().GetPackLikes(packID)));
}

void ContentPackUI::UpdateLikeState() {
    Show(likedState, Global::ContentManager().IsLikedPack(packID));
}

void ContentPackUI::OnPurchaseClicked() {
    if (!Global::ContentManager().PurchaseContentPack(packID)) {
        // A refused purchase leaves the entry locked; the price and the button's state are
        // refreshed from the current balance.
        UpdatePrice();
        return;
    }
    // The locked look is undone directly. Hiding the purchase button also makes later UpdatePrice
    // calls return at once.
    Show(lockedOverlay, false);
    if (UI::ButtonUI* b = purchaseButton.Get()) b->GetGameObject().SetActive(false);
    if (UI::ButtonUI* b = button.Get()) b->SetInteractable(true);
    Global::GeneralParameters().PurchaseUpgradeSound().Play();
}

void ContentPackUI::OnCurrencyChanged(ECurrencyType currency) {
    // The price is compared with the Hard balance alone, so changes to other currencies cannot
    // affect the button.
    if (currency == ECurrencyType::Hard) UpdatePrice();
}

void ContentPackUI::OnLikeSwitched(int id) {
    // The event is shared by all pack entries, so each one reacts only to its own id.
    if (id != packID) return;
    UpdateLikes();
    UpdateLikeState();
}

// ---------------------------------------------------------------------------------------------
// Level entry

void ContentLevelUI::Awake() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, [this] { Clicked.Raise(index); });
}

std::string ContentLevelUI::RewardLabel() const {
    const Engine::GameObject* group = rewardGroup.Get();
    // A hidden group may still hold text in its label, so the reward counts as empty unless the
    // group is active.
    if (!group || !group->ActiveSelf() || !rewardValueText) return {};
    return rewardValueText->GetText();
}

void ContentLevelUI::SetData(const ContentLevelInfo& config, int32_t levelIndex) {
    index = levelIndex;
    if (Engine::UI::Label* t = titleText.Get()) t->SetLocalizationKey(config.Name);
    if (Engine::UI::Image* i = icon.Get()) i->SetSprite(config.Icon);
}

// Sets the locked look and the reward group to opposite states. The normal reward is written only
// for an available level, since the group is hidden otherwise.
void ContentLevelUI::SetAvailable(bool value) {
    available = value;
    if (UI::ButtonUI* b = button.Get()) b->SetInteractable(value);
    Show(lockedOverlay, !value);
    for (const Engine::Ref<Engine::UI::Grayscale>& g : grayscales)
        if (Engine::UI::Grayscale* grey = g.Get()) grey->SetEnabled(!value);
    Show(rewardGroup, value);
    if (value) SetLabel(rewardValueText, std::to_string(Global::RanksParameters().CrownReward()));
}

// For a completed level, call this after SetAvailable(true): both write the reward label, and the
// later call decides whether it shows the first-time or the replay reward. The reward group's
// visibility stays under SetAvailable's control.
void ContentLevelUI::SetCompleted(bool value) {
    completed = value;
    Show(completedState, value);
    if (!value) return;
    if (Engine::UI::Image* bg = backgroundImage.Get()) bg->SetColor(completedColor);
    Show(frameObject, false);
    SetLabel(rewardValueText, std::to_string(Global::RanksParameters().CrownReplayReward()));
}

} // namespace Orvane::Content
