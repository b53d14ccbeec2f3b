#pragma once
// The alert badge: a dot on a lobby tab or button that shows while there is something for the player
// to do behind it (balls to merge, a talent to buy, a reward to collect).
//
// A concrete indicator says what its condition is (CheckConditions) and after which events it may have
// changed (AddListeners / RemoveListeners subscribe and unsubscribe UpdateState). The base:
//   enabled      AddListeners, then SetState(CheckConditions())
//   each event   UpdateState: SetState(CheckConditions())
//   disabled     RemoveListeners
// SetState shows the badge by its canvas group's alpha (1 or 0), never by deactivating it, so the
// indicator keeps running while invisible; one on a hidden page or screen is disabled with it and
// checks itself again when it comes back. Without a canvas group (a template fault, reported by
// Validate) the state is only kept. Main thread only.
//
//     class BallsAlertIndicator : public AlertIndicatorBase {
//         ENGINE_COMPONENT(BallsAlertIndicator)
//     public:
//         static void Describe(Engine::Fields<BallsAlertIndicator>& f) { f.Base<AlertIndicatorBase>(); }
//     protected:
//         void AddListeners() override { EventBus::BallsMerged.Subscribe(this,
//         &BallsAlertIndicator::UpdateState); } void RemoveListeners() override {
//         EventBus::BallsMerged.UnsubscribeAll(this); } bool CheckConditions() override { return
//         Global::BallsManager().CanMerge(); }
//     };
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Validation.h"

namespace Orvane {

class AlertIndicatorBase : public Engine::Component, public Engine::UI::IValidatable {
public:
    static void Describe(Engine::Fields<AlertIndicatorBase>& f) {
        f.Field("canvasGroup", &AlertIndicatorBase::canvasGroup);
    }

    /// SetState(CheckConditions()); every listener of a concrete indicator calls it.
    void UpdateState();
    /// The badge's alpha becomes 1 when `conditions` holds, else 0.
    void SetState(bool conditions);
    /// Whether the badge is showing.
    bool IsShown() const { return shown; }

    void OnEnable() override;
    void OnDisable() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

protected:
    virtual void AddListeners() = 0;
    virtual void RemoveListeners() = 0;
    virtual bool CheckConditions() = 0;

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;

private:
    bool shown = false;
};

} // namespace Orvane
