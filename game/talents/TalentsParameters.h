#pragma once
// The talent tree as designers make it (assets/Parameters/TalentsParameters.json).
//
// `nodes` is the main chain, bought in order; a node with `UseBranches` opens its branches when it is
// bought, each branch bought from index 0 upwards, and the chain goes on past it once any one branch
// is bought to its end. `talentInfos` holds one entry per talent type: its price in hard currency, its
// strength per purchase and its texts. The type alone decides what a position costs and does.
// Designers may write the enumerations by name ("BallsDamage", "Percentages").
#include "game/core/StaticConfigAsset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

/// How a talent's value is written into its description.
enum class EFormatType : int32_t {
    Integer = 0,
    Percentages = 1,
};

} // namespace Orvane

namespace Orvane::Talents {

enum class ETalentType : int32_t {
    BallsDamage = 0,
    BallsSpeed = 1,
    Coins = 2,
    LevelSpeed = 3,
    BallsPrice = 4,
    ExpandInventory = 5,
    AddPerk = 6,
    Health = 7,
};

enum class ETalentState : int32_t {
    Inactive = 0,
    Ready = 1,
    Purchased = 2,
};

} // namespace Orvane::Talents

ENGINE_ENUM_NAMES(Orvane::EFormatType, {Orvane::EFormatType::Integer, "Integer"},
                  {Orvane::EFormatType::Percentages, "Percentages"});
ENGINE_ENUM_NAMES(Orvane::Talents::ETalentType, {Orvane::Talents::ETalentType::BallsDamage, "BallsDamage"},
                  {Orvane::Talents::ETalentType::BallsSpeed, "BallsSpeed"},
                  {Orvane::Talents::ETalentType::Coins, "Coins"},
                  {Orvane::Talents::ETalentType::LevelSpeed, "LevelSpeed"},
                  {Orvane::Talents::ETalentType::BallsPrice, "BallsPrice"},
                  {Orvane::Talents::ETalentType::ExpandInventory, "ExpandInventory"},
                  {Orvane::Talents::ETalentType::AddPerk, "AddPerk"},
                  {Orvane::Talents::ETalentType::Health, "Health"});
ENGINE_ENUM_NAMES(Orvane::Talents::ETalentState, {Orvane::Talents::ETalentState::Inactive, "Inactive"},
                  {Orvane::Talents::ETalentState::Ready, "Ready"},
                  {Orvane::Talents::ETalentState::Purchased, "Purchased"});

namespace Orvane::Talents {

/// A side branch of a main node, bought from index 0 upwards.
struct TalentBranch {
    std::vector<ETalentType> Talents;

    static void Describe(Engine::Fields<TalentBranch>& f) { f.Field("Talents", &TalentBranch::Talents); }
};

/// One node of the main chain; its branches count only when UseBranches is set.
struct TalentNode {
    ETalentType Talent = ETalentType::BallsDamage;
    bool UseBranches = false;
    std::vector<TalentBranch> Branches;

    static void Describe(Engine::Fields<TalentNode>& f) {
        f.Field("Talent", &TalentNode::Talent)
            .Field("UseBranches", &TalentNode::UseBranches)
            .Field("Branches", &TalentNode::Branches);
    }
};

/// Price (hard currency), strength per purchase and texts of one talent type.
struct TalentInfo {
    ETalentType Talent = ETalentType::BallsDamage;
    int32_t Price = 0;
    float Value = 0.0f;
    /// Sprite resource path.
    std::string Icon;
    /// Localization key of the name.
    std::string Title;
    /// Localization key of the description; {0} takes the value.
    std::string Description;
    EFormatType Format = EFormatType::Integer;

    static void Describe(Engine::Fields<TalentInfo>& f) {
        f.Field("Talent", &TalentInfo::Talent)
            .Field("Price", &TalentInfo::Price)
            .Field("Value", &TalentInfo::Value)
            .Field("Icon", &TalentInfo::Icon)
            .Field("Title", &TalentInfo::Title)
            .Field("Description", &TalentInfo::Description)
            .Field("Format", &TalentInfo::Format);
    }
};

class TalentsParameters : public StaticConfigAsset<TalentsParameters> {
public:
    ORVANE_ASSET_NAME(TalentsParameters)

    const std::vector<TalentNode>& Nodes() const { return nodes; }
    const std::vector<TalentInfo>& TalentInfos() const { return talentInfos; }

    static void Describe(Engine::Fields<TalentsParameters>& f) {
        f.Field("nodes", &TalentsParameters::nodes).Field("talentInfos", &TalentsParameters::talentInfos);
    }

private:
    std::vector<TalentNode> nodes;
    std::vector<TalentInfo> talentInfos;
};

} // namespace Orvane::Talents
