// The battle field's per-frame cost: the largest shipped levels advancing on the headless app loop
// (each cube a kinematic body posed every fixed step, the nearest-corner report every frame), and the
// random choice of perk cubes.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelsParameters.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Orvane;

// The levels with the most cubes, stacked `copies` deep along z.
void BM_BlockAdvance(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
    const int copies = static_cast<int>(state.range(0));
    Engine::AppOptions options;
    options.headless = true;
    options.startScene = "";
    options.openStore = false;
    Engine::App app(options);
    app.Init();
    const auto& levels = Global::LevelsParameters().Levels();
    const Levels::LevelConfig* biggest = nullptr;
    size_t most = 0;
    for (const auto& level : levels) {
        // Counts the direct children of the template's root, which is enough to rank levels
        // without creating them. On a tie the earlier level is kept.
        const size_t n = level->prefab->Root()["children"].size();
        if (n > most) most = n, biggest = level.get();
    }
    int cubes = 0;
    for (int i = 0; i < copies; ++i) {
        Engine::GameObject* root = Engine::Instantiate(biggest->prefab);
        // Copies stand 12 units apart, so four of them start at z 10, 22, 34 and 46.
        root->GetTransform().SetPosition({0.0f, 0.0f, 10.0f + 12.0f * static_cast<float>(i)});
        // The reported total comes from the created levels, not from the template count used for
        // ranking.
        cubes += static_cast<int>(root->GetComponent<Levels::Level>()->GetCubes().size());
    }
    // One frame runs before the start event, so the new objects' first-frame work is not measured.
    app.Frame();
    EventBus::LevelStarted.Raise();
    for (auto _ : state)
        app.Frame();
    state.counters["cubes"] = cubes;
    app.Shutdown();
}

void BM_PerkCubeChoice(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
    Engine::AppOptions options;
    options.headless = true;
    options.startScene = "";
    options.openStore = false;
    Engine::App app(options);
    app.Init();
    Engine::GameObject* root = Engine::Instantiate(Global::LevelsParameters().Levels().back()->prefab);
    // The list is taken once, so the loop times the choice and not the collecting of cubes.
    const std::vector<Gameplay::Cube*> cubes = root->GetComponent<Levels::Level>()->GetCubes();
    // The fixed seed repeats the whole run, while the generator moves on between iterations, so
    // the choices differ within it.
    Engine::RandomGenerator generator(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Levels::Level::GetNormalRandomCubes(cubes, static_cast<int>(state.range(0)), generator));
    state.counters["cubes"] = static_cast<double>(cubes.size());
    app.Shutdown();
}

} // namespace

// The argument is the number of copies, so the two results show how the cost grows with four times
// the cubes.
BENCHMARK(BM_BlockAdvance)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
// Here the argument is how many cubes are asked for in each choice.
BENCHMARK(BM_PerkCubeChoice)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
