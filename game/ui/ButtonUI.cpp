/*
 * Turns the engine's pointer events into button presses and clicks, and lets small companion
 * components react to them. The pointer handlers check and update the press flags, then call
 * OnPress, OnUnpress or OnClick, which raise the events; AnimatedButton extends the first two with
 * a scale animation. Companions that follow a button subscribe to its events in Awake and
 * unsubscribe in OnDestroy. With a ButtonUIHoldable attached, the engine's click event no longer
 * raises Clicked; the holdable calls PerformClick instead, which runs the same OnClick.
 */
#include "game/ui/ButtonUI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "game/audio/HapticPreset.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::ButtonUI);
ENGINE_REGISTER_COMPONENT(Orvane::UI::AnimatedButton);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ButtonUIHoldable);
ENGINE_REGISTER_COMPONENT(Orvane::UI::AnimatedButtonScaleOverride);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ButtonUIClickSoundOverride);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ButtonUIStateSwitcher);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ButtonUIMultiStateSwitcher);
ENGINE_REGISTER_COMPONENT(Orvane::UI::Checkbox);
ENGINE_REGISTER_COMPONENT(Orvane::UI::PointerDownEventInterceptor);
ENGINE_REGISTER_COMPONENT(Orvane::UI::TabsControllerUI);

namespace Orvane::UI {

using Engine::UI::PointerEventData;

namespace {
// Missing references are reported here because the components themselves skip a null one silently
// at run time.
void RequireSet(Engine::UI::ValidationReport& report, bool set, std::string_view field) {
    if (!set) report.Problem(field, "not set");
}
} // namespace

// The press flags and isHoldableState are run-time state, so they are left out of the described
// fields.
void ButtonUI::Describe(Engine::Fields<ButtonUI>& f) {
    f.Field("interactable", &ButtonUI::interactable)
        .Field("clickSound", &ButtonUI::clickSound)
        .Field("style", &ButtonUI::style)
        .Field("greyWhenDisabled", &ButtonUI::greyWhenDisabled);
}

void ButtonUI::Awake() {
    if (!style.empty()) {
        const Engine::UI::ButtonStyle* b = Engine::UI::Theme::Current().FindButton(style);
        // An unknown style name only warns; the image and label keep their look and the grey state
        // below is still set.
        if (!b) {
            Engine::Log::Warn("{}: ButtonUI.style: the theme has no button style \"{}\"",
                              Engine::UI::ObjectPath(GetGameObject()), style);
        } else {
            if (auto* image = GetGameObject().GetComponent<Engine::UI::Image>()) image->ApplyStyle(style);
            if (!b->textStyle.empty())
                if (auto* label = GetGameObject().GetComponentInChildren<Engine::UI::Label>(true);
                    label && label->Style().empty())
                    label->ApplyStyle(b->textStyle);
        }
    }
    UpdateGrey();
}

bool ButtonUI::IsInteractable() const {
    return interactable && Engine::UI::CanvasGroup::IsInteractable(GetGameObject());
}

void ButtonUI::SetInteractable(bool value) {
    interactable = value;
    // Raised before Unpressed, so a ButtonUIHoldable has already marked the press as finished when
    // OnUnpress runs below.
    StateChanged.Raise(value);
    if (!value && isPressed) {
        isPressed = false;
        isPointerEntered = false;
        isReadyToClick = false;
        OnUnpress();
    }
    UpdateGrey();
}

void ButtonUI::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // Set only here and cleared by OnUnpress, so despite its name it means that an accepted press
    // has not ended yet; hovering does not set it.
    isPointerEntered = true;
    OnPress();
}

void ButtonUI::OnPointerExit(PointerEventData&) {
    // Once the press has ended, a later exit changes nothing. After an exit during a press, the
    // release is ignored too, because OnUnpress clears isPointerEntered.
    if (!isPressed) return;
    isPressed = false;
    isReadyToClick = false;
    OnUnpress();
}

void ButtonUI::OnPointerUp(PointerEventData&) {
    if (!isPointerEntered) return;
    // isReadyToClick stays set on purpose: the click event that follows the release depends on it.
    isPressed = false;
    OnUnpress();
}

void ButtonUI::OnPointerClick(PointerEventData&) {
    if (!isReadyToClick) return;
    Engine::Ref<ButtonUI> self(this);
    // A holdable has already sent its clicks by now, from its repeat or from the Unpressed raised
    // at release, so clicking here would count the tap twice.
    if (!isHoldableState) OnClick();
    if (!self) return; // a click handler destroyed the button
    isPressed = false;
    isReadyToClick = false;
    OnUnpress();
}

void ButtonUI::OnPress() {
    isPressed = true;
    isReadyToClick = true;
    Pressed.Raise();
}

// Clears only isPointerEntered; callers settle isPressed and isReadyToClick themselves, since a
// release must keep the latter and an exit must not.
void ButtonUI::OnUnpress() {
    isPointerEntered = false;
    Unpressed.Raise();
}

