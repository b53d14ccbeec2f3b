#pragma once
// The perk catalogue: one PerkConfig per perk in the bank assets/DataBanks/PerkBank.json.
//
// A perk has a title (a localization key whose text is a format string filled with the effect's
// FormattedParameters), an icon (a sprite by resource path, "Sprites/Perks/Damage"), a weight in the
// random draw (0: never drawn at random, still offered as a starter perk), how many times it may be
// taken in one level, conditions that must all hold for it to be offered (player's level, cannon
// health, game mode), and its effect. In JSON the effect names its class:
//     "perkParameters": {"type": "DamagePerkParameters", "value": 0.25}
// An unknown class, a missing effect, a negative weight or limit and a repeated id are reported with
// the file and field when the bank loads; such a perk is never offered (the first of a repeated id
// wins). Main thread only.
#include "engine/scene/Reflect.h"
#include "engine/ui/Sprite.h"
#include "game/core/DataBank.h"
#include "game/core/SharedEnums.h"
#include "game/gameplay/PerkID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Perks {

enum class EPerkConditionType : int32_t {
    Level = 0,
    Health = 1,
    Mode = 2,
};

/// One test a perk must pass to be offered.
struct PerkCondition {
    EPerkConditionType type = EPerkConditionType::Level;
    /// Level: the first level number (counting from 1) at which the perk may be offered.
    int32_t level = 1;
    /// Health: offered only while the cannon's health fraction is at most this (0..1).
    float health = 1.0f;
    /// Mode: offered only in this mode.
    EGameMode gameMode = EGameMode::Main;

    static void Describe(Engine::Fields<PerkCondition>& f) {
        f.Field("type", &PerkCondition::type)
            .Field("level", &PerkCondition::level)
            .Field("health", &PerkCondition::health)
            .Field("gameMode", &PerkCondition::gameMode);
    }
};

/// A perk's effect. Concrete effects derive from PerkEffect<T> (PerkParameters.h).
class PerkParameters {
public:
    virtual ~PerkParameters() = default;
    /// Applies the effect to the level being played.
    virtual void Apply() const = 0;
    /// The values that fill the title's placeholders {0}, {1}, ...
    virtual std::vector<std::string> FormattedParameters() const = 0;
    /// The class name written in JSON.
    virtual std::string_view TypeName() const = 0;
    /// Reads / writes the effect's own fields (without "type").
    virtual void Read(const Engine::Json& json, Engine::ReadContext& ctx) = 0;
    virtual Engine::Json Write(Engine::WriteContext& ctx) const = 0;

    using Factory = std::function<std::shared_ptr<PerkParameters>()>;
    /// Makes an effect by class name; nullptr for an unknown name.
    static std::shared_ptr<PerkParameters> Create(std::string_view typeName);
    /// Every known class name, in registration order.
    static std::vector<std::string> TypeNames();
    /// Adds a class (PerkParameters.cpp registers the game's twelve).
    static void Register(std::string typeName, Factory factory);
};

struct PerkConfig : DataBanks::DataBankItem {
    /// Read by nothing: a disabled perk is still offered.
    bool isEnabled = true;
    /// Localization key of the title (a format string).
    std::string perkName;
    /// The picture: a sprite (none when the path does not load, logged with the bank's file).
    Engine::Asset<Engine::UI::Sprite> icon;
    /// Relative chance in the random draw; 0 = never drawn at random.
    int32_t weight = 0;
    /// How many times the perk may be taken in one level.
    int32_t numberOfDropsPerGame = 1;
    /// All must hold for the perk to be offered.
    std::vector<PerkCondition> perkConditions;
    /// The effect (none for a broken entry, which is never offered).
    std::shared_ptr<const Perks::PerkParameters> perkParameters;

    bool IsEnabled() const { return isEnabled; }
    const std::string& PerkName() const { return perkName; }
    const Engine::Asset<Engine::UI::Sprite>& Icon() const { return icon; }
    int32_t Weight() const { return weight; }
    int32_t NumberOfDropsPerGame() const { return numberOfDropsPerGame; }
    const std::vector<PerkCondition>& PerkConditions() const { return perkConditions; }
    const Perks::PerkParameters* PerkParameters() const { return perkParameters.get(); }
    /// The effect's placeholder values (none without an effect).
    std::vector<std::string> FormattedParameters() const;
    /// The localized title with its placeholders filled.
    std::string Title() const;

    static void Describe(Engine::Fields<PerkConfig>& f) {
        f.Base<DataBanks::DataBankItem>()
            .Field("isEnabled", &PerkConfig::isEnabled)
            .Field("perkName", &PerkConfig::perkName)
            .Field("icon", &PerkConfig::icon)
            .Field("weight", &PerkConfig::weight)
            .Field("numberOfDropsPerGame", &PerkConfig::numberOfDropsPerGame)
            .Field("perkConditions", &PerkConfig::perkConditions)
            .Field("perkParameters", &PerkConfig::perkParameters);
    }
};

struct PerkBank : public DataBanks::DataBank<PerkBank, PerkConfig> {
public:
    ORVANE_ASSET_NAME(PerkBank)

    /// Reports broken entries (see the header comment) with `file`; returns the number reported.
    int Validate(std::string_view file);
    /// False for an entry Validate found broken (it is never offered).
    bool IsUsable(const PerkConfig& perk) const;

private:
    std::vector<const PerkConfig*> broken;
};

} // namespace Orvane::Perks

ENGINE_ENUM_NAMES(Orvane::Perks::EPerkConditionType, {Orvane::Perks::EPerkConditionType::Level, "Level"},
                  {Orvane::Perks::EPerkConditionType::Health, "Health"},
                  {Orvane::Perks::EPerkConditionType::Mode, "Mode"});

template <> struct Engine::Serializer<std::shared_ptr<const Orvane::Perks::PerkParameters>> {
    static void Read(const Json& j, std::shared_ptr<const Orvane::Perks::PerkParameters>& out,
                     ReadContext& ctx);
    static Json Write(const std::shared_ptr<const Orvane::Perks::PerkParameters>& value, WriteContext& ctx);
};
