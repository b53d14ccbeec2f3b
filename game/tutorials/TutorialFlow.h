#pragma once
// A tutorial as an ordered list of steps, and the steps every tutorial is made of.
//
// TutorialFlowBase::RunTutorial(completionCallback) queues the tutorial in the lobby's popup queue
// (priority 1000, not completing on start), so it waits for every announcement of a newly opened system
// (1500) and never overlaps a popup. When the queue starts it, the tutorial is recorded as completed and
// the progress saved first (a game closed in the middle never shows it again), then the steps run one
// after another: RunNextStep reads TutorialSteps (a fresh list of fresh steps), advances the index and
// only then executes the step at the old index, with a finish action that disposes of the step and runs
// the next one. So a step that finishes inside its own Execute goes straight on to the following step.
// After the last step the queue is released and completionCallback runs. Steps that ran are kept until
// the tutorial object goes, so a step is never destroyed while one of its own handlers is still on the
// stack. Every step works on the lobby or a popup over it: when the lobby hides in the middle (a level
// started from elsewhere), the step on screen is disposed of and the tutorial ends there, as after its
// last step, instead of holding the queue for a screen that will not come.
//
// ITutorialStep: Execute(onFinish) starts the step, which calls onFinish once when done; Dispose()
// removes everything the step added. The steps here take the screen type S they work on (a ScreenBase;
// the screen is the screen manager's S that is not hiding, found when the step starts):
//   FocusOnButtonTutorialStep<S>(getButton, invert)   highlights the button (TutorialUIElement, the
//        arrow inverted with `invert`) and finishes when it is clicked.
//   FocusOnButtonWhileActiveTutorialStep<S>(getButton, invert)   the same, but a click finishes the
//        step only when the button is no longer interactable afterwards (the board full, the coins
//        spent). A button's click handlers run in the order they were added, and the screen's own
//        (the purchase) was added when the screen started, so the step sees the button as the
//        purchase left it.
//   WaitForNextFrameTutorialStep   finishes on the next frame (through the routines holder).
//   WaitForScreenShownTutorialStep<S>   finishes at once when an S is up and fully shown, else when an
//        S (or a type derived from it) reports ScreenShown.
//   WaitForScreenHiddenTutorialStep<S>   finishes when an S reports ScreenHidden.
// A highlight is never left over a button that cannot be pressed: when the step starts and there is no
// S, no button, or the button is inactive or switched off, the step finishes at once (with a log line)
// instead of holding the whole lobby under a layer that takes every touch.
//
// While a highlight is up the manager's Focus() names the button (or the merge on the board), so the
// bot can do what the player is asked to. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/TutorialsData.h"
#include "game/tutorials/TutorialUI.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/ScreenBase.h"
#include "game/ui/UIController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tutorials {

/// The steps' interface.
class ITutorialStep {
public:
    virtual ~ITutorialStep() = default;
    /// Starts the step; it calls onFinish once when it is done (perhaps inside this call).
    virtual void Execute(std::function<void()> onFinish) = 0;
    /// Removes everything the step added.
    virtual void Dispose() = 0;
};

/// What the step on screen asks of the player.
struct TutorialFocus {
    /// The highlighted button (none: no button is highlighted).
    Engine::Ref<UI::ButtonUI> button;
    /// The merge step is up: two balls are to be merged on the board.
    bool mergeBalls = false;
    bool IsSet() const { return static_cast<bool>(button) || mergeBalls; }
};

/// A step with a finish action that runs once.
class TutorialStepBase : public ITutorialStep {
protected:
    /// Runs the finish action (once). Nothing of the step may be touched after it: the next step runs
    /// inside it.
    void Finish();
    std::function<void()> onFinish;
};

/// Finds the not-hiding screen of a type through the screen manager.
template <class S> S* FindScreen() {
    UI::UIController* ui = Global::UIController();
    S* screen = ui ? ui->GetScreen<S>() : nullptr;
    if (!screen || screen->IsHiding() || screen->GetGameObject().IsDestroying()) return nullptr;
    return screen;
}

/// The work of both button steps, for any screen.
class FocusOnButtonStepBase : public TutorialStepBase {
public:
    using ScreenFinder = std::function<UI::ScreenBase*()>;
    using ButtonGetter = std::function<UI::ButtonUI*(UI::ScreenBase&)>;

    FocusOnButtonStepBase(std::string name, ScreenFinder findScreen, ButtonGetter getButton, bool invert,
                          bool whileActive);
    ~FocusOnButtonStepBase() override;
    void Execute(std::function<void()> finish) override;
    void Dispose() override;
    /// The highlight while it is up (none before Execute and after Dispose).
    TutorialUIElement* Highlight() const { return highlight.get(); }

private:
    void OnClicked();
    void Unsubscribe();

