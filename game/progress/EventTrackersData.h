#pragma once
// Saved state shared by the day-switch trackers (PlayerProgress.eventTrackersData).
#include "engine/scene/Reflect.h"

#include <cstdint>

namespace Orvane::EventTrackers {

class EventTrackersData {
public:
    /// The date of the last day-switch report (0 on a new game).
    int64_t LastDateInGame() const { return lastDateInGame; }
    /// Records today's date (game clock); saves.
    void ResetLastDateInGame();

    template <class F> static void Describe(F& f) {
        f.Field("lastDateInGame", &EventTrackersData::lastDateInGame);
    }

private:
    int64_t lastDateInGame = 0;
};

} // namespace Orvane::EventTrackers
