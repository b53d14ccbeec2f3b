#pragma once
// The battle pass as designers make it: the ladder of stages every season shares and the list of
// season designs (assets/Parameters/BattlePassParameters.json, Global::BattlePassParameters; each
// season design is an asset of its own under "Parameters/BattlePass/").
//
// A stage is reached when the season's experience is at least its RequiredExperience (the first stage
// at any experience); the values are expected to rise strictly. Each stage has a free and a premium row
// of rewards and the gem price of buying it outright (UnlockPrice). Seasons are used in cyclic order:
// the n-th season (0-based) is seasonConfigs[n mod count].
//
// Loading distrusts the file, names it and the field, and keeps the game playable: a season length
// below one second, a negative pause or experience per cube, a negative unlock price or a missing
// season design is reported and replaced (the length by its default, the others by 0, the design
// dropped); an empty season list leaves the built-in design (GetSeasonConfig gives none for any id,
// GetSeasonConfigAt the built-in one); fewer than two stages, and experience that does not rise, are
// reported and used as they are. Read-only at run time.
#include "engine/scene/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/core/StaticConfigAsset.h"
#include "game/progress/Reward.h"
#include "game/store/IAP.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::BattlePass {

/// One rung of the ladder, shared by every season.
struct BattlePassStage {
    /// Cumulative season experience at which the stage is reached (not consulted for the first one).
    int32_t RequiredExperience = 0;
    std::vector<Rewards::Reward> FreeRewards;
    std::vector<Rewards::Reward> PremiumRewards;
    /// Gems for the whole stage from no progress towards it.
    int32_t UnlockPrice = 0;

    static void Describe(Engine::Fields<BattlePassStage>& f) {
        f.Field("RequiredExperience", &BattlePassStage::RequiredExperience)
            .Field("FreeRewards", &BattlePassStage::FreeRewards)
            .Field("PremiumRewards", &BattlePassStage::PremiumRewards)
            .Field("UnlockPrice", &BattlePassStage::UnlockPrice);
    }
};

/// One season design: its texts, its artwork and the product of its premium row.
class BattlePassSeasonConfig {
public:
    int32_t ID() const { return id; }
    /// Localization key of the season's name.
    const std::string& SeasonName() const { return seasonName; }
    /// Localization key of the text shown when the season starts.
    const std::string& Description() const { return description; }
    /// Icon of the lobby's battle-pass button.
    const Engine::Asset<Engine::UI::Sprite>& IconSeason() const { return iconSeason; }
    /// Artwork of the battle-pass popups.
    const Engine::Asset<Engine::UI::Sprite>& BackgroundSeason() const { return backgroundSeason; }
    /// Icon of the season's experience (experience rewards, the experience bar).
    const Engine::Asset<Engine::UI::Sprite>& IconResource() const { return iconResource; }
    /// The product of the premium row.
    const Integrations::IAP::IAPID& IAPID() const { return iapID; }

    static void Describe(Engine::Fields<BattlePassSeasonConfig>& f) {
        f.Field("id", &BattlePassSeasonConfig::id)
            .Field("seasonName", &BattlePassSeasonConfig::seasonName)
            .Field("description", &BattlePassSeasonConfig::description)
            .Field("iconSeason", &BattlePassSeasonConfig::iconSeason)
            .Field("backgroundSeason", &BattlePassSeasonConfig::backgroundSeason)
            .Field("iconResource", &BattlePassSeasonConfig::iconResource)
            .Field("iapID", &BattlePassSeasonConfig::iapID);
    }

private:
    int32_t id = 0;
    std::string seasonName = "battle_pass_season_name_default";
    std::string description = "battle_pass_season_description_default";
    Engine::Asset<Engine::UI::Sprite> iconSeason;
    Engine::Asset<Engine::UI::Sprite> backgroundSeason;
    Engine::Asset<Engine::UI::Sprite> iconResource;
    Integrations::IAP::IAPID iapID;
};

class BattlePassParameters : public StaticConfigAsset<BattlePassParameters> {
public:
    ORVANE_ASSET_NAME(BattlePassParameters)

    /// Seconds a season lasts.
    int32_t SeasonDuration() const { return seasonDuration; }
    /// Seconds between the end of a season and the start of the next.
    int32_t IntervalBetweenSeasons() const { return intervalBetweenSeasons; }
    /// Season experience per destroyed cube.
    int32_t ExperienceAmountPerResource() const { return experienceRewardPerCube; }
    const std::vector<Engine::Asset<BattlePassSeasonConfig>>& SeasonConfigs() const { return seasonConfigs; }
    const std::vector<BattlePassStage>& Stages() const { return stages; }

    /// The first season design with this id, or nullptr.
    const BattlePassSeasonConfig* GetSeasonConfig(int32_t id) const;
    /// The design of the n-th season (0-based), cycling through the list; the built-in design when the
    /// list is empty.
    const BattlePassSeasonConfig& GetSeasonConfigAt(int32_t seasonIndex) const;

    /// Checks the fields across each other (see the header); `file` names the source in log lines.
    void Validate(std::string_view file);

    static void Describe(Engine::Fields<BattlePassParameters>& f) {
        f.Field("seasonDuration", &BattlePassParameters::seasonDuration)
            .Field("intervalBetweenSeasons", &BattlePassParameters::intervalBetweenSeasons)
            .Field("experienceRewardPerCube", &BattlePassParameters::experienceRewardPerCube)
            .Field("seasonConfigs", &BattlePassParameters::seasonConfigs)
            .Field("stages", &BattlePassParameters::stages);
    }

    /// A season of two weeks with a day's pause, one experience per cube.
    static constexpr int32_t DefaultSeasonDuration = 14 * 86400;
    static constexpr int32_t DefaultIntervalBetweenSeasons = 86400;

private:
    int32_t seasonDuration = DefaultSeasonDuration;
    int32_t intervalBetweenSeasons = DefaultIntervalBetweenSeasons;
    int32_t experienceRewardPerCube = 1;
    std::vector<Engine::Asset<BattlePassSeasonConfig>> seasonConfigs;
    std::vector<BattlePassStage> stages;
};

/// A saved reference to a season design by id (JSON: {"id": n}); Item looks it up and caches it.
class BattlePassSeasonID {
public:
    BattlePassSeasonID() = default;
    explicit BattlePassSeasonID(int32_t value) : id(value) {}

    int32_t ID() const { return id; }
    /// The design with this id (cached while the id matches), or nullptr.
    const BattlePassSeasonConfig* Item() const;

    static void Describe(Engine::Fields<BattlePassSeasonID>& f) { f.Field("id", &BattlePassSeasonID::id); }

private:
    int32_t id = 0;
    mutable Engine::Asset<BattlePassParameters> cachedParameters;
    mutable const BattlePassSeasonConfig* item = nullptr;
};

} // namespace Orvane::BattlePass