    std::string name;
    ScreenFinder findScreen;
    ButtonGetter getButton;
    bool invert = false;
    bool whileActive = false;
    Engine::Ref<UI::ButtonUI> button;
    std::unique_ptr<TutorialUIElement> highlight;
    bool subscribed = false;
};

template <class S> class FocusOnButtonTutorialStep : public FocusOnButtonStepBase {
public:
    FocusOnButtonTutorialStep(std::function<UI::ButtonUI*(S&)> getButton, bool invert = false,
                              bool whileActive = false)
        : FocusOnButtonStepBase(
              std::string(S::kTypeName), [] { return static_cast<UI::ScreenBase*>(FindScreen<S>()); },
              [get = std::move(getButton)](UI::ScreenBase& s) { return get(static_cast<S&>(s)); }, invert,
              whileActive) {}
};

template <class S> class FocusOnButtonWhileActiveTutorialStep : public FocusOnButtonTutorialStep<S> {
public:
    FocusOnButtonWhileActiveTutorialStep(std::function<UI::ButtonUI*(S&)> getButton, bool invert = false)
        : FocusOnButtonTutorialStep<S>(std::move(getButton), invert, true) {}
};

class WaitForNextFrameTutorialStep : public TutorialStepBase {
public:
    ~WaitForNextFrameTutorialStep() override;
    void Execute(std::function<void()> finish) override;
    void Dispose() override {}

private:
    Engine::RoutineHandle routine;
};

/// Listens to one screen event for a screen of a type (the test is the derived step's).
class WaitForScreenEventStepBase : public TutorialStepBase {
public:
    ~WaitForScreenEventStepBase() override;
    void Dispose() override;

protected:
    void Listen(Event<UI::ScreenBase*>& event, std::function<bool(UI::ScreenBase*)> matches);

private:
    Event<UI::ScreenBase*>* listened = nullptr;
};

template <class S> class WaitForScreenShownTutorialStep : public WaitForScreenEventStepBase {
public:
    void Execute(std::function<void()> finish) override {
        onFinish = std::move(finish);
        if (S* screen = FindScreen<S>(); screen && screen->IsShown()) {
            Finish();
            return;
        }
        Listen(EventBus::ScreenShown, [](UI::ScreenBase* s) { return dynamic_cast<S*>(s) != nullptr; });
    }
};

template <class S> class WaitForScreenHiddenTutorialStep : public WaitForScreenEventStepBase {
public:
    void Execute(std::function<void()> finish) override {
        onFinish = std::move(finish);
        Listen(EventBus::ScreenHidden, [](UI::ScreenBase* s) { return dynamic_cast<S*>(s) != nullptr; });
    }
};

class TutorialFlowBase {
public:
    /// Priority of a tutorial in the lobby queue (below the announcements of new systems).
    static constexpr int32_t LobbyQueuePriority = 1000;

    TutorialFlowBase();
    virtual ~TutorialFlowBase();
    TutorialFlowBase(const TutorialFlowBase&) = delete;
    TutorialFlowBase& operator=(const TutorialFlowBase&) = delete;

    virtual ETutorialType TutorialType() const = 0;
    /// A new list of new steps at every call.
    virtual std::vector<std::unique_ptr<ITutorialStep>> TutorialSteps() const = 0;

    /// Queues the tutorial for the lobby; completionCallback runs after its last step.
    void RunTutorial(std::function<void()> completionCallback);
    /// Index of the next step to run.
    int CurrentStepIndex() const { return currentStepIndex; }
    /// The step running now (the last one started), or nullptr.
    ITutorialStep* CurrentStep() const {
        return executedSteps.empty() ? nullptr : executedSteps.back().get();
    }
    /// The queue process the tutorial holds (null before RunTutorial).
    const UI::Lobby::LobbyScreenQueueManager::Process& LobbyProcess() const { return lobbyProcess; }
    /// True once the last step has finished.
    bool IsFinished() const { return finished; }

private:
    void OnProcessStarted();
    void RunNextStep();
    void OnScreenHidden(UI::ScreenBase* screen);
    /// Releases the queue and runs completionCallback (once).
    void End();

    std::function<void()> completionCallback;
    UI::Lobby::LobbyScreenQueueManager::Process lobbyProcess;
    int currentStepIndex = 0;
    std::vector<std::unique_ptr<ITutorialStep>> executedSteps;
    std::shared_ptr<TutorialFlowBase*> self;
    bool started = false;
    bool finished = false;
};

} // namespace Orvane::Tutorials
