// Operations of the nested records of the saved progress. Each change ends by saving the whole
// document; counters saturate at their type's limits.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/EventBus.h"
#include "game/core/Saturating.h"
#include "game/core/TimeManager.h"
#include "game/progress/PlayerProgress.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane {

namespace DailyRewards {
// The old date is not compared with the new one, so two calls on the same date count two days;
// deciding that a new day has begun is up to the caller.
void DailyRewardsData::SetLastDateInGame() {
    lastDateInGame = TimeManager::CurrentDate();
    countDayInGame = AddSaturated(countDayInGame, 1);
    Progress::SaveProgress();
}
void DailyRewardsData::AdditionalDailyRewardsCountReceived() {
    dailyRewardsCountReceived = AddSaturated(dailyRewardsCountReceived, 1);
    Progress::SaveProgress();
}
void DailyRewardsData::AdditionalValuableRewardsCountReceived() {
    valuableRewardsCountReceived = AddSaturated(valuableRewardsCountReceived, 1);
    Progress::SaveProgress();
}
} // namespace DailyRewards

namespace DailyQuests {
// Only the count changes here. Reaching a quest's goal does not set isCompleted; that takes a
// separate call to Complete.
void DailyQuestProgressData::AddProgress(int32_t amount) {
    progress = AddSaturated(progress, amount);
    Progress::SaveProgress();
}
void DailyQuestProgressData::Complete() {
    isCompleted = true;
    Progress::SaveProgress();
}
// Marks the reward as taken and nothing more: it neither checks isCompleted nor grants the reward
// itself.
void DailyQuestProgressData::ClaimReward() {
    isClaimed = true;
    Progress::SaveProgress();
}
// Starts a fresh set of quests under the current date. Clearing progressDatas drops every count
// and flag, so the next GetDailyQuestProgressData call for an id makes a new entry; a reference
// taken before the reset must not be used after it.
void DailyQuestsData::ResetQuests() {
    lastDateInGame = TimeManager::CurrentDate();
    isNewQuestsViewed = false;
    isDailyQuestsWasReset = false;
    progressDatas.clear();
    Progress::SaveProgress();
}
void DailyQuestsData::SetDailyQuestsReset() {
    isDailyQuestsWasReset = true;
    Progress::SaveProgress();
}
void DailyQuestsData::SetNewQuestsViewed() {
    isNewQuestsViewed = true;
    Progress::SaveProgress();
}
// Finds the entry by id or adds one, and returns a reference to the stored entry, so AddProgress
// or ClaimReward on the result changes the saved record. Adding an entry does not save by itself;
// it is written with the next save.
DailyQuestProgressData& DailyQuestsData::GetDailyQuestProgressData(int32_t id) {
    if (DailyQuestProgressData* found = progressDatas.FindIf([id](const auto& d) { return d.ID() == id; }))
        return *found;
    return progressDatas.push_back(DailyQuestProgressData(id));
}
} // namespace DailyQuests

namespace Achievements {
void AchievementProgressData::AddProgress(int32_t amount) {
    progress = AddSaturated(progress, amount);
    Progress::SaveProgress();
}
// Counts one more cycle and leaves progress as it is, so the points gathered so far carry on into
// the next cycle.
void AchievementProgressData::AddCycle() {
    cycle = AddSaturated(cycle, 1);
    Progress::SaveProgress();
}
// Works like the daily quest lookup: an unknown id gets a new entry, which reaches the saved file
// only with a later save.
AchievementProgressData& AchievementsData::GetAchievementProgressData(int32_t id) {
    if (AchievementProgressData* found = progressDatas.FindIf([id](const auto& d) { return d.ID() == id; }))
        return *found;
    return progressDatas.push_back(AchievementProgressData(id));
}
} // namespace Achievements

namespace EventTrackers {
void EventTrackersData::ResetLastDateInGame() {
    lastDateInGame = TimeManager::CurrentDate();
    Progress::SaveProgress();
}
} // namespace EventTrackers

namespace Tutorials {
bool TutorialsData::IsTutorialCompleted(ETutorialType type) const {
    return std::find(completedTutorials.begin(), completedTutorials.end(), type) != completedTutorials.end();
}
void TutorialsData::CompleteTutorial(ETutorialType type) {
    // The early return keeps each tutorial in the list at most once and skips a save when nothing
    // has changed.
    if (IsTutorialCompleted(type)) return;
    completedTutorials.push_back(type);
    Progress::SaveProgress();
}
} // namespace Tutorials

namespace MetaSystems {
bool MetaSystemsData::IsMetaSystemPresented(EMetaSystemType type) const {
    return std::find(presentedMetaSystems.begin(), presentedMetaSystems.end(), type) !=
           presentedMetaSystems.end();
}
void MetaSystemsData::AddMetaSystem(EMetaSystemType type) {
    // A system already in the list is neither added again nor saved again, so repeated calls are
    // harmless.
    if (IsMetaSystemPresented(type)) return;
    presentedMetaSystems.push_back(type);
    Progress::SaveProgress();
}
} // namespace MetaSystems