void ButtonUI::OnClick() {
    // Copied first: a click handler may destroy the button, the sound and the haptic still play.
    const Audio::SoundID own = clickSound;
    Clicked.Raise();
    // From here on only locals and global parameters are used, no members, because the button may
    // be gone.
    const GeneralParameters& general = Global::GeneralParameters();
    const Audio::SoundID& sound = own.IsValid() ? own : general.ClickButtonSound();
    if (sound.IsValid()) sound.Play();
    Audio::HapticFeedback::Play(general.ButtonClickHapticPreset());
}

void ButtonUI::OnDisable() {
    // All three flags are tested because between release and click only isReadyToClick is still
    // set.
    if (isPressed || isPointerEntered || isReadyToClick) {
        isPressed = false;
        isPointerEntered = false;
        isReadyToClick = false;
        ResetPressedLook();
    }
}

void ButtonUI::LateUpdate() {
    // Polled every frame because a CanvasGroup above can change interactability without
    // SetInteractable being called on this button.
    UpdateGrey();
}

void ButtonUI::UpdateGrey() {
    if (!greyWhenDisabled) return;
    const bool wantGrey = !IsInteractable();
    Engine::UI::Grayscale* g = grey.Get();
    // The Grayscale is looked up or added the first time grey is needed, so a button that stays
    // interactable never gets one. One already on the object is reused with its own settings.
    if (!g && wantGrey) {
        g = GetGameObject().GetComponent<Engine::UI::Grayscale>();
        if (!g) {
            g = GetGameObject().AddComponent<Engine::UI::Grayscale>();
            g->SetIncludeChildren(true);
        }
        grey = g;
    }
    if (g && g->IsEnabled() != wantGrey) g->SetEnabled(wantGrey);
}

// ---------------------------------------------------------------------------

void AnimatedButton::Awake() {
    ButtonUI::Awake();
    // Every later scale is a multiple of this one, so a button laid out at scale 2 grows to 2.4
    // and returns to 2.
    restScale = GetTransform().LocalScale();
    // Discards any OverrideScale made before Awake.
    scaleMultiplier = ScaleMultiplier;
}

void AnimatedButton::AnimateScale(float from, float to) {
    // Two tweens running at once would both write the scale, so the old one goes first. The new
    // one starts from a fixed multiple of the rest scale, not from wherever the old one stopped,
    // so interrupted animations cannot make the size drift.
    scaleTween.Kill();
    Engine::Transform& t = GetTransform();
    t.SetLocalScale(restScale * from);
    scaleTween = Engine::Tweens::Scale(&t, restScale * to, ScaleDuration)
                     .SetEase(Engine::Ease::Linear)
                     .SetUnscaled()
                     .SetTarget(this);
}

void AnimatedButton::OnPress() {
    ButtonUI::OnPress();
    AnimateScale(1.0f, scaleMultiplier);
}

void AnimatedButton::OnUnpress() {
    ButtonUI::OnUnpress();
    AnimateScale(scaleMultiplier, 1.0f);
}

void AnimatedButton::ResetPressedLook() {
    // A tween left running would overwrite the restored scale.
    scaleTween.Kill();
    GetTransform().SetLocalScale(restScale);
}

// ---------------------------------------------------------------------------

void ButtonUIHoldable::Awake() {
    ButtonUI* b = button.Get();
    if (!b) return; // reported by Validate
    b->SetHoldableState();
    b->Pressed.Subscribe(this, &ButtonUIHoldable::OnPressed);
    b->Unpressed.Subscribe(this, &ButtonUIHoldable::OnUnpressed);
    b->StateChanged.Subscribe(this, &ButtonUIHoldable::OnStateChanged);
}

void ButtonUIHoldable::OnDestroy() {
    if (ButtonUI* b = button.Get()) {
        b->Pressed.UnsubscribeAll(this);
        b->Unpressed.UnsubscribeAll(this);
        b->StateChanged.UnsubscribeAll(this);
    }
}

void ButtonUIHoldable::OnPressed() {
    isClickPerformed = false;
    StopRoutine(holdRoutine);
    // If this component is inactive no repeat starts, and the press can still give its single
    // click at release.
    if (IsActiveAndEnabled()) holdRoutine = StartRoutine(Repeat());
}

void ButtonUIHoldable::OnUnpressed() {
    StopRoutine(holdRoutine);
    holdRoutine = {};
    // A tap raises Unpressed twice, at release and after the click event. The first sends the
    // click and sets the flag; the second finds it set and sends nothing.
    if (!isClickPerformed) {
        isClickPerformed = true;
        Click();
    }
}

void ButtonUIHoldable::OnStateChanged(bool value) {
    // Switched off mid-press: the press ends here. The button's own Unpressed follows and must not
    // turn the press into the click a short tap would give.
    if (value) return;
    StopRoutine(holdRoutine);
    holdRoutine = {};
    isClickPerformed = true;
}

bool ButtonUIHoldable::Click() {
    ButtonUI* b = button.Get();
    // A button that stopped taking input (its own switch, or a canvas group above it: a hiding screen,
    // a lobby that ignores input) sends nothing more for this press.
    if (!b || !b->IsInteractable()) {
        isClickPerformed = true;
        return false;
    }
    b->PerformClick();
    return true;
}

