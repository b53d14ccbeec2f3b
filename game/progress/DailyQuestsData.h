#pragma once
// Saved state of today's daily quests (PlayerProgress.dailyQuestsData).
//
// Entries are handed out by reference to the quest trackers, so they live in a StableList: an entry
// stays where it is while later quests are added. Every mutator saves the whole progress at once,
// except the lookup that creates a missing entry (it reaches storage with the next save).
#include "engine/scene/Reflect.h"
#include "game/core/StableList.h"

#include <cstdint>

namespace Orvane::DailyQuests {

class DailyQuestProgressData {
public:
    DailyQuestProgressData() = default;
    explicit DailyQuestProgressData(int32_t id) : id(id) {}

    int32_t ID() const { return id; }
    int32_t Progress() const { return progress; }
    bool IsCompleted() const { return isCompleted; }
    bool IsClaimed() const { return isClaimed; }

    /// Adds to the counted amount (saturating); saves.
    void AddProgress(int32_t amount);
    /// Marks the target reached; saves.
    void Complete();
    /// Marks the reward taken; saves.
    void ClaimReward();

    template <class F> static void Describe(F& f) {
        f.Field("id", &DailyQuestProgressData::id)
            .Field("progress", &DailyQuestProgressData::progress)
            .Field("isCompleted", &DailyQuestProgressData::isCompleted)
            .Field("isClaimed", &DailyQuestProgressData::isClaimed);
    }

private:
    int32_t id = 0;
    int32_t progress = 0;
    bool isCompleted = false;
    bool isClaimed = false;
};

class DailyQuestsData {
public:
    int64_t LastDateInGame() const { return lastDateInGame; }
    bool IsNewQuestsViewed() const { return isNewQuestsViewed; }
    bool IsDailyQuestsWasReset() const { return isDailyQuestsWasReset; }
    const StableList<DailyQuestProgressData>& ProgressDatas() const { return progressDatas; }

    /// A new day's set: today's date, both flags cleared, no quests; saves.
    void ResetQuests();
    /// Today's manual reset has been used; saves.
    void SetDailyQuestsReset();
    /// The player has seen the current set; saves.
    void SetNewQuestsViewed();
    /// The entry of a quest, created (not saved) when missing. The reference stays valid until the
    /// next ResetQuests.
    DailyQuestProgressData& GetDailyQuestProgressData(int32_t id);

    template <class F> static void Describe(F& f) {
        f.Field("lastDateInGame", &DailyQuestsData::lastDateInGame)
            .Field("progressDatas", &DailyQuestsData::progressDatas)
            .Field("isNewQuestsViewed", &DailyQuestsData::isNewQuestsViewed)
            .Field("isDailyQuestsWasReset", &DailyQuestsData::isDailyQuestsWasReset);
    }

private:
    int64_t lastDateInGame = 0;
    StableList<DailyQuestProgressData> progressDatas;
    bool isNewQuestsViewed = false;
    bool isDailyQuestsWasReset = false;
};

} // namespace Orvane::DailyQuests
