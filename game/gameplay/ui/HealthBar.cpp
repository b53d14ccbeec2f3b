/*
 * Drives a bar with two sliders and a number, where the main slider jumps to the new value and the
 * back slider follows later to show the loss. SetValue updates the number and the main slider at
 * once, then either snaps the back slider or starts FollowLater, which waits and hands over to a
 * tween. followRoutine and backAnimation cover these two phases, so code that ends a catch-up has
 * to deal with both.
 */
#include "game/gameplay/ui/HealthBar.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UITweens.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/Saturating.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::UI::HUD::HealthBar);

namespace Orvane::UI::HUD {

void HealthBar::SetValue(float current, float max, bool immediately) {
    if (Engine::UI::Label* label = valueText.Get()) {
        // Rounding up keeps a last 0.2 of health visible as 1 instead of 0. Negative, infinite and
        // NaN values show 0.
        const float shown = std::isfinite(current) ? std::max(0.0f, std::ceil(current)) : 0.0f;
        label->SetText(Engine::Localization::Format(
            valueFormat, IntegerFormatter::FormatToShort(TruncateSaturated<int32_t>(shown))));
    }
    // max is tested before the division is used, and a quotient that is not finite gives an empty
    // bar. 30 of 120 fills 0.25; 150 of 120 is held at 1.
    const float fill = max > 0.0f && std::isfinite(current / max) ? std::clamp(current / max, 0.0f, 1.0f) : 0.0f;
    if (Engine::UI::Slider* main = mainSlider.Get()) main->SetNormalizedValue(fill);
    // Each new value restarts the wait, so quick hits in a row are caught up in one run after the
    // last. A tween already moving goes on until the new wait is over.
    followRoutine.Stop();
    followRoutine = {};
    if (immediately || !IsActiveAndEnabled()) {
        backAnimation.Kill();
        SetBack(MainValue());
        return;
    }
    followRoutine = StartRoutine(FollowLater());
}

Engine::Routine HealthBar::FollowLater() {
    // Taken before the wait; a later SetValue stops this routine, so the target cannot go out of
    // date.
    const float target = MainValue();
    co_await Engine::Wait::Seconds(BackSliderAnimationDelay);
    backAnimation.Kill();
    if (Engine::UI::Slider* back = backSlider.Get()) {
        // The tween works in the slider's own range, not 0..1: with a range of 10 to 50, a target
        // of 0.25 becomes 20.
        const float to = back->MinValue() + target * (back->MaxValue() - back->MinValue());
        backAnimation = Engine::UI::UITweens::SliderValue(back, to, BackSliderAnimationDuration);
    }
}

void HealthBar::SetBack(float value) {
    if (Engine::UI::Slider* back = backSlider.Get()) back->SetNormalizedValue(value);
}

float HealthBar::MainValue() const {
    const Engine::UI::Slider* main = mainSlider.Get();
    return main ? main->NormalizedValue() : 0.0f;
}

float HealthBar::BackValue() const {
    const Engine::UI::Slider* back = backSlider.Get();
    return back ? back->NormalizedValue() : 0.0f;
}

bool HealthBar::IsBackSliderMoving() const {
    return followRoutine.IsRunning() || backAnimation.IsActive();
}

void HealthBar::PlaceAtScreenPoint(glm::vec2 screenPoint) {
    // UI world positions are screen pixels.
    GetTransform().SetPosition({screenPoint.x, screenPoint.y, 0.0f});
}

void HealthBar::OnDisable() {
    // A bar put away mid-catch-up shows the true value when it comes back.
    if (followRoutine.IsRunning() || backAnimation.IsActive()) {
        followRoutine.Stop();
        backAnimation.Kill();
        SetBack(MainValue());
    }
}

void HealthBar::OnDestroy() {
    backAnimation.Kill();
}

void HealthBar::Validate(Engine::UI::ValidationReport& report) const {
    if (!mainSlider) report.Problem("mainSlider", "not set");
    if (!backSlider) report.Problem("backSlider", "not set");
    if (!valueText) report.Problem("valueText", "not set");
}

} // namespace Orvane::UI::HUD
