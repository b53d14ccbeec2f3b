#pragma once
// Configuration of the picture-level packs (assets/Parameters/ContentParameters.json).
//
// `packs` in display order; each pack's `levels` in play order, each level a name (localization key)
// and a picture (a sprite, which is also the image its block of cubes is sampled from). `price` is in
// gems (0: free). Likes and plays shown for a pack start at `initialLikes` / `initialPlays` on the day
// the player registered and grow by `refreshLikesPlaysStep` of those figures every
// `refreshLikesPlaysInterval` seconds. `difficulty` places the picture cubes' hit points between the
// weakest (0) and the strongest (1) ball on the board; `perksNumber` perk choices come at even steps of
// cubes destroyed; `coinsRewardMultiplier` scales the coins; pixels with alpha below `alphaThreshold`
// leave no cube. `levelPrefab` is the square grid of picture cubes a level is made from (its cube
// count is `cubesCount`; the picture maker and the checks read `levelSize` and `cubesCount`).
// Validate reports what would break play: an interval of 0 or less, a pack without levels, a repeated
// pack id. Read-only at run time.
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/core/DataBank.h"
#include "game/core/StaticConfigAsset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Content {

/// One picture level: its name (localization key) and its picture.
struct ContentLevelInfo {
    std::string Name;
    Engine::Asset<Engine::UI::Sprite> Icon;

    static void Describe(Engine::Fields<ContentLevelInfo>& f) {
        f.Field("Name", &ContentLevelInfo::Name).Field("Icon", &ContentLevelInfo::Icon);
    }
};

struct ContentPackConfig : DataBanks::DataBankItem {
    /// Localization key of the pack's name.
    std::string title;
    std::string analyticsName;
    Engine::Asset<Engine::UI::Sprite> icon;
    /// Gems; 0 is free.
    int32_t price = 0;
    int32_t initialLikes = 0;
    int32_t initialPlays = 0;
    std::vector<ContentLevelInfo> levels;

    const std::string& Title() const { return title; }
    const std::string& AnalyticsName() const { return analyticsName; }
    const Engine::Asset<Engine::UI::Sprite>& Icon() const { return icon; }
    int32_t Price() const { return price; }
    int32_t InitialLikes() const { return initialLikes; }
    int32_t InitialPlays() const { return initialPlays; }
    const std::vector<ContentLevelInfo>& Levels() const { return levels; }

    static void Describe(Engine::Fields<ContentPackConfig>& f) {
        f.Base<DataBanks::DataBankItem>()
            .Field("title", &ContentPackConfig::title)
            .Field("analyticsName", &ContentPackConfig::analyticsName)
            .Field("icon", &ContentPackConfig::icon)
            .Field("price", &ContentPackConfig::price)
            .Field("initialLikes", &ContentPackConfig::initialLikes)
            .Field("initialPlays", &ContentPackConfig::initialPlays)
            .Field("levels", &ContentPackConfig::levels);
    }
};

class ContentParameters : public StaticConfigAsset<ContentParameters> {
public:
    ORVANE_ASSET_NAME(ContentParameters)

    const std::vector<ContentPackConfig>& Packs() const { return packs; }
    /// The first pack with this id, or nullptr.
    const ContentPackConfig* GetContentPackConfig(int32_t id) const;
    float Difficulty() const { return difficulty; }
    int32_t PerksNumber() const { return perksNumber; }
    float CoinsRewardMultiplier() const { return coinsRewardMultiplier; }
    int32_t RefreshLikesPlaysInterval() const { return refreshLikesPlaysInterval; }
    float RefreshLikesPlaysStep() const { return refreshLikesPlaysStep; }
    const Engine::Asset<Engine::Template>& LevelPrefab() const { return levelPrefab; }
    int32_t LevelSize() const { return levelSize; }
    int32_t CubesCount() const { return cubesCount; }
    float AlphaThreshold() const { return alphaThreshold; }

    static void Describe(Engine::Fields<ContentParameters>& f) {
        f.Field("packs", &ContentParameters::packs)
            .Field("difficulty", &ContentParameters::difficulty)
            .Field("perksNumber", &ContentParameters::perksNumber)
            .Field("coinsRewardMultiplier", &ContentParameters::coinsRewardMultiplier)
            .Field("refreshLikesPlaysInterval", &ContentParameters::refreshLikesPlaysInterval)
            .Field("refreshLikesPlaysStep", &ContentParameters::refreshLikesPlaysStep)
            .Field("levelPrefab", &ContentParameters::levelPrefab)
            .Field("levelSize", &ContentParameters::levelSize)
            .Field("cubesCount", &ContentParameters::cubesCount)
            .Field("alphaThreshold", &ContentParameters::alphaThreshold);
    }
    /// Logs (with `file` and the field) what would break play; true when nothing did.
    bool Validate(std::string_view file) const;

    // Editing for tests and tools.
    std::vector<ContentPackConfig>& MutablePacks() { return packs; }
    float difficulty = 0.5f;
    int32_t perksNumber = 3;
    float coinsRewardMultiplier = 1.0f;
    int32_t refreshLikesPlaysInterval = 86400;
    float refreshLikesPlaysStep = 0.05f;
    int32_t levelSize = 16;
    int32_t cubesCount = 256;
    float alphaThreshold = 0.5f;

private:
    std::vector<ContentPackConfig> packs;
    Engine::Asset<Engine::Template> levelPrefab;
};

} // namespace Orvane::Content
