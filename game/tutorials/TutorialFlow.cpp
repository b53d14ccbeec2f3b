/*
 * Drives a tutorial as a chain of steps, where the finish action of one step disposes of it and
 * starts the next from the same call stack. The steps wait for a click, a frame or a screen event
 * and report back through Finish. Because these waits can outlast the object that began them,
 * subscriptions are keyed by the step, the frame routine is stopped in its destructor, and the
 * queue reaches the flow through a weak pointer.
 */
#include "game/tutorials/TutorialFlow.h"

#include "engine/core/Log.h"
#include "game/core/CoroutinesHolder.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/ui/lobby/LobbyScreen.h"

namespace Orvane::Tutorials {

namespace {
const char* NameOf(ETutorialType type) {
    switch (type) {
    case ETutorialType::Balls:
        return "balls";
    case ETutorialType::Talents:
        return "talents";
    case ETutorialType::Content:
        return "content";
    }
    return "?";
}
} // namespace

void TutorialStepBase::Finish() {
    // Moved out first: the action disposes of this step and starts the next one.
    std::function<void()> finish = std::move(onFinish);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; a
    // second Finish then has nothing to run.
    onFinish = nullptr;
    if (finish) finish();
}

// ---------------------------------------------------------------------------

FocusOnButtonStepBase::FocusOnButtonStepBase(std::string stepName, ScreenFinder finder, ButtonGetter getter,
                                             bool invertArrow, bool untilInactive)
    : name(std::move(stepName)), findScreen(std::move(finder)), getButton(std::move(getter)),
      invert(invertArrow), whileActive(untilInactive) {}

FocusOnButtonStepBase::~FocusOnButtonStepBase() {
    Unsubscribe();
}

void FocusOnButtonStepBase::Execute(std::function<void()> finish) {
    onFinish = std::move(finish);
    UI::ScreenBase* screen = findScreen ? findScreen() : nullptr;
    UI::ButtonUI* b = screen && getButton ? getButton(*screen) : nullptr;
    // A button that cannot be pressed would hold the screen under a layer that takes every touch.
    if (!screen || !b || !b->GetGameObject().ActiveInHierarchy() || !b->IsActiveAndEnabled() ||
        !b->Interactable()) {
        Engine::Log::Info("tutorial: the {} step has no button to press ({}); it is skipped", name,
                          !screen ? "no screen"
                          : !b    ? "no button"
                                  : "the button cannot be pressed");
        Finish();
        return;
    }
    button = b;
    b->Clicked.Subscribe(this, [this] { OnClicked(); });
    subscribed = true;
    highlight = std::make_unique<TutorialUIElement>(*screen, b->GetGameObject(), invert);
    TutorialFocus focus;
    focus.button = b;
    Global::TutorialsManager().SetFocus(focus);
}

// The flag drops before the button is looked up, so the calls from OnClicked, Dispose and the
// destructor unsubscribe once, and a button that is already gone is skipped.
void FocusOnButtonStepBase::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (UI::ButtonUI* b = button.Get()) b->Clicked.UnsubscribeAll(this);
}

// With whileActive and coins for three balls, the first two clicks return here because the button
// still works; the third leaves it switched off and ends the step. A button that is gone or hidden
// ends it too.
void FocusOnButtonStepBase::OnClicked() {
    // The screen's own click handler (a purchase) subscribed before this step did and has run: the
    // button shows what is left to press.
    if (whileActive) {
        const UI::ButtonUI* b = button.Get();
        if (b && b->GetGameObject().ActiveInHierarchy() && b->IsInteractable()) return;
    }
    Unsubscribe();
    Finish();
}

void FocusOnButtonStepBase::Dispose() {
    Unsubscribe();
    if (highlight) highlight->Dispose();
    highlight.reset();
    TutorialsManager& manager = Global::TutorialsManager();
    // Clears the focus while it still names this step's button; a focus on another button is left
    // alone.
    if (manager.Focus().button.Get() == button.Get()) manager.SetFocus({});
}

// ---------------------------------------------------------------------------

WaitForNextFrameTutorialStep::~WaitForNextFrameTutorialStep() {
    routine.Stop();
}

void WaitForNextFrameTutorialStep::Execute(std::function<void()> finish) {
    onFinish = std::move(finish);
    CoroutinesHolder* holder = Global::CoroutinesHolder();
    if (!holder) {
        Finish();
        return;
    }
    // Dispose does nothing for this step, so after an early end the call still arrives on the next
    // frame, and the flow's finished check drops it. Destroying the step stops the routine, since
    // the lambda holds a raw this.
    routine = holder->InvokeOnNextFrame([this] { Finish(); });
}

