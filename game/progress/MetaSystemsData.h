#pragma once
// Saved list of systems already presented to the player (PlayerProgress.metaSystemsData), each at
// most once, in order of presentation.
#include "engine/scene/Reflect.h"

#include <cstdint>
#include <vector>

namespace Orvane::MetaSystems {

enum class EMetaSystemType : int32_t {
    DailyRewards = 0,
    DailyQuests = 1,
    Achievements = 2,
    Upgrades = 3,
    Balls = 4,
    BattlePass = 5,
    Content = 6,
};

class MetaSystemsData {
public:
    const std::vector<EMetaSystemType>& PresentedMetaSystems() const { return presentedMetaSystems; }
    bool IsMetaSystemPresented(EMetaSystemType type) const;
    /// Records a presentation; saves. Nothing when it was already recorded.
    void AddMetaSystem(EMetaSystemType type);

    template <class F> static void Describe(F& f) {
        f.Field("presentedMetaSystems", &MetaSystemsData::presentedMetaSystems);
    }

private:
    std::vector<EMetaSystemType> presentedMetaSystems;
};

} // namespace Orvane::MetaSystems

ENGINE_ENUM_NAMES(Orvane::MetaSystems::EMetaSystemType,
                  {Orvane::MetaSystems::EMetaSystemType::DailyRewards, "DailyRewards"},
                  {Orvane::MetaSystems::EMetaSystemType::DailyQuests, "DailyQuests"},
                  {Orvane::MetaSystems::EMetaSystemType::Achievements, "Achievements"},
                  {Orvane::MetaSystems::EMetaSystemType::Upgrades, "Upgrades"},
                  {Orvane::MetaSystems::EMetaSystemType::Balls, "Balls"},
                  {Orvane::MetaSystems::EMetaSystemType::BattlePass, "BattlePass"},
                  {Orvane::MetaSystems::EMetaSystemType::Content, "Content"});
