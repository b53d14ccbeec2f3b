/*
 * Decides whether the store badge shows and listens for the events that can change the answer. The
 * events only prompt a new look: the answer comes from the remaining times, not from what an event
 * carried.
 */
#include "game/store/ui/StoreAlertIndicator.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/store/StoreManager.h"

ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::StoreAlertIndicator);

namespace Orvane::DailyQuests {

void StoreAlertIndicator::AddListeners() {
    EventBus::CurrencyAmountChanged.Subscribe(this, [this](ECurrencyType) { UpdateState(); });
    EventBus::FreeCoinsClaimed.Subscribe(this, &StoreAlertIndicator::UpdateState);
    EventBus::FreeCoinsReady.Subscribe(this, &StoreAlertIndicator::UpdateState);
    EventBus::FreeGemsClaimed.Subscribe(this, &StoreAlertIndicator::UpdateState);
    EventBus::FreeGemsReady.Subscribe(this, &StoreAlertIndicator::UpdateState);
}

void StoreAlertIndicator::RemoveListeners() {
    // Subscriptions are dropped by owner, as the lambda given to CurrencyAmountChanged has no name
    // to unsubscribe by. An event added to AddListeners needs its line here too.
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
    EventBus::FreeCoinsClaimed.UnsubscribeAll(this);
    EventBus::FreeCoinsReady.UnsubscribeAll(this);
    EventBus::FreeGemsClaimed.UnsubscribeAll(this);
    EventBus::FreeGemsReady.UnsubscribeAll(this);
}

bool StoreAlertIndicator::CheckConditions() {
    const Store::StoreManager& store = Global::StoreManager();
    return store.IsFreeCoinsReady() || store.IsFreeGemsReady();
}

} // namespace Orvane::DailyQuests
