#include "game/debug/LobbyChores.h"

#include "game/debug/BallsChore.h"
#include "game/debug/BattlePassChore.h"
#include "game/debug/ClaimAchievementsChore.h"
#include "game/debug/ClaimQuestsChore.h"
#include "game/debug/ContentHintChore.h"
#include "game/debug/DailyRewardsChore.h"
#include "game/debug/PlayContentChore.h"
#include "game/debug/PlayLevelChore.h"
#include "game/debug/ProfileChore.h"
#include "game/debug/StoreChore.h"
#include "game/debug/TalentsChore.h"

namespace Orvane::Debug {

std::vector<std::unique_ptr<LobbyChore>> MakeLobbyChores() {
    // The order of a visit to the lobby. Chores that collect (free rewards, claims) come before those
    // that spend, so the spending sees everything the player has; spending on the board comes before
    // talents, which are bought with what is left of the gems; PlayLevel is always last: it leaves the
    // lobby. A new chore takes its place here:
    //   1. collect: daily rewards, quests, achievements, battle-pass stages, free store rewards
    //   2. spend coins: buy and merge balls on the board
    //   3. spend gems: talents
    //   4. after a rank promotion, a look at the profile (a new avatar); once per run, on the
    //      pictures tab, the page's hint
    //   5. now and then a picture level (it buys a pack with gems left over, and leaves the lobby)
    //   6. PlayLevel: back to the battle tab and press start
    std::vector<std::unique_ptr<LobbyChore>> chores;
    chores.push_back(std::make_unique<DailyRewardsChore>());
    chores.push_back(std::make_unique<ClaimQuestsChore>());
    chores.push_back(std::make_unique<ClaimAchievementsChore>());
    chores.push_back(std::make_unique<BattlePassChore>());
    chores.push_back(std::make_unique<StoreChore>());
    chores.push_back(std::make_unique<BallsChore>());
    chores.push_back(std::make_unique<TalentsChore>());
    chores.push_back(std::make_unique<ProfileChore>());
    chores.push_back(std::make_unique<ContentHintChore>());
    chores.push_back(std::make_unique<PlayContentChore>());
    chores.push_back(std::make_unique<PlayLevelChore>());
    return chores;
}

} // namespace Orvane::Debug
