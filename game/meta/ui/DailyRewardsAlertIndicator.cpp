/*
 * Drives the daily rewards badge from the manager's waiting claims, checking again when a reward
 * is received or the calendar is updated.
 */
#include "game/meta/ui/DailyRewardsAlertIndicator.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/meta/DailyRewardsManager.h"

ENGINE_REGISTER_COMPONENT(Orvane::DailyRewards::DailyRewardsAlertIndicator);

namespace Orvane::DailyRewards {

void DailyRewardsAlertIndicator::AddListeners() {
    EventBus::DailyRewardReceived.Subscribe(this, [this](int) { UpdateState(); });
    EventBus::DailyRewardUpdated.Subscribe(this, &DailyRewardsAlertIndicator::UpdateState);
}

void DailyRewardsAlertIndicator::RemoveListeners() {
    // Removes by owner, since the lambda subscribed in AddListeners has no name that could be
    // passed to Unsubscribe.
    EventBus::DailyRewardReceived.UnsubscribeAll(this);
    EventBus::DailyRewardUpdated.UnsubscribeAll(this);
}

bool DailyRewardsAlertIndicator::CheckConditions() {
    return Global::DailyRewardsManager().HasNotClaimedDailyReward();
}

} // namespace Orvane::DailyRewards
