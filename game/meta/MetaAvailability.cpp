#include "game/meta/MetaAvailability.h"

#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane::MetaSystems {

int32_t StandInLevelToUnlock(EMetaSystemType type) {
    switch (type) {
    case EMetaSystemType::DailyRewards:
        return 3;
    case EMetaSystemType::DailyQuests:
        return 4;
    case EMetaSystemType::Achievements:
        return 5;
    case EMetaSystemType::Upgrades:
        return 6;
    case EMetaSystemType::Balls:
        return 1;
    case EMetaSystemType::BattlePass:
        return 8;
    case EMetaSystemType::Content:
        return 10;
    }
    return INT32_MAX;
}

bool IsSystemAvailable(EMetaSystemType type) {
    return Global::PlayerProgress().CompletedLevels() >= StandInLevelToUnlock(type) - 1;
}

} // namespace Orvane::MetaSystems
