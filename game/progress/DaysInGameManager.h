#pragma once
// Counts the distinct days, on the game clock, on which the game ran.
//
// Initialize (start-up) takes the progress, checks the date once and joins the Update layer; from then
// on the date is checked every 0.2 s of scaled game time (the checks stop while paused). Any change of
// the date, forwards or backwards, counts one new day and saves: `countDayInGame` is the number of
// days on which the game was started or kept running across midnight.
#include "game/core/Singleton.h"
#include "game/core/UpdateSystem.h"

namespace Orvane {
namespace Progress {
class PlayerProgress;
}

class DaysInGameManager : public Singleton<DaysInGameManager>, public IUpdatable {
public:
    /// Seconds between two date checks.
    static constexpr float TimeUpdateInterval = 0.2f;

    /// Takes the progress, counts today if it is new, and joins the Update layer (once).
    void Initialize();
    /// Counts a new day when the stored last date differs from today's.
    void UpdateDays();
    void UpdateObject(UpdateLayer layer, float deltaTime) override;

private:
    float timeUpdateIntervalTimer = 0.0f;
    Progress::PlayerProgress* data = nullptr;
    bool initialized = false;
};

} // namespace Orvane
