/*
 * Runs the season clock of the battle pass and answers the questions about level, price and claims
 * that its views and rewards ask. The static helper keeps no state of its own: it reads the saved
 * data and the loaded ladder on each call and derives the level from the experience, so no stored
 * level has to be kept in step. The manager ends and starts seasons from its update, counts
 * experience for destroyed cubes and queues the announcement of a new season. Initialize has to
 * run first for the clock, the event handlers and the experience receiver to work.
 */
#include "game/meta/BattlePassManager.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Saturating.h"
#include "game/core/TimeManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/RewardContentUI.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <cmath>

namespace Orvane::BattlePass {

namespace {

// Kept at namespace scope because GetStageRewards returns a reference, which must outlive the call
// even when there is no such stage.
const std::vector<Rewards::Reward> kNoRewards;

} // namespace

// ---------------------------------------------------------------------------------------------
// BattlePassHelper

BattlePassData& BattlePassHelper::Data() {
    return Global::PlayerProgress().BattlePassData();
}

int32_t BattlePassHelper::GetIndexCompletedSeasons() {
    return Data().CompletedSeasons();
}

const BattlePassSeasonConfig& BattlePassHelper::GetCurrentSeasonConfig() {
    // The count of completed seasons doubles as the 0-based index of the season: with 0 completed
    // the first design is used. GetSeasonConfigAt wraps the index, so the count may run past the
    // list.
    return Global::BattlePassParameters().GetSeasonConfigAt(GetIndexCompletedSeasons());
}

const std::vector<BattlePassStage>& BattlePassHelper::GetStages() {
    return Global::BattlePassParameters().Stages();
}

int32_t BattlePassHelper::GetMaxLevel() {
    return static_cast<int32_t>(GetStages().size());
}

int32_t BattlePassHelper::GetCurrentExperience() {
    return Data().SeasonExperience();
}

// Walks up the ladder and stops at the first stage not yet reached. With requirements 0, 100, 250,
// experience 99 gives level 1, 100 gives 2 and 250 gives 3. The requirement of the first stage is
// not read, and a later stage with a lower requirement does not count until the ones before it are
// reached.
int32_t BattlePassHelper::GetCurrentLevel() {
    const std::vector<BattlePassStage>& stages = GetStages();
    const auto count = static_cast<int32_t>(stages.size());
    if (count < 2) return count;
    const int32_t experience = GetCurrentExperience();
    for (int32_t i = 1; i < count; ++i)
        if (stages[static_cast<size_t>(i)].RequiredExperience > experience) return i;
    return count;
}

bool BattlePassHelper::IsMaxLevel() {
    return GetCurrentLevel() >= GetMaxLevel();
}

// Levels are 1-based and the list is 0-based, hence the - 1. Level 0, which an empty ladder gives,
// takes the early return.
int32_t BattlePassHelper::GetExprerienceForLevel(int32_t level) {
    const std::vector<BattlePassStage>& stages = GetStages();
    if (level < 1 || static_cast<size_t>(level) > stages.size()) return 0;
    return stages[static_cast<size_t>(level - 1)].RequiredExperience;
}

// With requirements 0, 100, 250 and experience 175 the level is 2 and the result is 75. It is
// negative while the experience is below a first stage that asks for more than 0.
int32_t BattlePassHelper::GetExperienceOnCurrentLevel() {
    return SubtractSaturated(GetCurrentExperience(), GetExprerienceForLevel(GetCurrentLevel()));
}

int32_t BattlePassHelper::GetMaxExperienceOnCurrentLevel() {
    if (IsMaxLevel()) return 0;
    const int32_t level = GetCurrentLevel();
    return SubtractSaturated(GetExprerienceForLevel(level + 1), GetExprerienceForLevel(level));
}

// The current stage's requirement cancels out, leaving the next requirement minus the experience:
// at 175 of 250 the span is 150, 75 of it is done and 75 is missing.
int32_t BattlePassHelper::GetExperienceToNextLevel() {
    if (IsMaxLevel()) return 0;
    return SubtractSaturated(GetMaxExperienceOnCurrentLevel(), GetExperienceOnCurrentLevel());
}

void BattlePassHelper::AddExperience(int32_t experience) {
    if (experience <= 0) return;
    // The level must be read before the data changes, since it is derived from the experience and
    // the comparison below needs the old value.
    const int32_t level = GetCurrentLevel();
    Data().AddExperience(experience);
    Engine::Log::Info("battle pass: +{} experience ({} in the season)", experience, GetCurrentExperience());
    if (GetCurrentLevel() > level) EventBus::BattlePassStagePassed.Raise();
}

void BattlePassHelper::AddRewardIndex(int32_t index, bool isPremium) {
    Data().AddRewardIndex(index, isPremium);
}

bool BattlePassHelper::ContainsIndex(int32_t index, bool isPremium) {
    return Data().ContainsIndex(index, isPremium);
}

// A result of false also sets the index to 0, which is a valid stage, so callers must look at the
// returned bool. Only the free row is searched.
bool BattlePassHelper::TryGetFirstIndexNotClaimedReward(int32_t& index) {
    const int32_t level = GetCurrentLevel();
    for (int32_t i = 0; i <= level - 1; ++i)
        if (!ContainsIndex(i, false)) {
            index = i;
            return true;
        }
    index = 0;
    return false;
}

bool BattlePassHelper::CanClaimStageRewards(int32_t index, bool isPremium) {
    // The rewards of a season that has ended are lost, not claimable through the pause.
    if (!Data().IsActiveSeason()) return false;
    // This also refuses every index on an empty ladder, where the level is 0 and the highest
    // reached index is -1.
    if (index < 0 || index > GetCurrentLevel() - 1) return false;
    if (ContainsIndex(index, isPremium)) return false;
    // The premium row pays only once bought; nothing sells it yet.
    if (isPremium && !Data().IsPurchased(GetCurrentSeasonConfig().ID())) return false;
    return true;
}

bool BattlePassHelper::ClaimStageRewards(int32_t index, bool isPremium) {
    if (!CanClaimStageRewards(index, isPremium)) return false;
    // Recorded before anything is granted: a claim interrupted half-way is never paid twice.
    AddRewardIndex(index, isPremium);
    // Copied: granting may reload nothing, but the list belongs to the loaded parameters.
    const std::vector<Rewards::Reward> rewards = GetStageRewards(index, isPremium);
    for (const Rewards::Reward& reward : rewards)
        Rewards::RewardExtensions::Receive(reward);
    EventBus::BattlePassStageRewardsClaimed.Raise(index + 1, isPremium);
    return true;
}

const std::vector<Rewards::Reward>& BattlePassHelper::GetStageRewards(int32_t index, bool isPremium) {
    const std::vector<BattlePassStage>& stages = GetStages();
    if (index < 0 || static_cast<size_t>(index) >= stages.size()) return kNoRewards;
    const BattlePassStage& stage = stages[static_cast<size_t>(index)];
    return isPremium ? stage.PremiumRewards : stage.FreeRewards;
}

int32_t BattlePassHelper::GetStagePrice() {
    if (IsMaxLevel()) return 0;
    const int32_t level = GetCurrentLevel();
    // The level, a 1-based count, is also the 0-based index of the next stage. The IsMaxLevel
    // check above keeps it inside the list, including for ladders of zero or one stage.
    const int32_t unlockPrice = GetStages()[static_cast<size_t>(level)].UnlockPrice;
    // Only the step from the first stage can have no rise here: any later current stage is at or
    // below the experience, while the next one is above it.
    const int32_t span = GetMaxExperienceOnCurrentLevel();
    // A ladder that does not rise leaves no span to share the price over: the whole stage is sold.
    if (span <= 0) return unlockPrice;
    // The clamp matters when the first stage asks for more than 0. With requirements 50 and 100
    // and experience 0, 100 is missing but the span is 50, so the price stays at the full
    // UnlockPrice instead of doubling.
    const int32_t remaining = std::clamp(GetExperienceToNextLevel(), 0, span);
    // With 75 of a span of 150 missing and an UnlockPrice of 50, the price is 0.5 x 50 = 25.
    const float price =
        static_cast<float>(remaining) / static_cast<float>(span) * static_cast<float>(unlockPrice);
    return TruncateSaturated<int32_t>(price);
}

bool BattlePassHelper::TryBuyStage() {
    if (IsMaxLevel() || !Data().IsActiveSeason()) return false;
    // The payment comes before the experience, so a refused payment leaves the ladder as it was.
    // The price must be taken first as well, because the added experience moves the level on to
    // another stage.
    if (!CurrencyTypeExtensions::Spend(ECurrencyType::Hard, GetStagePrice())) return false;
    AddExperience(GetExperienceToNextLevel());
    return true;
}

int32_t BattlePassHelper::GetFocusStageIndex() {
    int32_t index = 0;
    if (TryGetFirstIndexNotClaimedReward(index)) return index;
    return std::max(GetCurrentLevel() - 1, 0);
}

// ---------------------------------------------------------------------------------------------
// BattlePassManager

BattlePassManager::~BattlePassManager() {
    if (!isInitialized) return;
    EventBus::LobbyScreenActivated.Unsubscribe(this, &BattlePassManager::OnLobbyScreenActivated);
    EventBus::LevelStarted.Unsubscribe(this, &BattlePassManager::OnLevelStarted);
    EventBus::CubeDestroyed.Unsubscribe(this, &BattlePassManager::OnCubeDestroyed);
}

void BattlePassManager::Initialize() {
    if (isInitialized) {
        Engine::Log::Warn("BattlePassManager.Initialize called twice; ignored");
        return;
    }
    isInitialized = true;
    // Plain pointers to objects the manager does not own. Until they are set, Parameters and
    // SavedData fall back to the globals, so the countdowns can be asked for before Initialize.
    data = &Global::PlayerProgress().BattlePassData();
    parameters = &Global::BattlePassParameters();
    // Every grant of experience, from any reward, announces the stages it passes.
    Rewards::RewardExtensions::SetExperienceReceiver(&BattlePassHelper::AddExperience);
    // Experience cards wear the icon of the running season.
    Rewards::BattlePassExperienceRewardContentUI::SetSeasonIconSource(
        [] { return BattlePassHelper::GetCurrentSeasonConfig().IconResource(); });
    EventBus::LobbyScreenActivated.Subscribe(this, &BattlePassManager::OnLobbyScreenActivated);
    EventBus::LevelStarted.Subscribe(this, &BattlePassManager::OnLevelStarted);
    EventBus::CubeDestroyed.Subscribe(this, &BattlePassManager::OnCubeDestroyed);
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

const BattlePassParameters& BattlePassManager::Parameters() const {
    return parameters ? *parameters : Global::BattlePassParameters();
}

BattlePassData& BattlePassManager::SavedData() const {
    return data ? *data : Global::PlayerProgress().BattlePassData();
}

bool BattlePassManager::IsAvailable() const {
    return Global::MetaSystemsController().IsMetaSystemAvailable(MetaSystems::EMetaSystemType::BattlePass);
}

bool BattlePassManager::IsSeasonActive() const {
    return SavedData().IsActiveSeason();
}

// With a start at 1000 and a duration of 600, this is 100 at time 1500 and 0 at 1600. Tick tests
// for less than 0, so the season still runs at 1600 and is over from 1601.
int64_t BattlePassManager::RemainingTimeSeason() const {
    return SavedData().StartSeasonTime() + Parameters().SeasonDuration() - TimeManager::CurrentTime();
}

int64_t BattlePassManager::RemainingTimeStartSeason() const {
    const BattlePassParameters& p = Parameters();
    return SavedData().StartSeasonTime() + p.SeasonDuration() + p.IntervalBetweenSeasons() -
           TimeManager::CurrentTime();
}

void BattlePassManager::UpdateObject(UpdateLayer, float deltaTime) {
    if (!IsAvailable()) return;
    timeUpdateIntervalTimer += deltaTime;
    if (timeUpdateIntervalTimer < TimeUpdateInterval) return;
    // Subtracting keeps the surplus: 0.25 s leaves 0.05 s. A frame of 1 s runs one tick, and the
    // 0.8 s left over makes the following frames tick too.
    timeUpdateIntervalTimer -= TimeUpdateInterval;
    Tick();
}

void BattlePassManager::Tick() {
    BattlePassData& saved = SavedData();
    if (saved.IsActiveSeason() && RemainingTimeSeason() < 0) {
        saved.EndSeason();
        // EndSeason has already counted this season, so its number is the count itself; the start
        // message below adds 1 because the running season is not counted yet.
        Engine::Log::Info("battle pass: season {} ends", saved.CompletedSeasons());
        EventBus::BattlePassSeasonEnded.Raise();
    }
    // The state is read again rather than joined with an else, so a season ended just above can be
    // followed by the next one at once.
    if (!saved.IsActiveSeason() && RemainingTimeStartSeason() < 0) {
        saved.StartSeason();
        Engine::Log::Info("battle pass: season {} starts", saved.CompletedSeasons() + 1);
        // Set before the event, so its handlers already see the announcement as pending.
        isShowPopup = true;
        EventBus::BattlePassSeasonStarted.Raise();
    }
}

// The id is that of a season design, the same one CanClaimStageRewards checks for the premium row.
void BattlePassManager::PurchaseSeason(int32_t id) {
    SavedData().PurchaseSeason(id);
}

void BattlePassManager::OnLobbyScreenActivated() {
    if (!isShowPopup) return;
    // Cleared before queueing, so further lobby activations do not queue the same season again.
    isShowPopup = false;
    Global::LobbyScreenQueueManager().EnqueueProcess(
        [] {
            // The controller is looked up when the process runs, not when it is queued; without
            // one the process shows nothing.
            if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<BattlePassStartSeasonPopup>();
        },
        AnnouncementPriority, true);
}

void BattlePassManager::OnLevelStarted() {
    gainedExperience = 0;
}

void BattlePassManager::OnCubeDestroyed(Gameplay::Cube*) {
    if (!IsAvailable()) return;
    // Only the counter of the level changes here; the saved season experience is left alone.
    gainedExperience = AddSaturated(gainedExperience, Parameters().ExperienceAmountPerResource());
}

} // namespace Orvane::BattlePass
