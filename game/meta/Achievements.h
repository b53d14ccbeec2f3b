#pragma once
// Achievements: lifetime goals that never reset (assets/Parameters/AchievementsParameters.json). Each
// counts one kind of game event through its tracker over the whole life of the save and pays `reward`
// gems each time the count passes the next threshold of its ladder.
//
// Ladder: with c thresholds claimed (cycle) and L listed targets, the next threshold is targets[c]
// while c < L; after that an infinite achievement goes on at infiniteTargetInterval steps
// (targets[L-1] + interval x (c - L + 1)), and a finite one is completed. So 10, 50, 100 every 100
// gives 10, 50, 100, 200, 300, ... Progress is cumulative and never capped; one claim pays exactly one
// threshold (gems straight to the Hard balance, not through a Reward), so progress that covers several
// thresholds is claimed several times. When a finite achievement's last threshold is paid it stops
// counting and raises AchievementsCompleted. Reports during a picture level (content mode) are dropped.
//
// Loading checks the ladders: an achievement without targets or with an id used before is left out,
// and an infinite one whose interval is 0 or less (it would pay without end) is made finite; both are
// logged with the file and the achievement. Thresholds that do not rise are reported.
//
// Opening: while the system is closed the manager waits for LevelCompleted and starts right after the
// level that opens it; events before that are not counted. Main thread only.
#include "game/core/StaticConfigAsset.h"
#include "game/meta/EventTrackers.h"
#include "game/progress/AchievementsData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Achievements {

struct AchievementConfig {
    int32_t id = 0;
    /// Localization key of the text; {0} in the text takes the current threshold.
    std::string description;
    /// Gems paid for each threshold.
    int32_t reward = 0;
    /// Cumulative thresholds in ascending order.
    std::vector<int32_t> targets;
    bool isInfinite = false;
    int32_t infiniteTargetInterval = 0;
    std::unique_ptr<EventTrackers::EventTrackerBase> eventTracker;

    int32_t ID() const { return id; }
    const std::string& Description() const { return description; }
    int32_t Reward() const { return reward; }
    const std::vector<int32_t>& Targets() const { return targets; }
    bool IsInfinite() const { return isInfinite; }
    int32_t InfiniteTargetInterval() const { return infiniteTargetInterval; }
    EventTrackers::EventTrackerBase* EventTracker() const { return eventTracker.get(); }

    /// The threshold after `cycle` claims (0 for a finite ladder that is used up); saturates at INT32_MAX.
    int32_t ThresholdAt(int32_t cycle) const;

    static void Describe(Engine::Fields<AchievementConfig>& f) {
        f.Field("id", &AchievementConfig::id)
            .Field("description", &AchievementConfig::description)
            .Field("reward", &AchievementConfig::reward)
            .Field("targets", &AchievementConfig::targets)
            .Field("isInfinite", &AchievementConfig::isInfinite)
            .Field("infiniteTargetInterval", &AchievementConfig::infiniteTargetInterval)
            .Field("eventTracker", &AchievementConfig::eventTracker);
    }
};

class AchievementsParameters : public StaticConfigAsset<AchievementsParameters> {
public:
    ORVANE_ASSET_NAME(AchievementsParameters)

    /// In display and start-up order.
    const std::vector<AchievementConfig>& Achievements() const { return achievements; }
    /// Whether some achievement counts with the day-switch tracker.
    bool UsesDaySwitch() const;

    static void Describe(Engine::Fields<AchievementsParameters>& f) {
        f.Field("achievements", &AchievementsParameters::achievements);
    }
    /// Leaves out empty ladders and repeated ids, makes infinite ladders without a positive interval
    /// finite, and reports them, missing trackers and thresholds that do not rise.
    void Validate(std::string_view file);

private:
    std::vector<AchievementConfig> achievements;
};

/// The link between an achievement, its saved entry and its event tracker.
class AchievementTracker {
public:
    AchievementTracker() = default;
    ~AchievementTracker();
    AchievementTracker(const AchievementTracker&) = delete;
    AchievementTracker& operator=(const AchievementTracker&) = delete;

    const AchievementConfig& Config() const { return *config; }
    int32_t ID() const { return data ? data->ID() : 0; }

    /// Binds to the achievement and its saved entry (found or created); counts unless completed.
    void TrackAchievement(const AchievementConfig& achievement);
    /// The threshold of the current cycle.
    int32_t GetMaxProgress() const { return config->ThresholdAt(data->Cycle()); }
    /// current = progress, max = GetMaxProgress().
    void GetProgress(int32_t& current, int32_t& max) const;
    int32_t GetProgress() const { return data->Progress(); }
    int32_t GetCycle() const { return data->Cycle(); }
    /// Finite, with every threshold paid.
    bool IsCompleted() const;
    /// progress >= the current threshold and not completed.
    bool IsReadyToClaim() const;
    /// Pays one threshold (nothing when not ready).
    void ClaimReward();

private:
    void OnEventFired(int32_t amount);
    void StopListening();

    const AchievementConfig* config = nullptr;
    AchievementProgressData* data = nullptr;
    EventTrackers::EventTrackerBase* eventTracker = nullptr;
    bool listening = false;
};

class AchievementsManager {
public:
    AchievementsManager() = default;
    ~AchievementsManager();
    AchievementsManager(const AchievementsManager&) = delete;
    AchievementsManager& operator=(const AchievementsManager&) = delete;

    /// Whether the system is open for the player.
    bool IsAvailable() const;
    /// Start-up (once): tracks now if the system is open, else from the level that opens it.
    void Initialize();
    /// True once the achievements count (the system is open and initialised).
    bool IsRunning() const { return running; }
    /// Shows the achievements popup.
    void ShowPopup();
    /// The trackers in configuration order (empty until the system runs).
    std::vector<AchievementTracker*> AchievementTrackers() const;
    /// The tracker of that achievement, or nullptr.
    AchievementTracker* GetAchievementTracker(const AchievementConfig& config) const;
    /// Thresholds claimed of that achievement (0 without a tracker).
    int32_t GetCycle(const AchievementConfig& config) const;
    /// Some achievement is ready to claim.
    bool HasNotClaimedRewards() const;

private:
    void OnLevelCompleted();
    void InitializeTrackers();

    Engine::Asset<AchievementsParameters> heldParameters;
    const AchievementsParameters* parameters = nullptr;
    std::vector<std::unique_ptr<AchievementTracker>> achievementTrackers;
    bool initialized = false;
    bool waitingForLevel = false;
    bool running = false;
};

} // namespace Orvane::Achievements
