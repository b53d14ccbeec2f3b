/*
 * Ties the badge to its two triggers, currency changes and talent purchases, and answers the
 * base's check by asking the talents manager.
 */
#include "game/talents/ui/TalentsAlertIndicator.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/talents/TalentsManager.h"

ENGINE_REGISTER_COMPONENT(Orvane::DailyQuests::TalentsAlertIndicator);

namespace Orvane::DailyQuests {

void TalentsAlertIndicator::AddListeners() {
    EventBus::CurrencyAmountChanged.Subscribe(this, [this](ECurrencyType) { UpdateState(); });
    EventBus::TalentPurchased.Subscribe(this, &TalentsAlertIndicator::UpdateState);
}

// Both subscriptions are keyed by this object, so one UnsubscribeAll per event also removes the
// currency lambda.
void TalentsAlertIndicator::RemoveListeners() {
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
    EventBus::TalentPurchased.UnsubscribeAll(this);
}

bool TalentsAlertIndicator::CheckConditions() {
    return Global::TalentsManager().CanPurchaseAnyTalent();
}

} // namespace Orvane::DailyQuests
