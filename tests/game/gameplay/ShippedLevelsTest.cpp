// Every level of the shipped campaign is well formed and matches its drawing.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/core/Global.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelLayout.h"
#include "game/gameplay/LevelsParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

using namespace Orvane;
using namespace Orvane::Levels;

namespace {

// Three tests run on the shipped assets and one does not. The first instantiates each listed
// level's prefab and checks its cubes against the field, the second sums cube health at both ends
// of the campaign, and the third parses the text drawings and compares the generated JSON with the
// stored files. The last feeds the same parser short texts and a small kinds table of its own, so
// it uses neither the fixture nor the level files. Each instantiated root is destroyed before the
// next one is made.
class ShippedLevels : public Testing::GameTest {};

// Binary mode keeps line endings as stored, so comparisons are byte for byte. A file that cannot
// be opened yields an empty string, so a missing file shows up as a mismatch.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ShippedLevels, EveryLevelLoadsInsideTheFieldWithPositiveHitPointsAndUniqueCubes) {
    // Opened before the parameters are fetched and the prefabs instantiated, so anything logged
    // along the way is held for the check at the end.
    Engine::Log::Capture capture;
    const LevelsParameters& list = Global::LevelsParameters();
    const LevelEditorParameters& field = Global::LevelEditorParameters();
    ASSERT_GE(list.Levels().size(), 30u);
    // Columns are centred on x = 0 and rows start at z = 0. With 5 columns, 3 rows and a cell size
    // of 1, x may run from -2 to 2 and z from 0 to 2.
    const float halfWidth = static_cast<float>(field.MaxColumns() - 1) * 0.5f * field.CellSize();
    const float depth = static_cast<float>(field.MaxRows() - 1) * field.CellSize();
    std::set<std::string> titles;
    for (size_t i = 0; i < list.Levels().size(); ++i) {
        SCOPED_TRACE("levels[" + std::to_string(i) + "]");
        const LevelConfig* config = list.Levels()[i].get();
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(titles.insert(config->title).second) << config->title;
        for (const Perks::PerkID& perk : config->starterPerks) {
            EXPECT_GE(perk.ID(), 1);
            EXPECT_LE(perk.ID(), 12);
        }
        ASSERT_NE(config->prefab, nullptr);
        EXPECT_EQ(config->prefab->ErrorCount(), 0) << config->prefab->File();
        Engine::GameObject* root = Engine::Instantiate(config->prefab);
        ASSERT_NE(root, nullptr);
        Level* level = root->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        const std::vector<Gameplay::Cube*> cubes = level->GetCubes();
        EXPECT_GE(cubes.size(), 10u);
        std::set<std::string> names;
        // Cubes are keyed by position in local units, not divided by the cell size. x is doubled
        // before rounding because an even number of columns puts centres on half units: 0.5 and
        // 1.0 would both round to 1, but doubled they become 1 and 2.
        std::set<std::pair<int, int>> cells;
        for (Gameplay::Cube* cube : cubes) {
            const glm::vec3 p = cube->GetTransform().LocalPosition();
            const std::string& name = cube->GetGameObject().Name();
            EXPECT_TRUE(names.insert(name).second) << name;
            EXPECT_TRUE(
                cells.insert({static_cast<int>(std::lround(p.x * 2)), static_cast<int>(std::lround(p.z))})
                    .second)
                << name << " shares its cell";
            EXPECT_LE(std::abs(p.x), halfWidth) << name;
            EXPECT_GE(p.z, 0.0f) << name;
            EXPECT_LE(p.z, depth) << name;
            EXPECT_GT(cube->health, 0) << name;
            EXPECT_GT(cube->CurrentHealth(), 0.0f) << name;
            EXPECT_NE(cube->Background(), nullptr) << name;
        }
        // The cube pointers gathered above belong to this root, so nothing may use them after this
        // call.
        Engine::DestroyImmediate(root);
    }
    // Checked after the loop, so one run reports the lines of all levels together, each as its own
    // failure.
    for (const std::string& line : capture.Lines())
        ADD_FAILURE() << line;
}

TEST_F(ShippedLevels, HitPointsRiseOverTheCampaignAndTheFirstLevelsCarryStarterPerks) {
    const LevelsParameters& list = Global::LevelsParameters();
    // Sums the configured health field, not the current health. The sum is finished before the
    // root is destroyed, because the cubes go with it.
    auto total = [](const LevelConfig& config) {
        Engine::GameObject* root = Engine::Instantiate(config.prefab);
        double sum = 0;
        for (Gameplay::Cube* cube : root->GetComponent<Level>()->GetCubes())
            sum += cube->health;
        Engine::DestroyImmediate(root);
        return sum;
    };
    const size_t n = list.Levels().size();
    double firstFive = 0, lastFive = 0;
    for (size_t i = 0; i < 5; ++i) {
        firstFive += total(*list.Levels()[i]);
        // Walks back from the end: with 30 levels, i = 0 to 4 reads indexes 29 to 25. The two
        // groups stay apart as long as the list has at least 10 levels.
        lastFive += total(*list.Levels()[n - 1 - i]);
        EXPECT_FALSE(list.Levels()[i]->starterPerks.empty()) << i;
    }
    // A ratio, so rebalancing is free within it: if the first five levels total 500, the last five
    // must total more than 5000.
    EXPECT_GT(lastFive, 10 * firstFive);
}