namespace Talents {
bool TalentsData::IsTalentPurchased(const TalentID& id) const {
    // A match needs the whole position: node 3 on branch 0 does not count as bought because node 3
    // on branch 1 is.
    return std::any_of(purchasedTalents.begin(), purchasedTalents.end(),
                       [&](const TalentID& t) { return t.IsSame(id); });
}
void TalentsData::PurchaseTalent(const TalentID& id) {
    purchasedTalents.push_back(id);
    Progress::SaveProgress();
}
} // namespace Talents

namespace Store {
void StoreData::ResetTimerForFreeCoinsReward() {
    lastFreeCoinsReceipt = TimeManager::CurrentTime();
    Progress::SaveProgress();
}
void StoreData::ResetTimerForFreeGemsReward() {
    lastFreeGemsReceipt = TimeManager::CurrentTime();
    Progress::SaveProgress();
}
} // namespace Store

namespace BattlePass {
// Clears what belongs to one season: experience and both reward lists. The purchased season ids
// and the count of completed seasons are kept, since they span seasons.
void BattlePassData::StartSeason() {
    seasonExperience = 0;
    freeRewardReceive.clear();
    premiumRewardReceive.clear();
    startSeasonTime = TimeManager::CurrentTime();
    isActiveSeason = true;
    Progress::SaveProgress();
}
// Experience and claimed rewards stay readable after the end; they are cleared only when
// StartSeason runs.
void BattlePassData::EndSeason() {
    isActiveSeason = false;
    seasonCompleted = AddSaturated(seasonCompleted, 1);
    Progress::SaveProgress();
}
void BattlePassData::AddExperience(int32_t experience) {
    seasonExperience = AddSaturated(seasonExperience, experience);
    // Raised after the total is updated, so a handler that reads the experience sees the new
    // value.
    EventBus::BattlePassSeasonExperienceChanged.Raise();
    Progress::SaveProgress();
}
// The free and premium tracks keep separate lists, so index 4 can be claimed once on each. The
// index is appended without a search; ContainsIndex tells whether it is already there.
void BattlePassData::AddRewardIndex(int32_t index, bool isPremium) {
    (isPremium ? premiumRewardReceive : freeRewardReceive).push_back(index);
    Progress::SaveProgress();
}
bool BattlePassData::ContainsIndex(int32_t index, bool isPremium) const {
    const std::vector<int32_t>& list = isPremium ? premiumRewardReceive : freeRewardReceive;
    return std::find(list.begin(), list.end(), index) != list.end();
}
void BattlePassData::PurchaseSeason(int32_t id) {
    purchasedSeasons.push_back(id);
    Progress::SaveProgress();
}
bool BattlePassData::IsPurchased(int32_t id) const {
    return std::find(purchasedSeasons.begin(), purchasedSeasons.end(), id) != purchasedSeasons.end();
}
} // namespace BattlePass

namespace Content {
// Finds a pack's record or appends one with zero counts and cleared flags, so even a plain lookup
// can grow the list. The reference points into a vector: adding another pack may move the records,
// so use it at once and don't keep it across another call.
ContentPackData& ContentData::GetPackData(int32_t id) {
    for (ContentPackData& p : packs)
        if (p.ID == id) return p;
    packs.push_back(ContentPackData{id, 0, false, false, 0});
    return packs.back();
}
void ContentData::CompleteLevel(int32_t id) {
    ContentPackData& p = GetPackData(id);
    p.CompletedLevels = AddSaturated(p.CompletedLevels, 1);
    Progress::SaveProgress();
}
// Overwrites the count with the value as given, with no range check, so it can also lower it,
// unlike CompleteLevel, which adds one.
void ContentData::SetCompletedLevels(int32_t id, int32_t value) {
    GetPackData(id).CompletedLevels = value;
    Progress::SaveProgress();
}
void ContentData::PurchaseContentPack(int32_t id) {
    GetPackData(id).IsPurchased = true;
    Progress::SaveProgress();
}
// Flips the flag, so a second call undoes the first.
void ContentData::SwitchLike(int32_t id) {
    ContentPackData& p = GetPackData(id);
    p.Liked = !p.Liked;
    Progress::SaveProgress();
}
void ContentData::Play(int32_t id) {
    ContentPackData& p = GetPackData(id);
    p.Plays = AddSaturated(p.Plays, 1);
    Progress::SaveProgress();
}
} // namespace Content

namespace Ranks {
const std::string& RanksData::PlayerName() {
    // The generated name is stored and saved before it is returned, so later reads, also after a
    // restart, give the same name. Setting an empty name makes the next read generate a new one.
    if (playerName.empty()) {
        playerName = fmt::format("Player_{}", Engine::Random::Range(14245, 98596));
        Progress::SaveProgress();
    }
    return playerName;
}
void RanksData::SetPlayerName(std::string name) {
    playerName = std::move(name);
    Progress::SaveProgress();
}
void RanksData::AddPlayerPoints(int32_t value) {
    playerPoints = AddSaturated(playerPoints, value);
    Progress::SaveProgress();
}
void RanksData::SetPlayerAvatar(const AvatarID& avatar) {
    playerAvatar = avatar;
    Progress::SaveProgress();
}
} // namespace Ranks

} // namespace Orvane
