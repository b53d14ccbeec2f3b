#pragma once
// Which tutorial may start, one at a time.
//
// Initialize (start-up, after day counting): nothing at all when DebugParameters.disableTutorials is set
// or the game runs in creative mode (its fixed board is no player's board to teach on): no tutorial
// starts and none is recorded in that run. Otherwise every tutorial type not yet completed, in
// ascending order, gets its start conditions (which start listening), and the manager hears their
// ConditionsMet.
//   conditions met   a completed type only has its conditions released; otherwise, when no tutorial
//                    is current, the type's tutorial becomes current and RunTutorial runs; a report
//                    while another tutorial is current is ignored (the type is looked at again when
//                    that one completes)
//   RunTutorial      when the current tutorial's conditions still hold, they are released and the
//                    tutorial is queued in the lobby (TutorialFlowBase::RunTutorial); otherwise it
//                    stops being current
//   completed        TutorialCompleted is raised with its type, nothing is current, and the first
//                    remaining conditions (ascending type) that hold start the next tutorial
// Releasing conditions stops their listening and drops them from the map; released objects are freed
// only later, never inside the report they are raising. A finished tutorial object is likewise kept
// until the next one finishes, since its completion runs inside its own last step.
//
// TutorialStartConditionsBase: its type, the ConditionsMet event, CheckConditions (raises ConditionsMet
// when AreConditionsMet) and the two operations each kind of condition gives: Dispose (stop listening)
// and AreConditionsMet.
//
// TutorialTypeExtansions: IsCompleted / SetCompleted on the saved TutorialsData (SetCompleted saves),
// and the start conditions and implementation of each type (none for any other value). Main thread only.
#include "game/core/Event.h"
#include "game/progress/TutorialsData.h"
#include "game/tutorials/TutorialFlow.h"

#include <map>
#include <memory>
#include <vector>

namespace Orvane::Tutorials {

class TutorialStartConditionsBase {
public:
    explicit TutorialStartConditionsBase(ETutorialType type) : tutorialType(type) {}
    virtual ~TutorialStartConditionsBase() = default;
    TutorialStartConditionsBase(const TutorialStartConditionsBase&) = delete;
    TutorialStartConditionsBase& operator=(const TutorialStartConditionsBase&) = delete;

    /// Raised with the type when the conditions are found met.
    Event<ETutorialType> ConditionsMet;
    ETutorialType TutorialType() const { return tutorialType; }

    /// Raises ConditionsMet when AreConditionsMet.
    void CheckConditions();
    /// Stops listening.
    virtual void Dispose() = 0;
    /// Whether the tutorial may start now.
    virtual bool AreConditionsMet() const = 0;

protected:
    ETutorialType tutorialType;
};

class TutorialTypeExtansions {
public:
    /// Whether the saved progress lists the type as completed.
    static bool IsCompleted(ETutorialType type);
    /// Lists the type as completed and saves the progress.
    static void SetCompleted(ETutorialType type);
    /// New start conditions of the type (listening already), or none for an unknown value.
    static std::unique_ptr<TutorialStartConditionsBase> GetStartConditions(ETutorialType type);
    /// A new tutorial of the type, or none for an unknown value.
    static std::unique_ptr<TutorialFlowBase> GetImplementation(ETutorialType type);
};

class TutorialsManager {
public:
    TutorialsManager() = default;
    ~TutorialsManager();
    TutorialsManager(const TutorialsManager&) = delete;
    TutorialsManager& operator=(const TutorialsManager&) = delete;

    /// Creates the conditions of every tutorial not completed yet (start-up, once).
    void Initialize();

    TutorialsData& Data() const;
    /// The waiting conditions, by type.
    const std::map<ETutorialType, std::unique_ptr<TutorialStartConditionsBase>>& StartConditions() const {
        return tutorialsStartConditions;
    }
    /// The tutorial running or queued now, or nullptr.
    TutorialFlowBase* CurrentTutorial() const { return currentTutorial.get(); }

    /// What the step on screen asks of the player (empty while no highlight is up).
    const TutorialFocus& Focus() const { return focus; }
    /// Steps say what they highlight (and clear it when they go).
    void SetFocus(TutorialFocus value) { focus = std::move(value); }

private:
    void OnTutorialStartConditionsAreMet(ETutorialType type);
    void RunTutorial();
    void ReleaseConditions(ETutorialType type);
    void OnCurrentTutorialIsCompleted();

    std::map<ETutorialType, std::unique_ptr<TutorialStartConditionsBase>> tutorialsStartConditions;
    std::vector<std::unique_ptr<TutorialStartConditionsBase>> releasedConditions;
    std::unique_ptr<TutorialFlowBase> currentTutorial;
    std::unique_ptr<TutorialFlowBase> finishedTutorial;
    TutorialFocus focus;
    bool initialized = false;
};

} // namespace Orvane::Tutorials
