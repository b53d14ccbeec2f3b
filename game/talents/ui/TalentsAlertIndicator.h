#pragma once
// The badge on the talents tab: shows while some talent can be bought now (ready and paid for, or the
// free first one). Checked again after a change of either currency and after a talent bought. See
// AlertIndicatorBase for when it listens. Main thread only.
#include "game/ui/AlertIndicatorBase.h"

namespace Orvane::DailyQuests {

class TalentsAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(TalentsAlertIndicator)
public:
    static void Describe(Engine::Fields<TalentsAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;
};

} // namespace Orvane::DailyQuests
