#pragma once
// The battle pass: timed seasons on the game clock, season experience from cubes and rewards, a ladder
// of stages whose free rewards are claimed one stage at a time, and the rest of a stage bought with gems.
//
// Season clock (BattlePassManager, Update layer, scaled time). While the system is open, every 0.2 s
// (the remainder carries over; nothing runs, not even the timer, while it is closed):
//   1. a running season whose end has passed ends (BattlePassData::EndSeason: one more completed
//      season), then BattlePassSeasonEnded;
//   2. then, in the same tick, with no season running and the pause after the last one over, the next
//      season starts (BattlePassData::StartSeason: experience 0, claimed lists emptied, started now),
//      the start is kept for the lobby's announcement, then BattlePassSeasonStarted.
// So a first game starts season 1 at the first tick after the system opens; a season always starts
// when it is found due, not at its scheduled time; after any absence longer than a season and its pause
// one tick ends the old season and starts the next (exactly one more completed season); moving the game
// clock's debug offset forward ends and starts seasons. The countdowns (RemainingTimeSeason,
// RemainingTimeStartSeason) are negative once their moment has passed; views show them as 0 at least.
//
// Announcement: a season that starts is announced at the next LobbyScreenActivated through the lobby's
// queue (priority 0, done once shown): the start-of-season popup, then the battle pass. The pending
// announcement is not saved; a season that started in a run that ended before the lobby came up again
// is not announced.
//
// Experience. Each level start resets the level's counter (GainedExperience); each destroyed cube adds
// experienceRewardPerCube to it while the system is open, season or not, main level or picture level.
// The result screen turns it into a BattlePassExperience reward for main levels while a season runs.
// Every grant, whatever its source (reward granting for quests, daily rewards, products and level
// results, and the stage purchase), goes through BattlePassHelper::AddExperience: nothing for 0 or
// less; otherwise the saved experience grows (BattlePassSeasonExperienceChanged, saved) and, when the
// level rose, BattlePassStagePassed is raised once, however many stages were passed. Experience is not
// capped, and experience added while no season runs is wiped by the next start.
//
// Level: the number of stages reached, 1 to the stage count (the first stage at any experience; with
// fewer than two stages, the count). Stage index i (0-based, shown as i + 1) is reached when
// i <= level - 1. Claims (ClaimStageRewards): outside a running season, a stage already claimed on
// that row, above the level, or a premium row not bought, is refused (false, nothing changes, nothing is
// raised); otherwise the claim is recorded first (saved), every reward of the row is granted as listed
// (unmerged; coins scaled by the player's level), then BattlePassStageRewardsClaimed(i + 1, isPremium). The
// rest of the next stage (index = level, never at the top level) costs remaining / span x its UnlockPrice
// gems, in single precision, truncated: the rest of a stage that is almost reached may cost 0 and is then
// free. TryBuyStage spends that price and adds exactly the remaining experience; short of gems, or outside a
// running season, it changes nothing. Main thread only.
#include "game/core/Singleton.h"
#include "game/core/UpdateSystem.h"
#include "game/meta/BattlePassParameters.h"
#include "game/progress/BattlePassData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvane::Gameplay {
class Cube;
}

namespace Orvane::BattlePass {

class BattlePassHelper {
public:
    static BattlePassData& Data();
    static int32_t GetIndexCompletedSeasons();
    /// The design of the running season (of the next one while none runs).
    static const BattlePassSeasonConfig& GetCurrentSeasonConfig();
    static const std::vector<BattlePassStage>& GetStages();
    /// The number of stages.
    static int32_t GetMaxLevel();
    static int32_t GetCurrentExperience();
    /// The number of stages reached (see the header).
    static int32_t GetCurrentLevel();
    static bool IsMaxLevel();
    /// The experience that reaches a level (1-based); 0 for a level the ladder does not have.
    static int32_t GetExprerienceForLevel(int32_t level);
    /// Experience above the current level's stage.
    static int32_t GetExperienceOnCurrentLevel();
    /// The span of the next stage; 0 at the top level.
    static int32_t GetMaxExperienceOnCurrentLevel();
    /// Experience still missing for the next stage; 0 at the top level.
    static int32_t GetExperienceToNextLevel();
    /// The one way experience is added (see the header).
    static void AddExperience(int32_t experience);
    static void AddRewardIndex(int32_t index, bool isPremium);
    static bool ContainsIndex(int32_t index, bool isPremium);
    /// The lowest reached stage whose free reward is not claimed; false (index 0) when there is none.
    static bool TryGetFirstIndexNotClaimedReward(int32_t& index);

    /// Whether the player may claim this row of the stage now (a running season, reached, unclaimed).
    static bool CanClaimStageRewards(int32_t index, bool isPremium);
    /// Claims a row of a stage (see the header); false when refused.
    static bool ClaimStageRewards(int32_t index, bool isPremium);
    /// The rewards of a row of a stage (empty for a stage the ladder does not have).
    static const std::vector<Rewards::Reward>& GetStageRewards(int32_t index, bool isPremium);
    /// Gems for the rest of the next stage; 0 at the top level.
    static int32_t GetStagePrice();
    /// Buys the rest of the next stage; false at the top level, outside a season or short of gems.
    static bool TryBuyStage();
    /// The stage the ladder should show: the first reached one with an unclaimed free reward, else the
    /// highest reached one.
    static int32_t GetFocusStageIndex();
};

class BattlePassManager : public Singleton<BattlePassManager>, public IUpdatable {
public:
    /// Seconds between two checks of the season clock.
    static constexpr float TimeUpdateInterval = 0.2f;
    /// Priority of a new season's announcement in the lobby queue (with the daily popups, after the
    /// announcements of new systems and the tutorials).
    static constexpr int32_t AnnouncementPriority = 0;

    BattlePassManager() = default;
    ~BattlePassManager() override;
    BattlePassManager(const BattlePassManager&) = delete;
    BattlePassManager& operator=(const BattlePassManager&) = delete;

    /// Takes the saved state and the parameters, subscribes, joins the Update layer (once).
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    /// Whether the system is open to the player (the system unlocking decides).
    bool IsAvailable() const;
    bool IsSeasonActive() const;
    /// Experience from the cubes of the level being played.
    int32_t GainedExperience() const { return gainedExperience; }
    /// Seconds to the end of the season; negative once it is over.
    int64_t RemainingTimeSeason() const;
    /// Seconds to the start of the next season; negative once it is due.
    int64_t RemainingTimeStartSeason() const;
    /// A season has started and its announcement is still to be offered in the lobby.
    bool IsShowPopupPending() const { return isShowPopup; }

    void UpdateObject(UpdateLayer layer, float deltaTime) override;
    /// Records a bought premium row (nothing in the game calls it: the premium row is not sold yet).
    void PurchaseSeason(int32_t id);

private:
    void OnLobbyScreenActivated();
    void OnLevelStarted();
    void OnCubeDestroyed(Gameplay::Cube* cube);
    void Tick();
    const BattlePassParameters& Parameters() const;
    BattlePassData& SavedData() const;

    BattlePassData* data = nullptr;
    const BattlePassParameters* parameters = nullptr;
    int32_t gainedExperience = 0;
    bool isInitialized = false;
    bool isShowPopup = false;
    float timeUpdateIntervalTimer = 0.0f;
};

} // namespace Orvane::BattlePass
