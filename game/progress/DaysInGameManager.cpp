/*
 * Polls the game date from the update loop and has the progress count a day whenever it differs
 * from the stored one.
 */
#include "game/progress/DaysInGameManager.h"

#include "engine/core/Log.h"
#include "game/core/TimeManager.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane {

void DaysInGameManager::Initialize() {
    if (initialized) {
        Engine::Log::Warn("DaysInGameManager.Initialize called twice; ignored");
        return;
    }
    initialized = true;
    // Must be set before UpdateDays, which returns at once on null.
    data = &Progress::PlayerProgress::Instance();
    UpdateDays();
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

void DaysInGameManager::UpdateDays() {
    if (!data) return;
    if (data->LastDateInGame() != TimeManager::CurrentDate()) data->SetLastDateInGame();
}

void DaysInGameManager::UpdateObject(UpdateLayer, float deltaTime) {
    timeUpdateIntervalTimer += deltaTime;
    if (timeUpdateIntervalTimer >= TimeUpdateInterval) {
        // Subtracting instead of zeroing keeps the excess: 0.25 leaves 0.05 towards the next
        // check.
        timeUpdateIntervalTimer -= TimeUpdateInterval;
        UpdateDays();
    }
}

} // namespace Orvane
