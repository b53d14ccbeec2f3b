#pragma once
// The contract of every screen and popup.
//
// A screen is a UI object made from the template "Screens/<TypeName>" when it is shown and destroyed
// when its hide animation ends. The template holds the screen's component, a CanvasGroup and a
// UIAnimator with the states "Show" and "Hide"; the end of each state is reported back to the screen
// (OnScreenShown, OnScreenHidden), which then reports on the event bus. States of a screen:
//   showing  (created, Show called)     -> shown (the show animation ended: IsShown, OnShown, ScreenShown)
//   shown or showing, Hide called       -> hiding (IsHiding, no pointer input, ScreenHide)
//   hiding, the hide animation ended    -> OnHidden callbacks in the order they were added, the object is
//                                          destroyed at the end of the frame, ScreenHidden
// A screen never returns from hiding; showing the type again makes a new instance. Hide may come while
// the screen is still showing (IsShown then stays false). A template without a usable state (no animator,
// or no "Show" / "Hide") is reported with its path and the screen reaches the state's end at once, so a
// flow that waits for it never hangs.
//
// Parameters: a screen that takes parameters declares a nested `Parameters` record derived from
// ScreenParameters and keeps the record given to Show only if it is of that type (TakeParameters); any
// other record, or none, leaves it without parameters.
//
// PopupBase adds `closeButtons`: each one's click hides the popup (subscribed in Show; a popup is made
// fresh for each showing, so each button is subscribed once). Overrides of Awake, Show, Hide,
// OnScreenShown and OnScreenHidden run the base first. Main thread only.
//
// A new screen is a component, a template and a call:
//     class PauseScreen : public ScreenBase {
//         ENGINE_COMPONENT(PauseScreen)
//     public:
//         struct Parameters : ScreenParameters { std::function<void()> Exit, Continue; };
//         static void Describe(Engine::Fields<PauseScreen>& f) {
//             f.Field("continueButton", &PauseScreen::continueButton);
//         }
//         void Show(std::shared_ptr<ScreenParameters> p) override {
//             ScreenBase::Show(p);
//             parameters = TakeParameters<Parameters>(p);
//             continueButton->Clicked.Subscribe(this, &PauseScreen::Hide);   // a fresh screen each time
//         }
//     };
//     ENGINE_REGISTER_COMPONENT(Orvane::UI::PauseScreen);          // in its .cpp
//     assets/Screens/PauseScreen.json: the component, a CanvasGroup, a UIAnimator with "Show" and "Hide"
//     Global::UIController()->ShowScreen<PauseScreen>(std::make_shared<PauseScreen::Parameters>(...));
// Required references are reported by Validate (IValidatable), which the walk over every template runs.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Validation.h"
#include "game/core/Event.h"
#include "game/ui/ButtonUI.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::UI {

/// The base of every screen's parameters record.
struct ScreenParameters {
    virtual ~ScreenParameters() = default;
};

class ScreenBase : public Engine::Component, public Engine::UI::IValidatable {
public:
    /// Hashes of the two state names every screen template has.
    static inline const int AnimationShowHash = Engine::UI::UIAnimator::StringToHash("Show");
    static inline const int AnimationHideHash = Engine::UI::UIAnimator::StringToHash("Hide");

    /// Run when the show animation has ended.
    Event<> OnShown;
    /// Run when the hide animation has ended (before the object goes).
    Event<> OnHidden;

    /// True once the show animation has ended.
    bool IsShown() const { return isShown; }
    /// True from the moment Hide is called.
    bool IsHiding() const { return isHiding; }

    /// Plays "Show" from its start (its first frame applies at once) and raises ScreenShow.
    virtual void Show(std::shared_ptr<ScreenParameters> parameters);
    /// Stops taking pointer input, plays "Hide" and raises ScreenHide.
    virtual void Hide();
    /// Whether the screen takes pointer input (its CanvasGroup's raycast blocking) and nothing else.
    /// (This hides Component::SetEnabled: a screen's component is never switched off this way.)
    void SetEnabled(bool value);
    /// The end of the show animation: IsShown, the OnShown callbacks, ScreenShown.
    virtual void OnScreenShown();
    /// The end of the hide animation: the OnHidden callbacks, destruction at the end of the frame,
    /// ScreenHidden.
    virtual void OnScreenHidden();

    /// True for the lobby screen (and screens derived from it): the screen manager's lobby state.
    virtual bool IsLobbyScreen() const { return false; }

    Engine::UI::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }
    Engine::UI::UIAnimator* GetAnimator() const { return screenAnimator.Get(); }

    void Awake() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

protected:
    /// The record as the screen's own parameters type, or nullptr for any other record or none.
    template <class P> static std::shared_ptr<P> TakeParameters(const std::shared_ptr<ScreenParameters>& p) {
        return std::dynamic_pointer_cast<P>(p);
    }

private:
    void OnAnimatorStateEnd(const std::string& state);
    /// Plays a state; false (and a log line) when the animator cannot.
    bool PlayState(int hash, const char* name);

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::UIAnimator> screenAnimator;
    bool isShown = false;
    bool isHiding = false;
    bool hiddenReported = false;
};

class PopupBase : public ScreenBase {
public:
    static void Describe(Engine::Fields<PopupBase>& f) { f.Field("closeButtons", &PopupBase::closeButtons); }

    const std::vector<Engine::Ref<ButtonUI>>& CloseButtons() const { return closeButtons; }

    /// The base show, then every close button's click hides the popup.
    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

protected:
    std::vector<Engine::Ref<ButtonUI>> closeButtons;

private:
    void OnCloseButtonClicked() { Hide(); }
};

} // namespace Orvane::UI
