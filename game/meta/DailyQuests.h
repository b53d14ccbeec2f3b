#pragma once
// Daily quests: a few small tasks each calendar day, drawn by weight from a designer pool
// (assets/Parameters/DailyQuestsParameters.json), counted by their event trackers up to a target and
// then claimed for a reward.
//
// The day. DailyQuestsManager checks the game-clock date at start-up and every 0.2 s of game time; when
// it differs from the day of the saved set (any difference, backwards too), every quest of the old set
// stops listening, the saved day is emptied (ResetQuests, saved) and a new set is drawn: maxQuests
// picks by weight (r from 1 to the sum of the weights left, walked in pool order), each pick leaving
// the working list, so no quest (and no id) comes twice in a day. Weight 0 is never drawn; a pool with
// fewer positive weights than maxQuests gives what it has (reported once when the pool loads). The new
// set is saved once it is drawn, then DailyQuestsUpdated is raised. Completed but unclaimed quests of
// the old day are gone with their rewards.
//
// Loading (start-up, same day) registers the saved entries in their order with their progress; an
// entry whose id left the pool is skipped with a log line, and completed quests do not listen again.
//
// A quest: counting -> completed (progress reached target; stops listening, DailyQuestCompleted) ->
// claimed (ClaimReward grants the merged reward through RewardExtensions::Receive, marks the entry,
// DailyQuestsRewardClaimed). Counting adds min(amount, target - progress), so progress never passes
// the target, and every counted report raises DailyQuestsProgressChanged. Reports that arrive while a
// picture level (content mode) is played are dropped whole. A claim of a quest that is not ready to
// claim does nothing and returns no rewards.
//
// Opening: while the system is closed the manager waits for LevelCompleted and starts the quests right
// after the level that opens them (the level counter rises before that event). Main thread only.
#include "game/core/StaticConfigAsset.h"
#include "game/core/UpdateSystem.h"
#include "game/meta/EventTrackers.h"
#include "game/progress/DailyQuestsData.h"
#include "game/progress/Reward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::DailyQuests {

/// One quest of the pool.
struct DailyQuestConfig {
    int32_t id = 0;
    /// Localization key of the quest text; {0} in the text takes the target.
    std::string description;
    int32_t probabilityWeight = 0;
    int32_t target = 1;
    Rewards::Reward reward;
    std::unique_ptr<EventTrackers::EventTrackerBase> eventTracker;

    int32_t ID() const { return id; }
    const std::string& Description() const { return description; }
    int32_t ProbabilityWeight() const { return probabilityWeight; }
    int32_t Target() const { return target; }
    const Rewards::Reward& Reward() const { return reward; }
    EventTrackers::EventTrackerBase* EventTracker() const { return eventTracker.get(); }

    static void Describe(Engine::Fields<DailyQuestConfig>& f) {
        f.Field("id", &DailyQuestConfig::id)
            .Field("description", &DailyQuestConfig::description)
            .Field("probabilityWeight", &DailyQuestConfig::probabilityWeight)
            .Field("target", &DailyQuestConfig::target)
            .Field("reward", &DailyQuestConfig::reward)
            .Field("eventTracker", &DailyQuestConfig::eventTracker);
    }
};

class DailyQuestsParameters : public StaticConfigAsset<DailyQuestsParameters> {
public:
    ORVANE_ASSET_NAME(DailyQuestsParameters)

    int32_t MaxQuests() const { return maxQuests; }
    const std::vector<DailyQuestConfig>& Quests() const { return quests; }
    /// The first quest with that id, or nullptr.
    const DailyQuestConfig* GetDailyQuestConfig(int32_t id) const;
    /// Whether some quest counts with the day-switch tracker.
    bool UsesDaySwitch() const;

    static void Describe(Engine::Fields<DailyQuestsParameters>& f) {
        f.Field("maxQuests", &DailyQuestsParameters::maxQuests)
            .Field("quests", &DailyQuestsParameters::quests);
    }
    /// Reports repeated ids, quests without a tracker (they are never drawn), targets below 1, negative
    /// weights and a maxQuests above the quests that can be drawn.
    void Validate(std::string_view file);

private:
    int32_t maxQuests = 3;
    std::vector<DailyQuestConfig> quests;
};

