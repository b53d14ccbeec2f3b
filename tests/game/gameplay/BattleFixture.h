/*
 * Gives battle tests a fixed set of parameters and templates, and builds levels from short lists
 * of cubes. SetUp writes the shared JSON assets first; MakeLevel then turns cube specs into a new
 * level template that refers to the shared cube template, and instantiates it. Row produces such a
 * list for the common case of a straight line. A derived fixture that overrides SetUp has to call
 * this one before it makes levels.
 */
#pragma once
// Game tests of the battle field with assets of their own: a unit cube template with a background tile
// and a perk marker, a level list of 20 entries, and known balance numbers.
#include "support/GameTest.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"

#include <fmt/format.h>

#include <string>
#include <vector>

class BattleTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteAsset("Parameters/GeneralParameters.json", R"({"levelSpeed": 2, "initialDifficultyOffset": 0,
            "difficultyStepPerLevel": 0.1, "difficultyStepPerCycle": 0.5, "perksNumber": 3})");
        WriteAsset("Parameters/CreativesParameters.json", "{}");
        WriteAsset("Parameters/TalentsParameters.json",
                   R"({"nodes": [{"Talent": "AddPerk"}, {"Talent": "LevelSpeed"}],
            "talentInfos": [{"Talent": "AddPerk", "Value": 1.5}, {"Talent": "LevelSpeed", "Value": 0.25}]})");
        WriteAsset("Parameters/BallsParameters.json", R"({"inventorySizes": [[3, 2]]})");
        WriteAsset("Levels/Plain.json", R"({"title": "plain"})");
        // All 20 entries name the same plain template, so the list has a known length while only
        // one file is needed. The separator is skipped for the first entry to keep the JSON valid.
        std::string levels;
        for (int i = 0; i < 20; ++i)
            levels += std::string(i ? ", " : "") + "\"Levels/Plain\"";
        WriteAsset("Parameters/LevelsParameters.json", "{\"levels\": [" + levels + "]}");
        // The Cube component refers to its parts by child name ("Body", "Label", "Background",
        // "Perk"), so a renamed child must be renamed in both places. The marker starts inactive
        // and the outline disabled.
        WriteAsset("Templates/TestCube.json", R"({"name": "Cube", "layer": 8, "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "Cube", "health": 5, "background": "Background", "perkObject": "Perk", "body": "Body",
             "healthText": "Label", "palette": ["#0000ff", "#ff0000"]}],
            "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]},
                         {"name": "Label", "components": [{"type": "TextLabel3D"}]},
                         {"name": "Background", "components": [{"type": "MeshRenderer", "floats": {"_Metallic": 0.1}},
                                                               {"type": "Outline", "enabled": false}]},
                         {"name": "Perk", "active": false}]})");
    }

    // Tests fill this by position, as in {2, 4, 1} for x, z and health, so the order of the fields
    // matters. Omitted fields keep their defaults.
    struct CubeSpec {
        float x = 0, z = 0;
        int health = 5;
        bool initialPerk = false;
    };
    /// Writes a level template of these cubes (y = 0.5) and instantiates it at `position`.
    Orvane::Levels::Level* MakeLevel(const std::vector<CubeSpec>& cubes,
                                     glm::vec3 position = glm::vec3(0.0f)) {
        std::string children;
        for (size_t i = 0; i < cubes.size(); ++i) {
            const CubeSpec& c = cubes[i];
            // Doubled braces are fmt's escape for a literal JSON brace; single pairs take the
            // arguments. Health and initialPerk are overridden for each cube, so the template's
            // own health does not matter here. Cubes are named C0, C1 and so on in list order.
            children += fmt::format(
                R"({}{{"template": "Templates/TestCube", "name": "C{}", "position": [{}, 0.5, {}],
                "overrides": {{".": {{"Cube": {{"health": {}, "initialPerk": {}}}}}}}}})",
                i ? "," : "", i, c.x, c.z, c.health, c.initialPerk ? "true" : "false");
        }
        // The counter gives each call in a test its own asset name, Levels/Test1, then
        // Levels/Test2, so a second level does not overwrite the first one's template.
        const std::string name = "Levels/Test" + std::to_string(++levelCount);
        WriteAsset(name + ".json", fmt::format(R"({{"name": "Level", "position": [{}, {}, {}],
            "components": [{{"type": "Level"}}], "children": [{}]}})",
                                               position.x, position.y, position.z, children));
        Engine::GameObject* root = Engine::Instantiate(std::string_view(name));
        // Null when the template could not be instantiated, so a caller can assert on the result.
        return root ? root->GetComponent<Orvane::Levels::Level>() : nullptr;
    }
    /// A row of `n` cubes along x, one unit apart, starting at x = 0.
    static std::vector<CubeSpec> Row(int n, float z = 0.0f) {
        // Row(3, 4) gives cubes at (0, 4), (1, 4) and (2, 4) with default health and no perk.
        // Being one unit wide, they touch without gaps. A count of zero or less gives an empty
        // list.
        std::vector<CubeSpec> cubes;
        for (int i = 0; i < n; ++i)
            cubes.push_back({static_cast<float>(i), z});
        return cubes;
    }

    // Shared by the MakeLevel calls of one test; GoogleTest builds a new fixture for each test, so
    // it starts again from 0.
    int levelCount = 0;
};
