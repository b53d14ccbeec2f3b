#pragma once
// Whether a lobby system is open, as the daily quests and the achievements ask it.
//
// One question in one place, so the systems here never test levels themselves. Until the system
// unlocking controller is part of the game, a system opens at a fixed level: the level the player is
// on (completed levels + 1) reaches StandInLevelToUnlock. Main thread only.
#include "game/progress/MetaSystemsData.h"

#include <cstdint>

namespace Orvane::MetaSystems {

/// The level (1-based) at which a system opens while there is no unlocking controller.
int32_t StandInLevelToUnlock(EMetaSystemType type);
/// Whether the system is open for the player's progress now.
bool IsSystemAvailable(EMetaSystemType type);

} // namespace Orvane::MetaSystems
