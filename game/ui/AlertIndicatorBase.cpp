/*
 * Shows or hides a badge by a condition the subclass supplies, rechecked on enabling and after
 * each event routed to UpdateState.
 */
#include "game/ui/AlertIndicatorBase.h"

namespace Orvane {

void AlertIndicatorBase::UpdateState() {
    SetState(CheckConditions());
}

void AlertIndicatorBase::SetState(bool conditions) {
    shown = conditions;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(conditions ? 1.0f : 0.0f);
}

void AlertIndicatorBase::OnEnable() {
    AddListeners();
    // Events raised while disabled went unheard, so the state is recomputed here.
    SetState(CheckConditions());
}

void AlertIndicatorBase::OnDisable() {
    RemoveListeners();
}

void AlertIndicatorBase::Validate(Engine::UI::ValidationReport& report) const {
    if (!canvasGroup) report.Problem("canvasGroup", "not set; the badge cannot show or hide");
}

} // namespace Orvane
