// The level preview: renders one campaign level on the battle field offscreen and writes a PNG, so a
// designer sees a level as the player will without playing up to it.
//
//     tool_level_preview --level 9 --seconds 4 --start 8 --hits 6 --out invader.png
//
// The block starts `--start` world units nearer the danger line than its usual place, advances for
// `--seconds` of game time, and takes `--hits` random ball hits per second meanwhile (showing the
// strength colours, hit flashes, destroyed cubes' tiles and effects). No cannon stands on the field,
// so cubes that reach the line pass through it.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelsParameters.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

using namespace Orvane;

int main(int argc, char** argv) {
    CLI::App cli{"Render a campaign level on the battle field to a PNG"};
    int levelNumber = 1;
    float seconds = 2.0f;
    float start = 0.0f;
    float hits = 0.0f;
    uint32_t seed = 1;
    int width = 540, height = 960;
    std::string out = "level.png";
    cli.add_option("--level", levelNumber, "campaign level, from 1")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", seconds, "game time the block advances")->check(CLI::Range(0.0f, 600.0f));
    cli.add_option("--start", start, "world units nearer the line to start from")
        ->check(CLI::Range(0.0f, 100.0f));
    cli.add_option("--hits", hits, "random ball hits per second")->check(CLI::Range(0.0f, 60.0f));
    cli.add_option("--seed", seed, "random seed");
    cli.add_option("--width", width)->check(CLI::Range(64, 4096));
    cli.add_option("--height", height)->check(CLI::Range(64, 4096));
    cli.add_option("--out", out, "the PNG to write");
    CLI11_PARSE(cli, argc, argv);

    Engine::AppOptions options;
    options.startScene = "";
    options.screenshot = out;
    options.width = width;
    options.height = height;
    options.seed = seed;
    options.dataDir = std::filesystem::temp_directory_path() / "orvane_level_preview";
    Engine::App app(options);
    if (!app.Init()) return 1;

    const auto& levels = Global::LevelsParameters().Levels();
    if (levelNumber > static_cast<int>(levels.size()) || !levels[static_cast<size_t>(levelNumber - 1)]) {
        std::fprintf(stderr, "--level %d: the campaign has %zu levels\n", levelNumber, levels.size());
        app.Shutdown();
        return 2;
    }
    const Levels::LevelConfig& config = *levels[static_cast<size_t>(levelNumber - 1)];
    Engine::GameObject* field = Engine::Instantiate(std::string_view("Templates/Field"));
    Engine::GameObject* pivot = field ? field->Find("LevelPivot") : nullptr;
    if (!pivot) {
        std::fprintf(stderr, "Templates/Field has no LevelPivot\n");
        app.Shutdown();
        return 1;
    }
    pivot->GetTransform().SetPosition(pivot->GetTransform().Position() - glm::vec3(0.0f, 0.0f, start));
    Engine::GameObject* root = Engine::Instantiate(config.prefab, &pivot->GetTransform());
    Levels::Level* level = root ? root->GetComponent<Levels::Level>() : nullptr;
    if (!level) {
        std::fprintf(stderr, "%s: no Level at the root\n",
                     config.prefab ? config.prefab->File().c_str() : "?");
        app.Shutdown();
        return 1;
    }
    app.Frame();
    level->ApplyPerks(true);
    EventBus::LevelStarted.Raise();
    Engine::RandomGenerator random(seed);
    const int frames = static_cast<int>(seconds * 60.0f);
    double owed = 0.0;
    for (int i = 0; i < frames; ++i) {
        owed += hits / 60.0;
        const auto& cubes = ObjectPool<Gameplay::Cube>::GetList();
        while (owed >= 1.0 && !cubes.empty()) {
            owed -= 1.0;
            Gameplay::Cube* cube = cubes[static_cast<size_t>(random.Next(static_cast<int>(cubes.size())))];
            const glm::vec3 p = cube->GetTransform().Position() - glm::vec3(0.0f, 0.0f, 0.5f);
            cube->DealDamage(1.0f + static_cast<float>(random.Next(3)) * cube->CurrentHealth() * 0.4f, p);
        }
        app.Frame();
    }
    const bool written = app.WriteScreenshot(out);
    app.Shutdown();
    return written ? 0 : 1;
}
