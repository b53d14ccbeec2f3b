/*
 * Ties the balls badge to the events that can change its state and works that state out afresh
 * from the board and the soft currency.
 */
#include "game/balls/ui/BallsAlertIndicator.h"

#include "game/balls/BallsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/Currencies.h"

ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::BallsAlertIndicator);

namespace Orvane::DailyQuests {

void BallsAlertIndicator::AddListeners() {
    // The lambda drops the currency type, so UpdateState needs no parameter and runs for either
    // currency.
    EventBus::CurrencyAmountChanged.Subscribe(this, [this](ECurrencyType) { UpdateState(); });
    EventBus::BallPurchased.Subscribe(this, &BallsAlertIndicator::UpdateState);
    EventBus::BallSold.Subscribe(this, &BallsAlertIndicator::UpdateState);
    EventBus::BallsMerged.Subscribe(this, &BallsAlertIndicator::UpdateState);
    EventBus::InventoryExpanded.Subscribe(this, &BallsAlertIndicator::UpdateState);
    EventBus::TalentPurchased.Subscribe(this, &BallsAlertIndicator::UpdateState);
}

// Mirrors AddListeners: an event added there needs its line here too.
void BallsAlertIndicator::RemoveListeners() {
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
    EventBus::BallPurchased.UnsubscribeAll(this);
    EventBus::BallSold.UnsubscribeAll(this);
    EventBus::BallsMerged.UnsubscribeAll(this);
    EventBus::InventoryExpanded.UnsubscribeAll(this);
    EventBus::TalentPurchased.UnsubscribeAll(this);
}

bool BallsAlertIndicator::CheckConditions() {
    const Balls::BallsManager& balls = Global::BallsManager();
    // A possible merge is enough by itself, even with a full board or no coins. Otherwise 100
    // coins at a price of 100 count as enough, but only with a free cell.
    if (balls.CanMerge()) return true;
    return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) >= balls.GetCurrentPrice() &&
           balls.IsExistEmptyField();
}

} // namespace Orvane::DailyQuests
