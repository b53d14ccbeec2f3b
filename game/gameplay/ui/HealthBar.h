#pragma once
// A bar with a number: the cannon's health over the cannon (on the HUD) and the level's progress on the
// gameplay screen. Template "UI/Templates/CannonHealthBar" for the cannon; the gameplay screen holds its
// own.
//
// SetValue(current, max, immediately):
//   - the number is current rounded up, in the short form (never below 0), put into valueFormat
//     ("{0}" by default; the progress bar writes "{0}%");
//   - the main slider jumps to current / max (0 when max is not above 0);
//   - a back-slider catch-up still pending is dropped;
//   - immediately: the back slider jumps to the main slider's value too. Otherwise the back slider keeps
//     showing the lost amount for BackSliderAnimationDelay (0.6 s of scaled time: it waits while the game
//     is paused) and then runs to the main slider's value over 0.5 s with the default ease.
// PlaceAtScreenPoint puts the bar's pivot on a screen point (pixels from the bottom left). The routine
// and the animation stop with the bar. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "engine/ui/Widgets.h"
#include "game/gameplay/BattleSeams.h"

namespace Orvane::UI::HUD {

class HealthBar : public Engine::Component, public Gameplay::IHealthBar, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(HealthBar)
public:
    /// Seconds (scaled) the back slider waits before it follows.
    static constexpr float BackSliderAnimationDelay = 0.6f;
    /// Seconds the back slider takes to follow.
    static constexpr float BackSliderAnimationDuration = 0.5f;

    static void Describe(Engine::Fields<HealthBar>& f) {
        f.Field("backSlider", &HealthBar::backSlider)
            .Field("mainSlider", &HealthBar::mainSlider)
            .Field("valueText", &HealthBar::valueText)
            .Field("valueFormat", &HealthBar::valueFormat);
    }

    void SetValue(float current, float max, bool immediately) override;
    void PlaceAtScreenPoint(glm::vec2 screenPoint) override;

    /// The main slider's value, 0..1.
    float MainValue() const;
    /// The back slider's value, 0..1.
    float BackValue() const;
    /// True while the back slider waits or runs to catch up.
    bool IsBackSliderMoving() const;
    Engine::UI::Label* ValueText() const { return valueText.Get(); }

    void OnDisable() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Routine FollowLater();
    void SetBack(float value);

    Engine::Ref<Engine::UI::Slider> backSlider;
    Engine::Ref<Engine::UI::Slider> mainSlider;
    Engine::Ref<Engine::UI::Label> valueText;
    std::string valueFormat = "{0}";
    Engine::RoutineHandle followRoutine;
    Engine::TweenHandle backAnimation;
};

} // namespace Orvane::UI::HUD
