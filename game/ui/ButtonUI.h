#pragma once
// The button every screen uses, and the small components that change how a button looks or behaves.
//
// ButtonUI is a state machine over the engine's pointer events (down, up, exit, click):
//   down  (interactable)        -> Pressed
//   exit  (while pressed)       -> Unpressed, and this press can no longer click
//   up    (after a down here)   -> Unpressed
//   click (ready to click)      -> Clicked + click sound + haptic (unless a holdable drives the clicks),
//                                  then Unpressed once more
// so a tap gives Pressed, Unpressed, Clicked, Unpressed; sliding off and back on before the release gives
// no click. A button is interactable when its own switch is on and no enclosing CanvasGroup turns
// interaction off (a hiding screen's buttons take no press). Setting Interactable always raises
// StateChanged, also when the value stays; switching it off during a press ends the press (Unpressed)
// and the release does not click. A button disabled during a press forgets the press without events.
// The click sound is the button's own (clickSound) or GeneralParameters.clickButtonSound; the haptic
// is GeneralParameters.buttonClickHapticPreset. A theme button style named in `style` styles the Image
// on the button and its first label (unless that label names a style of its own); `greyWhenDisabled`
// greys the button out while it is not interactable.
//
// AnimatedButton grows to scaleMultiplier (1.2) times its rest scale while pressed (0.05 s each way,
// linear, unscaled time, so it works while the game is paused). The companions are each placed beside
// a button and point at it: ButtonUIHoldable (hold to repeat: one click per tap at release; held, a
// click after firstDelay, another after secondDelay, then one per interval, none at release; scaled
// time; a button switched off or made non-interactable in the middle of a press stops repeating at once
// and sends no further click, not even the one a short tap would give at release),
// AnimatedButtonScaleOverride (another pressed scale, 0.9 by default: the button shrinks),
// ButtonUIClickSoundOverride, ButtonUIStateSwitcher / ButtonUIMultiStateSwitcher (objects shown by
// interactability), Checkbox (an on/off switch whose SetValue never raises ValueChanged),
// PointerDownEventInterceptor (reports every pointer-down on its object) and the marker
// TabsControllerUI. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Validation.h"
#include "game/audio/SoundConfig.h"
#include "game/core/Event.h"

#include <optional>
#include <vector>

namespace Orvane::UI {

class ButtonUI : public Engine::Component,
                 public Engine::UI::IPointerDownHandler,
                 public Engine::UI::IPointerUpHandler,
                 public Engine::UI::IPointerExitHandler,
                 public Engine::UI::IPointerClickHandler {
    ENGINE_COMPONENT(ButtonUI)
public:
    static void Describe(Engine::Fields<ButtonUI>& f);

    /// The button was clicked.
    Event<> Clicked;
    /// Interactable was set (the argument is the new value).
    Event<bool> StateChanged;
    /// The pointer went down on the button.
    Event<> Pressed;
    /// The press ended (released, left, or made non-interactable).
    Event<> Unpressed;

    bool Interactable() const { return interactable; }
    /// Stores the value and raises StateChanged (always); off during a press ends the press.
    void SetInteractable(bool value);
    /// Own switch and every enclosing CanvasGroup.
    bool IsInteractable() const;
    bool IsPressed() const { return isPressed; }
    bool IsHoldableState() const { return isHoldableState; }

    /// Replaces the click sound (an empty id goes back to the default one).
    void OverrideClickSound(const Audio::SoundID& sound) { clickSound = sound; }
    /// Clicks now come from a ButtonUIHoldable instead of at release.
    void SetHoldableState() { isHoldableState = true; }
    /// Runs OnClick as if clicked, whatever the state.
    void PerformClick() { OnClick(); }

    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerExit(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Engine::UI::PointerEventData& e) override;

    /// Sets the press state and raises Pressed.
    virtual void OnPress();
    /// Ends the press and raises Unpressed.
    virtual void OnUnpress();
    /// Raises Clicked, plays the click sound and the haptic click.
    virtual void OnClick();

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    /// The pressed look goes back to rest without events (the object is going away or inactive).
    virtual void ResetPressedLook() {}

    bool isPressed = false;
    bool isPointerEntered = false;
    bool isReadyToClick = false;
    bool interactable = true;
    bool isHoldableState = false;
    Audio::SoundID clickSound;
    std::string style;
    bool greyWhenDisabled = true;

private:
    void UpdateGrey();
    Engine::Ref<Engine::UI::Grayscale> grey;
};

/// A button that grows while pressed.
class AnimatedButton : public ButtonUI {
    ENGINE_COMPONENT(AnimatedButton)
public:
    static constexpr float ScaleMultiplier = 1.2f;
    /// Seconds of each scale animation.
    static constexpr float ScaleDuration = 0.05f;

    static void Describe(Engine::Fields<AnimatedButton>& f) { f.Base<ButtonUI>(); }

    /// Sets the pressed scale (times the rest scale).
    void OverrideScale(float scale) { scaleMultiplier = scale; }
    float PressedScale() const { return scaleMultiplier; }

