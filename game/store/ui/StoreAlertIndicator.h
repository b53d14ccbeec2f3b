#pragma once
// The badge on the store tab: shows while the free coins or the free gems can be collected. Checked
// again after a change of either currency and whenever a free reward becomes ready or is collected.
// See AlertIndicatorBase for when it listens. Main thread only.
#include "game/ui/AlertIndicatorBase.h"

namespace Orvane::DailyQuests {

class StoreAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(StoreAlertIndicator)
public:
    static void Describe(Engine::Fields<StoreAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;
};

} // namespace Orvane::DailyQuests
