#pragma once
// Saved state of the achievements (PlayerProgress.achievementsData): one entry per achievement, in
// order of first use, kept in a StableList so the trackers' references stay valid. Mutators save the
// whole progress at once; the lookup that creates a missing entry does not save.
#include "engine/scene/Reflect.h"
#include "game/core/StableList.h"

#include <cstdint>

namespace Orvane::Achievements {

class AchievementProgressData {
public:
    AchievementProgressData() = default;
    explicit AchievementProgressData(int32_t id) : id(id) {}

    int32_t ID() const { return id; }
    int32_t Progress() const { return progress; }
    int32_t Cycle() const { return cycle; }

    /// Adds to everything counted so far (saturating); saves.
    void AddProgress(int32_t amount);
    /// One more threshold claimed; saves.
    void AddCycle();

    template <class F> static void Describe(F& f) {
        f.Field("id", &AchievementProgressData::id)
            .Field("progress", &AchievementProgressData::progress)
            .Field("cycle", &AchievementProgressData::cycle);
    }

private:
    int32_t id = 0;
    int32_t progress = 0;
    int32_t cycle = 0;
};

class AchievementsData {
public:
    const StableList<AchievementProgressData>& ProgressDatas() const { return progressDatas; }
    /// The entry of an achievement, created (not saved) when missing.
    AchievementProgressData& GetAchievementProgressData(int32_t id);

    template <class F> static void Describe(F& f) {
        f.Field("progressDatas", &AchievementsData::progressDatas);
    }

private:
    StableList<AchievementProgressData> progressDatas;
};

} // namespace Orvane::Achievements
