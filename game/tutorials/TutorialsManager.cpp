#include "game/tutorials/TutorialsManager.h"

#include "engine/core/Log.h"
#include "game/core/DebugParameters.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane::Tutorials {

void TutorialStartConditionsBase::CheckConditions() {
    if (AreConditionsMet()) ConditionsMet.Raise(tutorialType);
}

bool TutorialTypeExtansions::IsCompleted(ETutorialType type) {
    return Global::PlayerProgress().TutorialsData().IsTutorialCompleted(type);
}

void TutorialTypeExtansions::SetCompleted(ETutorialType type) {
    Global::PlayerProgress().TutorialsData().CompleteTutorial(type);
}

// ---------------------------------------------------------------------------

TutorialsManager::~TutorialsManager() {
    for (auto& [type, conditions] : tutorialsStartConditions) {
        conditions->ConditionsMet.UnsubscribeAll(this);
        conditions->Dispose();
    }
}

TutorialsData& TutorialsManager::Data() const {
    return Global::PlayerProgress().TutorialsData();
}

void TutorialsManager::Initialize() {
    if (initialized) return;
    initialized = true;
    if (Global::DebugParameters().DisableTutorials()) {
        Engine::Log::Info("tutorials: switched off (DebugParameters.disableTutorials)");
        return;
    }
    // Creative mode plays on a fixed board that is never saved: nothing to teach, nothing to record.
    if (Global::CreativesParameters().CreativeMode()) {
        Engine::Log::Info("tutorials: none in creative mode");
        return;
    }
    for (ETutorialType type : {ETutorialType::Balls, ETutorialType::Talents, ETutorialType::Content}) {
        if (Data().IsTutorialCompleted(type)) continue;
        std::unique_ptr<TutorialStartConditionsBase> conditions =
            TutorialTypeExtansions::GetStartConditions(type);
        if (!conditions) continue;
        conditions->ConditionsMet.Subscribe(this, &TutorialsManager::OnTutorialStartConditionsAreMet);
        tutorialsStartConditions.emplace(type, std::move(conditions));
    }
}

void TutorialsManager::OnTutorialStartConditionsAreMet(ETutorialType type) {
    if (Data().IsTutorialCompleted(type)) {
        ReleaseConditions(type);
        return;
    }
    if (currentTutorial) return; // looked at again when the current one completes
    currentTutorial = TutorialTypeExtansions::GetImplementation(type);
    RunTutorial();
}

void TutorialsManager::RunTutorial() {
    if (!currentTutorial) return;
    const ETutorialType type = currentTutorial->TutorialType();
    auto it = tutorialsStartConditions.find(type);
    if (it != tutorialsStartConditions.end() && it->second->AreConditionsMet()) {
        ReleaseConditions(type);
        currentTutorial->RunTutorial([this] { OnCurrentTutorialIsCompleted(); });
        return;
    }
    currentTutorial.reset();
}

void TutorialsManager::ReleaseConditions(ETutorialType type) {
    auto it = tutorialsStartConditions.find(type);
    if (it == tutorialsStartConditions.end()) return;
    it->second->ConditionsMet.UnsubscribeAll(this);
    it->second->Dispose();
    // Perhaps inside its own ConditionsMet: freed later.
    releasedConditions.push_back(std::move(it->second));
    tutorialsStartConditions.erase(it);
}

void TutorialsManager::OnCurrentTutorialIsCompleted() {
    // No conditions are raising now (a tutorial finishes in a step, never in a report).
    releasedConditions.clear();
    const ETutorialType type = currentTutorial ? currentTutorial->TutorialType() : ETutorialType::Balls;
    // The finished tutorial is still on the stack (its last step called this): kept until the next.
    finishedTutorial = std::move(currentTutorial);
    focus = {};
    EventBus::TutorialCompleted.Raise(type);
    if (currentTutorial) return; // a listener started one already
    for (auto& [waiting, conditions] : tutorialsStartConditions) {
        if (!conditions->AreConditionsMet()) continue;
        const ETutorialType next = waiting; // its entry goes from the map in the call
        OnTutorialStartConditionsAreMet(next);
        break;
    }
}

} // namespace Orvane::Tutorials
