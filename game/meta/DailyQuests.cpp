/*
 * Runs the daily quests: checks the pool, draws quests by weight, follows their progress and pays
 * their rewards. The manager owns one tracker per quest, and each tracker ties a config to its
 * saved entry and listens to the config's event tracker until the target is reached. Initialize
 * restores the saved quests, or waits for a completed level while the feature is unavailable;
 * after that a timed check replaces the set when the date changes. Trackers hold raw pointers into
 * the pool and the saved progress, so they are stopped before the saved entries are reset.
 */
#include "game/meta/DailyQuests.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/meta/Achievements.h"
#include "game/meta/DailyQuestsUI.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <set>

namespace Orvane::DailyQuests {

// ---------------------------------------------------------------------------------------------
// Pool

const DailyQuestConfig* DailyQuestsParameters::GetDailyQuestConfig(int32_t id) const {
    // The first match wins if an id is repeated. The pointer leads into the pool's own list and is
    // good only while that pool lives; an unknown id gives null.
    for (const DailyQuestConfig& q : quests)
        if (q.id == id) return &q;
    return nullptr;
}

bool DailyQuestsParameters::UsesDaySwitch() const {
    return std::any_of(quests.begin(), quests.end(), [](const DailyQuestConfig& q) {
        return EventTrackers::IsKind<EventTrackers::DaySwitchEventTracker>(q.eventTracker);
    });
}

// Only logs: the pool is left as it is, and the drawing code copes with the bad entries by itself.
void DailyQuestsParameters::Validate(std::string_view file) {
    std::set<int32_t> ids;
    int drawable = 0;
    for (size_t i = 0; i < quests.size(); ++i) {
        const DailyQuestConfig& q = quests[i];
        if (!ids.insert(q.id).second)
            Engine::Log::Error("{}: /quests/{}: quest id {} is used before; only one of them is drawn a day",
                               file, i, q.id);
        // The kind is looked at only when there is a tracker, so a quest without one gets the
        // error alone.
        if (!q.eventTracker)
            Engine::Log::Error("{}: /quests/{}: quest {} has no event tracker; it is never drawn", file, i,
                               q.id);
        else if (EventTrackers::IsKind<EventTrackers::EnemyDeathEventTracker>(q.eventTracker))
            Engine::Log::Warn("{}: /quests/{}: quest {} counts EnemyDeath, which nothing raises yet", file, i,
                              q.id);
        if (q.target < 1)
            Engine::Log::Error("{}: /quests/{}: quest {} has target {}; it completes at its first report",
                               file, i, q.id, q.target);
        if (q.probabilityWeight < 0)
            Engine::Log::Error("{}: /quests/{}: quest {} has a negative weight; it counts as 0", file, i,
                               q.id);
        // Counts quests that have both a tracker and a positive weight. With five quests of
        // different ids, two of weight 0 and one without a tracker, two are drawable, so a
        // maxQuests of 3 triggers the warning below.
        if (q.probabilityWeight > 0 && q.eventTracker) ++drawable;
    }
    if (maxQuests > drawable)
        Engine::Log::Warn("{}: /maxQuests: {} quests a day but only {} can be drawn; a day gets {}", file,
                          maxQuests, drawable, drawable);
}

// ---------------------------------------------------------------------------------------------
// One quest of today

DailyQuestTracker::~DailyQuestTracker() {
    // Without this the event tracker would keep a subscription to a destroyed object.
    Stop();
}

void DailyQuestTracker::TrackQuest(const DailyQuestConfig& quest) {
    // Must come before the fields change, because Stop unsubscribes through the old eventTracker.
    Stop();
    config = &quest;
    data = &Global::PlayerProgress().DailyQuestsData().GetDailyQuestProgressData(quest.id);
    eventTracker = quest.eventTracker.get();
    // A finished quest is still tracked, so that it can be shown and claimed, but it no longer
    // listens. A config without an event tracker ends here too.
    if (data->IsCompleted() || !eventTracker) return;
    listening = true;
    // Subscribed before Start, so a report fired while starting is not lost.
    eventTracker->EventFired.Subscribe(this, &DailyQuestTracker::OnEventFired);
    eventTracker->Start();
}

void DailyQuestTracker::Stop() {
    // Known from our own flag, not from the saved entry: a tracker may outlive the progress it read.
    if (!listening) return;
    // Cleared first, so a nested or repeated Stop returns at the test above.
    listening = false;
    eventTracker->EventFired.Unsubscribe(this, &DailyQuestTracker::OnEventFired);
    eventTracker->Stop();
}

// Needs an earlier TrackQuest: neither pointer is tested here.
void DailyQuestTracker::GetProgress(int32_t& current, int32_t& max) const {
    current = data->Progress();
    max = config->target;
}

void DailyQuestTracker::OnEventFired(int32_t amount) {
    if (GameMode::IsContentMode()) return;
    // Caps the report at what is still missing, so progress does not overshoot. With target 10,
    // progress 8 and a report of 5, min(5, 2) adds 2 and the quest completes at 10.
    data->AddProgress(std::min(amount, SubtractSaturated(config->target, data->Progress())));
    if (data->Progress() >= config->target) Complete();
    // Raised after a possible completion, so on the last report listeners get DailyQuestCompleted
    // first and this event second.
    EventBus::DailyQuestsProgressChanged.Raise();
}

void DailyQuestTracker::Complete() {
    // The saved entry is completed and listening ends before the event goes out, so handlers see a
    // finished quest that takes no more reports.
    data->Complete();
    Stop();
    EventBus::DailyQuestCompleted.Raise(config);
}

std::vector<Rewards::Reward> DailyQuestTracker::ClaimReward() {
    // A second tap (or any caller) on a quest that is not waiting for its claim must not pay again.
    if (!data || !IsReadyToClaim()) return {};
    // ConvertRewards works on a list, so the single reward is wrapped in one. The converted list
    // is what gets paid and returned, and it may differ from config->reward.
    const Rewards::Reward single[] = {config->reward};
    std::vector<Rewards::Reward> rewards = Rewards::RewardExtensions::ConvertRewards(single);
    Rewards::RewardExtensions::Receive(rewards);
    // Marks the entry before the event, so listeners that check for unclaimed rewards no longer
    // count this one.
    data->ClaimReward();
    EventBus::DailyQuestsRewardClaimed.Raise(config);
    return rewards;
}

// ---------------------------------------------------------------------------------------------
// Manager

DailyQuestsManager::~DailyQuestsManager() {
    // Covers a manager destroyed while it still waits for the feature to become available.
    EventBus::LevelCompleted.Unsubscribe(this, &DailyQuestsManager::OnLevelCompleted);
    // The trackers stop themselves; nothing of the progress is touched here.
    questTrackers.clear();
}

bool DailyQuestsManager::IsAvailable() const {
    return Global::MetaSystemsController().IsMetaSystemAvailable(MetaSystems::EMetaSystemType::DailyQuests);
}

int64_t DailyQuestsManager::RemainingTime() const {
    constexpr int64_t Day = 86400;
    // Seconds until the current date ends: 3600 seconds into the day, 86400 - 3600 leaves 82800.
    return TimeManager::CurrentDate() + Day - TimeManager::CurrentTime();
}

// The pointers are borrowed. They dangle once the list is rebuilt, on a new day or a reset, so
// callers should fetch them again after DailyQuestsUpdated.
std::vector<DailyQuestTracker*> DailyQuestsManager::QuestTrackers() const {
    std::vector<DailyQuestTracker*> list;
    list.reserve(questTrackers.size());
    for (const auto& t : questTrackers)
        list.push_back(t.get());
    return list;
}

void DailyQuestsManager::Initialize() {
    if (initialized) return;
    initialized = true;
    data = &Global::PlayerProgress().DailyQuestsData();
    // Holding the shared pool keeps it alive for the trackers, which point at its configs. The
    // global pool serves when there is no shared one.
    heldParameters = DailyQuestsParameters::Shared();
    parameters = heldParameters ? heldParameters.get() : &Global::DailyQuestsParameters();
    // The achievements start just before; both pools are loaded now, so the shared-date rule is checked
    // here once.
    EventTrackers::CheckDaySwitchPools(parameters->UsesDaySwitch(), DailyQuestsParameters::ResourcePath(),
                                       Global::AchievementsParameters().UsesDaySwitch(),
                                       Achievements::AchievementsParameters::ResourcePath());
    if (IsAvailable()) {
        InitializeQuests();
        return;
    }
    // Not available yet: every completed level asks again until the feature opens.
    waitingForLevel = true;
    EventBus::LevelCompleted.Subscribe(this, &DailyQuestsManager::OnLevelCompleted);
}

void DailyQuestsManager::OnLevelCompleted() {
    if (!waitingForLevel || !IsAvailable()) return;
    waitingForLevel = false;
    // Waiting ends here, so later levels cannot initialize the quests a second time.
    EventBus::LevelCompleted.Unsubscribe(this, &DailyQuestsManager::OnLevelCompleted);
    InitializeQuests();
}

void DailyQuestsManager::InitializeQuests() {
    running = true;
    // Saved quests are restored first and then checked against the date: on the same day they
    // carry on, on another day UpdateQuests replaces them.
    LoadQuests();
    UpdateQuests();
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

void DailyQuestsManager::LoadQuests() {
    StopTrackers();
    for (const DailyQuestProgressData& entry : data->ProgressDatas()) {
        const DailyQuestConfig* config = parameters->GetDailyQuestConfig(entry.ID());
        // A quest removed from the pool loses only its tracker here; its saved entry stays until
        // the next reset.
        if (!config) {
            Engine::Log::Warn("daily quests: the saved quest {} is no longer in {}; it is skipped",
                              entry.ID(), DailyQuestsParameters::ResourcePath());
            continue;
        }
        RegisterQuest(*config);
    }
}

void DailyQuestsManager::UpdateObject(UpdateLayer, float deltaTime) {
    timeUpdateIntervalTimer += deltaTime;
    if (timeUpdateIntervalTimer < TimeUpdateInterval) return;
    // Subtracting instead of zeroing carries the surplus over: with an interval of 1, a timer at
    // 1.25 goes on from 0.25. A long frame still makes only one check.
    timeUpdateIntervalTimer -= TimeUpdateInterval;
    UpdateQuests();
}

void DailyQuestsManager::UpdateQuests() {
    // Tests for a different date, not a later one, so a clock moved back also starts a new set.
    if (data->LastDateInGame() == TimeManager::CurrentDate()) return;
    // The old trackers stop before their saved entries go.
    StopTrackers();
    data->ResetQuests();
    GenerateQuests();
}

void DailyQuestsManager::StopTrackers() {
    // All are stopped before any is destroyed.
    for (const auto& t : questTrackers)
        t->Stop();
    questTrackers.clear();
}

void DailyQuestsManager::GenerateQuests() {
    StopTrackers();
    std::vector<const DailyQuestConfig*> working;
    // Quests without a tracker could never progress, so they do not enter the draw.
    for (const DailyQuestConfig& q : parameters->Quests())
        if (q.eventTracker) working.push_back(&q);
    for (int32_t n = 0; n < parameters->MaxQuests(); ++n) {
        // Rebuilt for each draw because the list shrinks, and the index returned must match a
        // position in working.
        std::vector<int> weights;
        weights.reserve(working.size());
        for (const DailyQuestConfig* q : working)
            weights.push_back(q->probabilityWeight);
        const size_t index = Extensions::WeightedIndex(weights);
        if (index >= working.size()) break; // no candidate left: a shorter day
        const DailyQuestConfig* pick = working[index];
        // A repeated id would share one saved entry: it leaves the list with the pick.
        std::erase_if(working, [&](const DailyQuestConfig* q) { return q->id == pick->id; });
        RegisterQuest(*pick);
    }
    // Saved once, after the whole set is registered, and before listeners are told to redraw.
    Progress::SaveProgress();
    EventBus::DailyQuestsUpdated.Raise();
}

void DailyQuestsManager::RegisterQuest(const DailyQuestConfig& quest) {
    // Held by pointer, so its address stays the same when the list grows; the event subscription
    // relies on that.
    auto tracker = std::make_unique<DailyQuestTracker>();
    DailyQuestTracker* raw = tracker.get();
    questTrackers.push_back(std::move(tracker));
    raw->TrackQuest(quest);
}

void DailyQuestsManager::ShowPopup(bool isHaveClaimButton) {
    UI::UIController* ui = Global::UIController();
    if (!ui) return;
    auto p = std::make_shared<DailyQuestsPopup::Parameters>();
    p->IsHaveClaimButton = isHaveClaimButton;
    ui->ShowScreen<DailyQuestsPopup>(p);
}

bool DailyQuestsManager::HasNotClaimedReward() const {
    return std::any_of(questTrackers.begin(), questTrackers.end(),
                       [](const auto& t) { return t->IsReadyToClaim(); });
}

bool DailyQuestsManager::HasNotViewedNewQuests() const {
    return data && !data->IsNewQuestsViewed();
}

void DailyQuestsManager::SetNewQuestsViewed() {
    if (!data) return;
    // Set before the event, so listeners that ask HasNotViewedNewQuests read the new value.
    data->SetNewQuestsViewed();
    EventBus::DailyQuestsViewed.Raise();
}

// Matches by id, not by address, so a config object from elsewhere finds its tracker. Null means
// the quest is not in today's set.
DailyQuestTracker* DailyQuestsManager::GetDailyQuestTracker(const DailyQuestConfig& config) const {
    for (const auto& t : questTrackers)
        if (t->ID() == config.id) return t.get();
    return nullptr;
}

bool DailyQuestsManager::IsResetQuestListAvailable() const {
    // One reset per set: once the saved flag is on, the answer is no. Otherwise each quest must be
    // claimed, not just completed; an empty list passes as well.
    if (!data || data->IsDailyQuestsWasReset()) return false;
    return std::all_of(questTrackers.begin(), questTrackers.end(),
                       [](const auto& t) { return t->IsClaimed(); });
}

void DailyQuestsManager::ResetQuestList() {
    // Before the quests are running there is no set to replace. Whether a reset is allowed is for
    // IsResetQuestListAvailable to tell; it is not tested here.
    if (!running) return;
    StopTrackers();
    data->ResetQuests();
    // Set after the entries are reset and before GenerateQuests, whose save then includes it.
    data->SetDailyQuestsReset();
    GenerateQuests();
    // The player asked for this set, so it is marked as viewed at once.
    SetNewQuestsViewed();
}

} // namespace Orvane::DailyQuests
