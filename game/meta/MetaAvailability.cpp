/*
 * Decides whether a lobby system is open by comparing the player's completed levels with a fixed
 * opening level for each system.
 */
#include "game/meta/MetaAvailability.h"

#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane::MetaSystems {

int32_t StandInLevelToUnlock(EMetaSystemType type) {
    switch (type) {
    case EMetaSystemType::Balls:
        return 1;
    case EMetaSystemType::Upgrades:
        return 3;
    case EMetaSystemType::DailyRewards:
        return 4;
    case EMetaSystemType::DailyQuests:
        return 5;
    case EMetaSystemType::Achievements:
        return 6;
    case EMetaSystemType::Content:
        return 8;
    case EMetaSystemType::BattlePass:
        return 10;
    }
    return INT32_MAX;
}

bool IsSystemAvailable(EMetaSystemType type) {
    // Upgrades opens at level 3, so 2 completed levels pass (2 >= 3 - 1) and 1 does not.
    return Global::PlayerProgress().CompletedLevels() >= StandInLevelToUnlock(type) - 1;
}

} // namespace Orvane::MetaSystems