    void OnPress() override;
    void OnUnpress() override;
    void Awake() override;

protected:
    void ResetPressedLook() override;

    float scaleMultiplier = ScaleMultiplier;

private:
    void AnimateScale(float from, float to);
    glm::vec3 restScale{1.0f};
    Engine::TweenHandle scaleTween;
};

/// Hold to repeat: clicks after firstDelay, secondDelay, then every interval (scaled seconds).
class ButtonUIHoldable : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(ButtonUIHoldable)
public:
    static void Describe(Engine::Fields<ButtonUIHoldable>& f) {
        f.Field("button", &ButtonUIHoldable::button)
            .Field("firstDelay", &ButtonUIHoldable::firstDelay)
            .Field("secondDelay", &ButtonUIHoldable::secondDelay)
            .Field("interval", &ButtonUIHoldable::interval);
    }
    ButtonUI* Button() const { return button.Get(); }
    void SetTiming(float first, float second, float every) {
        firstDelay = first;
        secondDelay = second;
        interval = every;
    }

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnPressed();
    void OnUnpressed();
    void OnStateChanged(bool value);
    Engine::Routine Repeat();
    /// Clicks the button; false (and the press is over for the repeat) when it no longer takes input.
    bool Click();

    Engine::Ref<ButtonUI> button;
    float firstDelay = 0.5f;
    float secondDelay = 0.25f;
    float interval = 0.1f;
    Engine::RoutineHandle holdRoutine;
    bool isClickPerformed = false;
};

/// Replaces an AnimatedButton's pressed scale before its first frame (0.9: the button shrinks).
class AnimatedButtonScaleOverride : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(AnimatedButtonScaleOverride)
public:
    static void Describe(Engine::Fields<AnimatedButtonScaleOverride>& f) {
        f.Field("button", &AnimatedButtonScaleOverride::button)
            .Field("scale", &AnimatedButtonScaleOverride::scale);
    }
    void Start() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<AnimatedButton> button;
    float scale = 0.9f;
};

/// Gives a button another click sound when created.
class ButtonUIClickSoundOverride : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(ButtonUIClickSoundOverride)
public:
    static void Describe(Engine::Fields<ButtonUIClickSoundOverride>& f) {
        f.Field("button", &ButtonUIClickSoundOverride::button)
            .Field("sound", &ButtonUIClickSoundOverride::sound);
    }
    void Awake() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<ButtonUI> button;
    Audio::SoundID sound;
};

/// Shows activeState while the button is interactable, inactiveState while it is not.
class ButtonUIStateSwitcher : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(ButtonUIStateSwitcher)
public:
    static void Describe(Engine::Fields<ButtonUIStateSwitcher>& f) {
        f.Field("button", &ButtonUIStateSwitcher::button)
            .Field("activeState", &ButtonUIStateSwitcher::activeState)
            .Field("inactiveState", &ButtonUIStateSwitcher::inactiveState);
    }
    /// Shows the active object exactly when `value`, the inactive one exactly when not.
    void UpdateState(bool value);
    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<ButtonUI> button;
    Engine::Ref<Engine::GameObject> activeState;
    Engine::Ref<Engine::GameObject> inactiveState;
};

/// The same for groups of objects.
class ButtonUIMultiStateSwitcher : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(ButtonUIMultiStateSwitcher)
public:
    static void Describe(Engine::Fields<ButtonUIMultiStateSwitcher>& f) {
        f.Field("button", &ButtonUIMultiStateSwitcher::button)
            .Field("activeStates", &ButtonUIMultiStateSwitcher::activeStates)
            .Field("inactiveStates", &ButtonUIMultiStateSwitcher::inactiveStates);
    }
    void UpdateState(bool value);
    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<ButtonUI> button;
    std::vector<Engine::Ref<Engine::GameObject>> activeStates;
    std::vector<Engine::Ref<Engine::GameObject>> inactiveStates;
};

/// An on/off switch on a button: a click flips it and raises ValueChanged with the new value.
class Checkbox : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(Checkbox)
public:
    static void Describe(Engine::Fields<Checkbox>& f) {
        f.Field("button", &Checkbox::button).Field("checkObject", &Checkbox::checkObject);
    }
    Event<bool> ValueChanged;

    bool IsChecked() const { return isChecked; }
    /// Sets the state and the check mark without raising ValueChanged.
    void SetValue(bool value);

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClicked();
    Engine::Ref<ButtonUI> button;
    Engine::Ref<Engine::GameObject> checkObject;
    bool isChecked = false;
};

/// Raises OnDown on every pointer-down on its object.
class PointerDownEventInterceptor : public Engine::Component, public Engine::UI::IPointerDownHandler {
    ENGINE_COMPONENT(PointerDownEventInterceptor)
public:
    Event<> OnDown;
    void OnPointerDown(Engine::UI::PointerEventData&) override { OnDown.Raise(); }
};

/// Marks the object that holds a row of tabs.
class TabsControllerUI : public Engine::Component {
    ENGINE_COMPONENT(TabsControllerUI)
};

} // namespace Orvane::UI