TEST_F(ShippedLevels, EveryLevelFileIsWhatTheBuilderMakesOfItsDrawing) {
    const std::filesystem::path assets = Engine::Resources::Root();
    const LevelEditorParameters& kinds = Global::LevelEditorParameters();
    int drawings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "Levels/src")) {
        if (entry.path().extension() != ".txt") continue;
        ++drawings;
        SCOPED_TRACE(entry.path().filename().string());
        // The path is handed over only as text for the error messages; the parser works on the
        // contents already read.
        const LayoutResult result = LevelLayouts::Parse(ReadFile(entry.path()), entry.path().string(), kinds);
        ASSERT_TRUE(result.layout) << (result.errors.empty() ? "" : result.errors.front());
        const std::string stem = entry.path().stem().string();
        // The level name is the stem up to its first underscore: "07_tower" gives "07". Without an
        // underscore, find returns npos and the whole stem is kept.
        const std::string name = stem.substr(0, stem.find('_'));
        // The full text is compared, so a change in how the builder formats JSON also requires the
        // stored files to be built again.
        EXPECT_EQ(ReadFile(assets / "Levels/Prefabs" / (name + ".json")),
                  LevelLayouts::TemplateJson(*result.layout, name))
            << "run tool_level_builder";
        EXPECT_EQ(ReadFile(assets / "Levels" / (name + ".json")),
                  LevelLayouts::ConfigJson(*result.layout, "Levels/Prefabs/" + name));
    }
    // The loop goes from drawings to files, so a listed level that has no drawing is noticed only
    // through this count.
    EXPECT_EQ(static_cast<size_t>(drawings), Global::LevelsParameters().Levels().size());
}

TEST(LevelDrawings, ProblemsNameTheFileLineAndColumn) {
    LevelEditorParameters kinds;
    // The built-in table is empty: read a small one.
    Engine::ReadContext ctx("kinds");
    Engine::FromJsonText(
        R"({"cubes": [{"symbol": "#"}, {"symbol": "*", "initialPerk": true, "healthFactor": 2}],
        "maxColumns": 5, "maxRows": 3})",
        kinds, ctx);
    // Three columns by two lines. Dots leave gaps, so the cubes are '#' and '*' from the upper
    // line, then two '#' from the lower one.
    const std::string good = "title: t\nhp: 3\nstarter_perks: 4 9\n---\n.#*\n##.\n";
    LayoutResult ok = LevelLayouts::Parse(good, "good.txt", kinds);
    ASSERT_TRUE(ok.layout);
    EXPECT_EQ(ok.layout->cubes.size(), 4u);
    EXPECT_EQ(ok.layout->starterPerks, (std::vector<int32_t>{4, 9}));
    // The '*' has base hit points 3 times factor 2, which is 6. It stands in the last of three
    // columns, one cell right of the centre, and the upper line lies one row above z = 0.
    const LayoutCube& perk = ok.layout->cubes[1];
    EXPECT_TRUE(perk.initialPerk);
    EXPECT_EQ(perk.health, 6);
    EXPECT_FLOAT_EQ(perk.x, 1.0f);
    EXPECT_FLOAT_EQ(perk.z, 1.0f);
    // The first '#' of the lower line: the leftmost of three columns is x = -1, and the last line
    // of a drawing is the row at z = 0.
    EXPECT_FLOAT_EQ(ok.layout->cubes[2].x, -1.0f);
    EXPECT_FLOAT_EQ(ok.layout->cubes[2].z, 0.0f);

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"title: t\nhp: 3\n---\n.#x\n", "bad.txt:4:3: 'x' is no cube kind"},
        {"title: t\nhp: 0\n---\n#\n", "bad.txt:2: hp must be a whole number of at least 1"},
        {"title: t\nhp: 2\n---\n######\n", "the grid is 6 characters wide; the field takes 5"},
        {"title: t\nhp: 2\n---\n#\n#\n#\n#\n", "the grid has 4 lines; the field takes 3"},
        {"title: t\nhp: 2\n#\n", "no \"---\" line before the grid"},
        {"title: t\nhp: 2\n---\n...\n", "the grid has no cube"},
        {"title: t\nhp: 2\nsize: 4\n---\n#\n", "bad.txt:3: unknown key \"size\""},
        {"title: t\xff\xc3\nhp: 2\n---\n#\n", "bad.txt:1: the title is not valid UTF-8 text"},
        // Far below zero: the cubes' hit points (base x factor 2) must not overflow on the way.
        {"title: t\nhp: -2000000000\n---\n*#*\n", "bad.txt:2: hp must be a whole number of at least 1"},
    };
    for (const Case& c : cases) {
        LayoutResult bad = LevelLayouts::Parse(c.text, "bad.txt", kinds);
        EXPECT_FALSE(bad.layout) << c.text;
        ASSERT_FALSE(bad.errors.empty()) << c.text;
        // Only the first error is compared, and as a substring, so a case may give the message
        // without its file and line prefix.
        EXPECT_NE(bad.errors.front().find(c.error), std::string::npos) << bad.errors.front();
    }
}

} // namespace
