#pragma once
// Levels drawn as text, as designers write them in assets/Levels/src/ and the level builder tool
// turns them into level files.
//
//     # comment lines start with '#' before the grid
//     title: level_title_03        localization key of the level's name
//     hp: 2                        base hit points
//     starter_perks: 3 11          perk ids offered first on a first playing (optional)
//     ---
//     ....#....                    the grid: one character per cube, the top line is the far end
//     ..##*##..
//
// Each character is looked up in LevelEditorParameters' cube kinds ('.' and ' ' are empty cells);
// a cube's designed hit points are the base times its kind's factor, rounded, at least 1. Columns are
// centred on x = 0, the nearest line sits at local z = 0 and lines go back along +z, one cell apart.
// Problems (an unknown character, a grid wider or deeper than the field, a bad header value, no cube
// at all) are reported with the file, line and column, and the layout is then not made.
#include "game/gameplay/LevelsParameters.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Levels {

struct LayoutCube {
    int row = 0;
    int column = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int32_t health = 1;
    bool initialPerk = false;
    std::string cube;
    Engine::Color color = Engine::Color::White();
};

struct LevelLayout {
    std::string title;
    int32_t baseHealth = 1;
    std::vector<int32_t> starterPerks;
    int rows = 0;
    int columns = 0;
    std::vector<LayoutCube> cubes;
};

struct LayoutResult {
    std::optional<LevelLayout> layout;
    std::vector<std::string> errors;
};

class LevelLayouts {
public:
    /// Reads one drawing; `file` names it in the error lines.
    static LayoutResult Parse(std::string_view text, std::string_view file,
                              const LevelEditorParameters& kinds);
    /// The level template: a Level root named `name` with one cube instance per drawn cube.
    static std::string TemplateJson(const LevelLayout& layout, std::string_view name);
    /// The level's configuration naming its template by resource path.
    static std::string ConfigJson(const LevelLayout& layout, std::string_view prefabPath);
    /// The campaign list of level resource paths, in play order.
    static std::string ListJson(const std::vector<std::string>& levelPaths);
};

} // namespace Orvane::Levels