Engine::Routine ButtonUIHoldable::Repeat() {
    co_await Engine::Wait::Seconds(firstDelay);
    // Set before clicking, so an Unpressed raised from inside a click handler does not add another
    // click.
    isClickPerformed = true;
    if (!Click()) co_return;
    co_await Engine::Wait::Seconds(secondDelay);
    if (!Click()) co_return;
    for (;;) {
        co_await Engine::Wait::Seconds(interval); // 0 or less: once per frame
        if (!Click()) co_return;
    }
}

void ButtonUIHoldable::Validate(Engine::UI::ValidationReport& report) const {
    RequireSet(report, button.Get() != nullptr, "button");
}

// ---------------------------------------------------------------------------

void AnimatedButtonScaleOverride::Start() {
    // Applied in Start because AnimatedButton::Awake resets the multiplier and would undo an
    // earlier value.
    if (AnimatedButton* b = button.Get()) b->OverrideScale(scale);
}

void AnimatedButtonScaleOverride::Validate(Engine::UI::ValidationReport& report) const {
    RequireSet(report, button.Get() != nullptr, "button");
}

void ButtonUIClickSoundOverride::Awake() {
    // Awake order does not matter here, as ButtonUI::Awake leaves clickSound alone.
    if (ButtonUI* b = button.Get()) b->OverrideClickSound(sound);
}

void ButtonUIClickSoundOverride::Validate(Engine::UI::ValidationReport& report) const {
    RequireSet(report, button.Get() != nullptr, "button");
}

// ---------------------------------------------------------------------------

void ButtonUIStateSwitcher::Awake() {
    ButtonUI* b = button.Get();
    if (!b) return;
    // Sets the objects up from the current value, since StateChanged reports only later calls.
    // Both follow the button's own switch alone: a CanvasGroup that blocks input does not swap the
    // objects.
    UpdateState(b->Interactable());
    b->StateChanged.Subscribe(this, &ButtonUIStateSwitcher::UpdateState);
}

void ButtonUIStateSwitcher::OnDestroy() {
    if (ButtonUI* b = button.Get()) b->StateChanged.UnsubscribeAll(this);
}

void ButtonUIStateSwitcher::UpdateState(bool value) {
    if (Engine::GameObject* o = activeState.Get()) o->SetActive(value);
    if (Engine::GameObject* o = inactiveState.Get()) o->SetActive(!value);
}

void ButtonUIStateSwitcher::Validate(Engine::UI::ValidationReport& report) const {
    RequireSet(report, button.Get() != nullptr, "button");
    // One object is enough, for example a lock icon shown only while the button is off.
    if (!activeState.Get() && !inactiveState.Get())
        report.Problem("activeState", "neither state object is set");
}

void ButtonUIMultiStateSwitcher::Awake() {
    ButtonUI* b = button.Get();
    if (!b) return;
    // Same initial sync as in ButtonUIStateSwitcher, again from the button's own switch.
    UpdateState(b->Interactable());
    b->StateChanged.Subscribe(this, &ButtonUIMultiStateSwitcher::UpdateState);
}

void ButtonUIMultiStateSwitcher::OnDestroy() {
    if (ButtonUI* b = button.Get()) b->StateChanged.UnsubscribeAll(this);
}

void ButtonUIMultiStateSwitcher::UpdateState(bool value) {
    for (const auto& o : activeStates)
        if (o) o->SetActive(value);
    for (const auto& o : inactiveStates)
        if (o) o->SetActive(!value);
}

void ButtonUIMultiStateSwitcher::Validate(Engine::UI::ValidationReport& report) const {
    RequireSet(report, button.Get() != nullptr, "button");
    // Empty lists pass; an unset entry is reported by its index, so the second one appears as
    // "activeStates/1".
    for (size_t i = 0; i < activeStates.size(); ++i)
        if (!activeStates[i]) report.Problem("activeStates/" + std::to_string(i), "not set");
    for (size_t i = 0; i < inactiveStates.size(); ++i)
        if (!inactiveStates[i]) report.Problem("inactiveStates/" + std::to_string(i), "not set");
}

// ---------------------------------------------------------------------------

void Checkbox::Awake() {
    if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &Checkbox::OnClicked);
    // Starts unchecked whatever the template shows, so a SetValue made before Awake is lost.
    isChecked = false;
    if (Engine::GameObject* o = checkObject.Get()) o->SetActive(false);
}

void Checkbox::OnDestroy() {
    if (ButtonUI* b = button.Get()) b->Clicked.UnsubscribeAll(this);
}

void Checkbox::SetValue(bool value) {
    isChecked = value;
    if (Engine::GameObject* o = checkObject.Get()) o->SetActive(value);
}

void Checkbox::OnClicked() {
    // The state and check mark change before the event, so a ValueChanged handler that reads
    // IsChecked sees the new value.
    SetValue(!isChecked);
    ValueChanged.Raise(isChecked);
}

void Checkbox::Validate(Engine::UI::ValidationReport& report) const {
    RequireSet(report, button.Get() != nullptr, "button");
    RequireSet(report, checkObject.Get() != nullptr, "checkObject");
}

} // namespace Orvane::UI