// ---------------------------------------------------------------------------

WaitForScreenEventStepBase::~WaitForScreenEventStepBase() {
    if (listened) listened->UnsubscribeAll(this);
}

// The event is kept by address and must outlive the step. The pointer doubles as the listening
// flag: null means that the match was already seen or the step was disposed of, and a screen that
// fails the test leaves the step waiting.
void WaitForScreenEventStepBase::Listen(Event<UI::ScreenBase*>& event,
                                        std::function<bool(UI::ScreenBase*)> matches) {
    listened = &event;
    event.Subscribe(this, [this, matches = std::move(matches)](UI::ScreenBase* screen) {
        if (!listened || !matches(screen)) return;
        listened->UnsubscribeAll(this);
        listened = nullptr;
        Finish();
    });
}

void WaitForScreenEventStepBase::Dispose() {
    if (listened) listened->UnsubscribeAll(this);
    listened = nullptr;
}

// ---------------------------------------------------------------------------

TutorialFlowBase::TutorialFlowBase() : self(std::make_shared<TutorialFlowBase*>(this)) {}

TutorialFlowBase::~TutorialFlowBase() {
    *self = nullptr;
    EventBus::ScreenHidden.UnsubscribeAll(this);
}

void TutorialFlowBase::RunTutorial(std::function<void()> callback) {
    completionCallback = std::move(callback);
    // If the queue runs its start action after the flow is destroyed, the lock fails or finds
    // null, and nothing starts.
    std::weak_ptr<TutorialFlowBase*> weak = self;
    lobbyProcess = Global::LobbyScreenQueueManager().EnqueueProcess(
        [weak] {
            if (auto alive = weak.lock(); alive && *alive) (*alive)->OnProcessStarted();
        },
        LobbyQueuePriority, false);
}

void TutorialFlowBase::OnProcessStarted() {
    // Recorded before the first step: a tutorial cut short by closing the game is not shown again.
    TutorialTypeExtansions::SetCompleted(TutorialType());
    Engine::Log::Info("tutorial: {} starts", NameOf(TutorialType()));
    started = true;
    // Subscribed before the first step, because steps that all finish at once run through to End
    // inside this call, and End has to find the subscription to remove it.
    EventBus::ScreenHidden.Subscribe(this, [this](UI::ScreenBase* s) { OnScreenHidden(s); });
    RunNextStep();
}

void TutorialFlowBase::OnScreenHidden(UI::ScreenBase* screen) {
    // A popup closing over the lobby fails the cast, so the tutorial goes on; a null screen fails
    // it too.
    if (!started || finished || !dynamic_cast<UI::LobbyScreen*>(screen)) return;
    Engine::Log::Info("tutorial: {} ends early: the lobby went away", NameOf(TutorialType()));
    if (ITutorialStep* step = CurrentStep()) step->Dispose();
    End();
}

// Setting finished first makes a late finish action return without starting another step. The
// callback is moved to a local and run last, so no member of the flow is touched after it.
void TutorialFlowBase::End() {
    finished = true;
    EventBus::ScreenHidden.UnsubscribeAll(this);
    if (lobbyProcess) Global::LobbyScreenQueueManager().ReleaseProcess(lobbyProcess.get());
    std::function<void()> callback = std::move(completionCallback);
    completionCallback = nullptr;
    if (callback) callback();
}

// The list is rebuilt on each call and all but the step at the current index is thrown away, so
// TutorialSteps must give the same order each time. With four steps, indexes 0 to 3 run, and the
// fifth call finds 4 equal to the size and ends.
void TutorialFlowBase::RunNextStep() {
    std::vector<std::unique_ptr<ITutorialStep>> steps = TutorialSteps();
    if (currentStepIndex < 0 || static_cast<size_t>(currentStepIndex) >= steps.size()) {
        Engine::Log::Info("tutorial: {} is over", NameOf(TutorialType()));
        End();
        return;
    }
    executedSteps.push_back(std::move(steps[static_cast<size_t>(currentStepIndex)]));
    // The raw pointer stays valid when executedSteps grows: the vector moves the unique_ptrs, not
    // the steps they own.
    ITutorialStep* step = executedSteps.back().get();
    ++currentStepIndex;
    step->Execute([this, step] {
        if (finished) return; // ended early; the step was disposed of then
        // The old highlight and focus go before the next step sets its own; in the other order
        // this Dispose could wipe a focus the next step had just set.
        step->Dispose();
        RunNextStep();
    });
}

} // namespace Orvane::Tutorials
