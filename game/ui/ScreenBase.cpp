/*
 * Drives a screen from creation to destruction by playing two animation states and turning their
 * ends into callbacks and bus events. Awake connects the animator's state-end signal to
 * OnAnimatorStateEnd, which picks OnScreenShown or OnScreenHidden with the help of the hiding
 * flag. When a state cannot play, Show or Hide calls the same method directly, so both routes end
 * alike. Awake has to run before Show or Hide, since both use the animator reference it stores.
 */
#include "game/ui/ScreenBase.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventBus.h"
#include "game/ui/ButtonUI.h"

namespace Orvane::UI {

void ScreenBase::Awake() {
    Engine::GameObject& o = GetGameObject();
    Engine::UI::CanvasGroup* group = o.GetComponent<Engine::UI::CanvasGroup>();
    if (!group) group = o.AddComponent<Engine::UI::CanvasGroup>(); // reported by Validate
    canvasGroup = group;
    // A new screen takes pointer input from its first frame.
    group->SetBlocksRaycasts(true);
    screenAnimator = o.GetComponent<Engine::UI::UIAnimator>();
    if (Engine::UI::UIAnimator* animator = screenAnimator.Get()) {
        // The listener holds a Ref and not a bare pointer, so a state end that arrives after the
        // screen is gone finds null and does nothing.
        Engine::Ref<ScreenBase> self(this);
        animator->onStateEnd.AddListener([self](const std::string& state) {
            if (ScreenBase* s = self.Get()) s->OnAnimatorStateEnd(state);
        });
    }
}

bool ScreenBase::PlayState(int hash, const char* name) {
    Engine::UI::UIAnimator* animator = screenAnimator.Get();
    if (!animator || !animator->HasState(name)) {
        Engine::Log::Error("{}: the screen has no \"{}\" animation state; it skips to the state's end",
                           Engine::UI::ObjectPath(GetGameObject()), name);
        return false;
    }
    return animator->Play(hash);
}

void ScreenBase::Show(std::shared_ptr<ScreenParameters>) {
    const bool animated = PlayState(AnimationShowHash, "Show");
    // The first frame of the show animation applies now, so the screen never flashes in its rest pose.
    if (animated) screenAnimator->Update(0.0f);
    // ScreenShow goes out before the direct OnScreenShown call, so ScreenShow precedes ScreenShown
    // even when nothing animates.
    EventBus::ScreenShow.Raise(this);
    if (!animated) OnScreenShown();
}

void ScreenBase::Hide() {
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(false);
    // Set before the state is played: from here on a late end of "Show" is ignored and the end of
    // "Hide" is accepted.
    isHiding = true;
    const bool animated = PlayState(AnimationHideHash, "Hide");
    EventBus::ScreenHide.Raise(this);
    if (!animated) OnScreenHidden();
}

void ScreenBase::SetEnabled(bool value) {
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(value);
}

void ScreenBase::OnAnimatorStateEnd(const std::string& state) {
    const int hash = Engine::UI::UIAnimator::StringToHash(state);
    if (hash == AnimationShowHash && !isHiding)
        OnScreenShown();
    else if (hash == AnimationHideHash && isHiding)
        OnScreenHidden();
}

void ScreenBase::OnScreenShown() {
    isShown = true;
    OnShown.Raise();
    EventBus::ScreenShown.Raise(this);
}

void ScreenBase::OnScreenHidden() {
    // Hide can be called again before the object is gone and so lead here twice; the flag keeps
    // the callbacks, the destruction and ScreenHidden to one run.
    if (hiddenReported) return;
    hiddenReported = true;
    OnHidden.Raise();
    // The destruction is deferred, so `this` is still valid for the event raised after it.
    Engine::Destroy(&GetGameObject());
    EventBus::ScreenHidden.Raise(this);
}

void ScreenBase::Validate(Engine::UI::ValidationReport& report) const {
    const Engine::GameObject& o = GetGameObject();
    if (!o.GetComponent<Engine::UI::CanvasGroup>())
        report.Problem("canvasGroup", "no CanvasGroup on the screen");
    const Engine::UI::UIAnimator* animator = o.GetComponent<Engine::UI::UIAnimator>();
    if (!animator) {
        report.Problem("screenAnimator", "no UIAnimator on the screen");
        return;
    }
    for (const char* state : {"Show", "Hide"})
        if (!animator->HasState(state))
            report.Problem("screenAnimator", std::string("no \"") + state + "\" state");
}

// ---------------------------------------------------------------------------

void PopupBase::Show(std::shared_ptr<ScreenParameters> parameters) {
    ScreenBase::Show(std::move(parameters));
    for (const Engine::Ref<ButtonUI>& button : closeButtons)
        if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &PopupBase::OnCloseButtonClicked);
}

void PopupBase::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    // Show skips unset buttons silently, so they are named here by index: an empty second entry is
    // reported as closeButtons/1.
    for (size_t i = 0; i < closeButtons.size(); ++i)
        if (!closeButtons[i]) report.Problem("closeButtons/" + std::to_string(i), "not set");
}

} // namespace Orvane::UI
