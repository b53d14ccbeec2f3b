#pragma once
// Configuration of the ranks (assets/Parameters/RanksParameters.json): the crowns a picture level
// pays (`crownReward` on the first win of a level, `crownReplayReward` for a replay or a level left),
// the ladder of ranks in ascending order of `maxPoints` (a rank holds players with fewer points; the
// last rank holds everyone above the one before it), and the place shown: `maxPlace` at 0 points down
// to 1 at `maxPoints`. Validate reports an empty ladder, bounds that do not ascend and a maxPoints of 0
// or less. Read-only at run time.
#include "engine/ui/Sprite.h"
#include "game/core/StaticConfigAsset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Ranks {

struct RankConfig {
    /// Localization key of the rank's title.
    std::string title;
    Engine::Asset<Engine::UI::Sprite> icon;
    int32_t maxPoints = 0;

    const std::string& Title() const { return title; }
    const Engine::Asset<Engine::UI::Sprite>& Icon() const { return icon; }
    int32_t MaxPoints() const { return maxPoints; }

    static void Describe(Engine::Fields<RankConfig>& f) {
        f.Field("title", &RankConfig::title)
            .Field("icon", &RankConfig::icon)
            .Field("maxPoints", &RankConfig::maxPoints);
    }
};

class RanksParameters : public StaticConfigAsset<RanksParameters> {
public:
    ORVANE_ASSET_NAME(RanksParameters)

    int32_t CrownReward() const { return crownReward; }
    int32_t CrownReplayReward() const { return crownReplayReward; }
    int32_t MaxPoints() const { return maxPoints; }
    int32_t MaxPlace() const { return maxPlace; }
    const Engine::Asset<Engine::UI::Sprite>& DefaultAvatar() const { return defaultAvatar; }
    const std::vector<RankConfig>& Ranks() const { return ranks; }

    static void Describe(Engine::Fields<RanksParameters>& f) {
        f.Field("crownReward", &RanksParameters::crownReward)
            .Field("crownReplayReward", &RanksParameters::crownReplayReward)
            .Field("maxPoints", &RanksParameters::maxPoints)
            .Field("maxPlace", &RanksParameters::maxPlace)
            .Field("defaultAvatar", &RanksParameters::defaultAvatar)
            .Field("ranks", &RanksParameters::ranks);
    }
    /// Logs (with `file` and the field) what would show wrong ranks; true when nothing did.
    bool Validate(std::string_view file) const;

    // Editing for tests and tools.
    int32_t crownReward = 10;
    int32_t crownReplayReward = 2;
    int32_t maxPoints = 1000;
    int32_t maxPlace = 5000;
    std::vector<RankConfig> ranks;

private:
    Engine::Asset<Engine::UI::Sprite> defaultAvatar;
};

} // namespace Orvane::Ranks