/// The link between one of today's quests, its saved entry and its event tracker.
class DailyQuestTracker {
public:
    DailyQuestTracker() = default;
    ~DailyQuestTracker();
    DailyQuestTracker(const DailyQuestTracker&) = delete;
    DailyQuestTracker& operator=(const DailyQuestTracker&) = delete;

    const DailyQuestConfig& Config() const { return *config; }
    int32_t ID() const { return data ? data->ID() : 0; }
    const DailyQuestProgressData& Data() const { return *data; }

    /// Binds to the quest and its saved entry (found or created); starts counting unless completed.
    void TrackQuest(const DailyQuestConfig& quest);
    /// Stops counting (nothing for a quest that is not counting).
    void Stop();
    /// Completed and not claimed.
    bool IsReadyToClaim() const { return data->IsCompleted() && !data->IsClaimed(); }
    bool IsClaimed() const { return data->IsClaimed(); }
    bool IsCompleted() const { return data->IsCompleted(); }
    /// current = progress, max = target.
    void GetProgress(int32_t& current, int32_t& max) const;
    /// Grants the reward and marks the quest claimed; the rewards granted (none when not ready).
    std::vector<Rewards::Reward> ClaimReward();

private:
    void OnEventFired(int32_t amount);
    void Complete();

    const DailyQuestConfig* config = nullptr;
    DailyQuestProgressData* data = nullptr;
    EventTrackers::EventTrackerBase* eventTracker = nullptr;
    bool listening = false;
};

class DailyQuestsManager : public IUpdatable {
public:
    /// Seconds of game time between two day checks.
    static constexpr float TimeUpdateInterval = 0.2f;

    DailyQuestsManager() = default;
    ~DailyQuestsManager() override;
    DailyQuestsManager(const DailyQuestsManager&) = delete;
    DailyQuestsManager& operator=(const DailyQuestsManager&) = delete;

    /// Whether the system is open for the player.
    bool IsAvailable() const;
    /// Seconds from now to the next local midnight of the game clock.
    int64_t RemainingTime() const;
    /// Today's quests in drawing order (empty until the system runs).
    std::vector<DailyQuestTracker*> QuestTrackers() const;
    /// Start-up (once): runs the quests now if the system is open, else from the level that opens it.
    void Initialize();
    /// True once the quests run (the system is open and initialised).
    bool IsRunning() const { return running; }
    /// Shows the daily quests popup, with or without claim buttons.
    void ShowPopup(bool isHaveClaimButton);
    /// Some quest of today is completed and not claimed.
    bool HasNotClaimedReward() const;
    /// Today's set has not been opened in the popup yet.
    bool HasNotViewedNewQuests() const;
    /// Marks today's set as seen (saved) and raises DailyQuestsViewed.
    void SetNewQuestsViewed();
    /// Today's tracker of that quest, or nullptr.
    DailyQuestTracker* GetDailyQuestTracker(const DailyQuestConfig& config) const;
    /// Every quest of today claimed (or none) and today's manual reset unused.
    bool IsResetQuestListAvailable() const;
    /// The once-a-day manual reset: a fresh set now, marked as seen.
    void ResetQuestList();
    /// The day check every 0.2 s of game time.
    void UpdateObject(UpdateLayer updateLayer, float deltaTime) override;

private:
    void OnLevelCompleted();
    void InitializeQuests();
    void LoadQuests();
    void UpdateQuests();
    void GenerateQuests();
    void RegisterQuest(const DailyQuestConfig& quest);
    void StopTrackers();

    Engine::Asset<DailyQuestsParameters> heldParameters;
    const DailyQuestsParameters* parameters = nullptr;
    DailyQuestsData* data = nullptr;
    std::vector<std::unique_ptr<DailyQuestTracker>> questTrackers;
    float timeUpdateIntervalTimer = 0.0f;
    bool initialized = false;
    bool waitingForLevel = false;
    bool running = false;
};

} // namespace Orvane::DailyQuests
