#pragma once
// The campaign: one LevelConfig per level (assets/Levels/LevelNN.json, made by the level builder
// tool from the drawings in assets/Levels/src/) and their play order (LevelsParameters, in
// assets/Parameters/LevelsParameters.json).
//
// The level played is entry (completed levels mod count); a full pass through the list is a cycle.
// An empty list supplies no level (GetLevel gives none, with a log line); an entry whose file did not
// load keeps its path for the log lines of the level flow, which skips it. LevelEditorParameters is
// the level builder's table of cube kinds; nothing reads it while the game runs.
#include "engine/core/Color.h"
#include "engine/scene/Template.h"
#include "game/core/StaticConfigAsset.h"
#include "game/gameplay/PerkID.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Levels {

/// Whether an attempt was won.
enum class ELevelCompletionStatus : int32_t {
    Success = 0,
    Failed = 1,
};

/// One campaign level.
struct LevelConfig {
    /// Localization key of the level's title.
    std::string title;
    /// The level template: a Level root with its cubes as children.
    Engine::Asset<Engine::Template> prefab;
    /// Perks offered first, in this order, on the first playing of the level.
    std::vector<Perks::PerkID> starterPerks;

    static void Describe(Engine::Fields<LevelConfig>& f) {
        f.Field("title", &LevelConfig::title)
            .Field("prefab", &LevelConfig::prefab)
            .Field("starterPerks", &LevelConfig::starterPerks);
    }
};

/// One entry of the campaign: the resource path as written and the configuration it names (none when
/// that did not load).
struct LevelEntry {
    std::string path;
    Engine::Asset<LevelConfig> config;

    const LevelConfig* get() const { return config.get(); }
    const LevelConfig& operator*() const { return *config; }
    const LevelConfig* operator->() const { return config.get(); }
    explicit operator bool() const { return config != nullptr; }
};

class LevelsParameters : public StaticConfigAsset<LevelsParameters> {
public:
    ORVANE_ASSET_NAME(LevelsParameters)

    const std::vector<LevelEntry>& Levels() const { return levels; }
    /// Index into the list for a completed-level count (0 for an empty list).
    int LevelIndex(int32_t completedLevels) const;
    /// Completed passes through the list (0 for an empty list).
    int Cycle(int32_t completedLevels) const;
    /// The level played after `completedLevels` wins; nullptr (logged) when the list has none or the
    /// entry did not load.
    const LevelConfig* GetLevel(int32_t completedLevels) const;
    /// The resource path of that entry as written ("" for an empty list).
    std::string LevelPath(int32_t completedLevels) const;

    static void Describe(Engine::Fields<LevelsParameters>& f) {
        f.Field("levels", &LevelsParameters::levels);
    }

private:
    std::vector<LevelEntry> levels;
};

/// One kind of cube the level builder can place: the character that draws it in a text layout.
struct LevelEditorCube {
    /// Colour of the kind in the builder's preview picture.
    Engine::Color color = Engine::Color::White();
    /// The cube template placed for it.
    std::string cube = "Templates/Cube";
    /// The character that stands for it in a layout.
    std::string symbol = "#";
    /// Designed hit points = the level's base hit points x this factor (rounded, at least 1).
    float healthFactor = 1.0f;
    /// The cube is a perk cube on a first playing.
    bool initialPerk = false;

    static void Describe(Engine::Fields<LevelEditorCube>& f) {
        f.Field("color", &LevelEditorCube::color)
            .Field("cube", &LevelEditorCube::cube)
            .Field("symbol", &LevelEditorCube::symbol)
            .Field("healthFactor", &LevelEditorCube::healthFactor)
            .Field("initialPerk", &LevelEditorCube::initialPerk);
    }
};

class LevelEditorParameters : public StaticConfigAsset<LevelEditorParameters> {
public:
    ORVANE_ASSET_NAME(LevelEditorParameters)

    const std::vector<LevelEditorCube>& Cubes() const { return cubes; }
    /// The kind drawn by a character, or nullptr.
    const LevelEditorCube* Find(char symbol) const;
    /// Distance between the centres of neighbouring cubes, world units.
    float CellSize() const { return cellSize; }
    /// Most columns and rows the field takes.
    int MaxColumns() const { return maxColumns; }
    int MaxRows() const { return maxRows; }
    /// Height of the cubes' centres above the floor.
    float CubeHeight() const { return cubeHeight; }

    static void Describe(Engine::Fields<LevelEditorParameters>& f) {
        f.Field("cubes", &LevelEditorParameters::cubes)
            .Field("cellSize", &LevelEditorParameters::cellSize)
            .Field("maxColumns", &LevelEditorParameters::maxColumns)
            .Field("maxRows", &LevelEditorParameters::maxRows)
            .Field("cubeHeight", &LevelEditorParameters::cubeHeight);
    }

private:
    std::vector<LevelEditorCube> cubes;
    float cellSize = 1.0f;
    int maxColumns = 11;
    int maxRows = 24;
    float cubeHeight = 0.5f;
};

} // namespace Orvane::Levels

template <> struct Engine::Serializer<Orvane::Levels::LevelEntry> {
    static void Read(const Json& j, Orvane::Levels::LevelEntry& out, ReadContext& ctx) {
        if (j.is_string()) out.path = j.get<std::string>();
        ReadValue(j, out.config, ctx);
    }
    static Json Write(const Orvane::Levels::LevelEntry& entry, WriteContext& ctx) {
        return WriteValue(entry.config, ctx);
    }
};

ENGINE_ENUM_NAMES(Orvane::Levels::ELevelCompletionStatus,
                  {Orvane::Levels::ELevelCompletionStatus::Success, "Success"},
                  {Orvane::Levels::ELevelCompletionStatus::Failed, "Failed"});
