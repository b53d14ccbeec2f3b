#pragma once
// The game's global events.
//
// Systems announce what happened here instead of holding references to each other. Every event is a
// static Event (game/core/Event.h: subscribe by object and method, raise synchronously in subscription
// order, changes during a raise apply from the next one). The bus lives for the whole run and is not
// reset by scene changes, so every short-lived subscriber unsubscribes when it is destroyed or
// disabled (an engine object that forgets is skipped once dead, never called).
//
// Payload types that belong to later systems are only declared here; their owners define them.
// RWCompleted, BattlePassStageRewardsSkipped and BossDeath are kept for completeness: nothing raises
// or hears them. EnemyDeath is heard by its tracker but nothing raises it.
#include "game/core/Event.h"
#include "game/core/SharedEnums.h"

#include <cstdint>
#include <string>

namespace Orvane {
enum class ECurrencyType : int32_t;
namespace UI {
class ScreenBase;
}
namespace Gameplay {
class Cube;
}
namespace Integrations::IAP {
struct IAPConfig;
}
namespace DailyQuests {
struct DailyQuestConfig;
}
namespace Achievements {
struct AchievementConfig;
}
namespace Tutorials {
enum class ETutorialType : int32_t;
}

class EventBus {
public:
    static inline Event<> GameInitialized;
    static inline Event<> LevelLaunched;
    static inline Event<> LevelStarted;
    static inline Event<> LevelCleared;
    static inline Event<> LevelCompleted;
    static inline Event<Levels::ELevelFailReason> LevelFailed;
    static inline Event<UI::ScreenBase*> ScreenShow;
    static inline Event<UI::ScreenBase*> ScreenHide;
    static inline Event<UI::ScreenBase*> ScreenShown;
    static inline Event<UI::ScreenBase*> ScreenHidden;
    static inline Event<> LobbyScreenActivated;
    static inline Event<> LobbyScreenDeactivated;
    static inline Event<ECurrencyType> CurrencyAmountChanged;
    static inline Event<> CurrencyLevelAmountChanged;
    /// The ad placement's name.
    static inline Event<std::string> RWStarted;
    static inline Event<std::string> RWCompleted;
    static inline Event<> FreeCoinsReady;
    static inline Event<> FreeCoinsClaimed;
    static inline Event<> FreeGemsReady;
    static inline Event<> FreeGemsClaimed;
    static inline Event<> BattlePassSeasonStarted;
    static inline Event<> BattlePassSeasonEnded;
    static inline Event<> BattlePassSeasonExperienceChanged;
    static inline Event<> BattlePassStagePassed;
    /// Stage number (index + 1) and whether it was the premium track.
    static inline Event<int, bool> BattlePassStageRewardsClaimed;
    static inline Event<int> BattlePassStageRewardsSkipped;
    static inline Event<const Integrations::IAP::IAPConfig*> ProductPurchased;
    /// Index of the day claimed, 0 to 6.
    static inline Event<int> DailyRewardReceived;
    static inline Event<> DailyRewardUpdated;
    static inline Event<> AchievementsProgressChanged;
    static inline Event<const Achievements::AchievementConfig*> AchievementsRewardClaimed;
    static inline Event<const Achievements::AchievementConfig*> AchievementsCompleted;
    static inline Event<> DailyQuestsProgressChanged;
    static inline Event<const DailyQuests::DailyQuestConfig*> DailyQuestsRewardClaimed;
    static inline Event<const DailyQuests::DailyQuestConfig*> DailyQuestCompleted;
    static inline Event<> DailyQuestsUpdated;
    static inline Event<> DailyQuestsViewed;
    static inline Event<Tutorials::ETutorialType> TutorialCompleted;
    static inline Event<> PerkSelected;
    static inline Event<> BallLaunched;
    /// The smallest world z among the collider corners of the nearest cube.
    static inline Event<float> LevelPositionChanged;
    static inline Event<> BallPurchased;
    static inline Event<> BallSold;
    static inline Event<> BallsMerged;
    static inline Event<> TalentPurchased;
    static inline Event<> InventoryExpanded;
    static inline Event<> PlayerShipDestroyed;
    /// Board cell (x, y) whose content changed.
    static inline Event<int, int> BallChanged;
    static inline Event<Gameplay::Cube*> CubeDestroyed;
    /// Health actually removed by the hit.
    static inline Event<float> CubeDamageReceived;
    /// Coins earned in the level so far, truncated.
    static inline Event<int> LevelCurrencyAmountChanged;
    static inline Event<> BossDeath;
    static inline Event<> EnemyDeath;
    /// Content pack id.
    static inline Event<int> ContentPackLikeSwitched;
    static inline Event<> PlayerNameChanged;
    static inline Event<> PlayerAvatarChanged;

    /// Removes every listener of every event (tests).
    static void ClearAllListeners() { EventBase::ClearAll(); }
};

} // namespace Orvane
