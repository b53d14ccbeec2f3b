#pragma once
// The badge on the balls tab: shows while two balls on the board can be merged, or else while a cell
// is free and the coins cover the next ball. Checked again after a change of either currency, a ball
// bought, sold or merged, the board enlarged, and a talent bought (a discount changes the price, a
// bigger board frees cells). See AlertIndicatorBase for when it listens. Main thread only.
#include "game/ui/AlertIndicatorBase.h"

namespace Orvane::DailyQuests {

class BallsAlertIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(BallsAlertIndicator)
public:
    static void Describe(Engine::Fields<BallsAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    bool CheckConditions() override;
};

} // namespace Orvane::DailyQuests
