#pragma once
// The badge on the daily rewards button of the battle page: shows while a claim of the calendar waits.
// Checked again after a claim and after a new day is counted. See AlertIndicatorBase for when it
// listens. Main thread only.
#include "game/ui/AlertIndicatorBase.h"

namespace Orvane::DailyRewards {

class DailyRewardsAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(DailyRewardsAlertIndicator)
public:
    static void Describe(Engine::Fields<DailyRewardsAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;
};

} // namespace Orvane::DailyRewards
