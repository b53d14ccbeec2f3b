// A whole battle frame as a player's machine runs it: the shipped main scene rendered offscreen with
// the real game canvas and gameplay screen (HUD) over it, a block of cubes that never dies and balls
// fired again as soon as they come back. Each frame's main-thread CPU time is split into simulation
// (input, fixed steps with physics, updates, routines, tweens, audio), UI (canvas pass, pointer
// events, draw list and its GL calls) and render submit (the 3D renderer's CPU side), with p50 and
// p95 of each and of the whole frame. The swap of buffers is left out: with a software GL driver it
// waits for the rasteriser's threads, which a GPU would not make the CPU do.
// Arguments: cubes, balls (300 with 50, 1,000 with 100).
#include "bench/BenchCommon.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/balls/BallsManager.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/core/Statics.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/gameplay/ui/BattleScreens.h"
#include "game/talents/TalentsManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace Orvane;
namespace fs = std::filesystem;

/// A level template of about `cubes` shipped cubes in rows of `columns`, one unit apart.
std::shared_ptr<Engine::Template> GridLevel(int cubes, int columns) {
    Engine::Json children = Engine::Json::array();
    for (int i = 0; i < cubes; ++i) {
        const int r = i / columns, c = i % columns;
        Engine::Json cube = Engine::Json::object();
        cube["template"] = "Templates/Cube";
        cube["name"] = fmt::format("Cube_{}_{}", r, c);
        cube["position"] = {static_cast<float>(c) - 0.5f * static_cast<float>(columns - 1), 0.5f,
                            static_cast<float>(r)};
        children.push_back(cube);
    }
    Engine::Json level = Engine::Json::object();
    level["name"] = "BenchLevel";
    level["components"] = Engine::Json::array({Engine::Json::object({{"type", "Level"}})});
    level["children"] = children;
    return Engine::Template::FromJson(level, "<bench level>");
}

struct Split {
    std::vector<double> total, simulation, ui, render;
};

void Report(benchmark::State& state, const Split& s) {
    auto both = [&](const char* name, const std::vector<double>& v) {
        state.counters[std::string(name) + "_p50_ms"] = Bench::Percentile(v, 0.50) * 1e3;
        state.counters[std::string(name) + "_p95_ms"] = Bench::Percentile(v, 0.95) * 1e3;
    };
    both("frame", s.total);
    both("sim", s.simulation);
    both("ui", s.ui);
    both("render", s.render);
}

void BM_BattleFrameWithHud(benchmark::State& state) {
    const int cubeCount = static_cast<int>(state.range(0));
    const int ballCount = static_cast<int>(state.range(1));
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
    const fs::path data = fs::temp_directory_path() / ("orvane-bench-hud-" + std::to_string(getpid()));
    fs::remove_all(data);
    Engine::AppOptions options;
    options.headless = false;
    options.virtualClock = true;
    options.startScene = "";
    options.dataDir = data;
    auto app = std::make_unique<Engine::App>(options);
    if (!app->Init() || !app->Device()) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
    Engine::Localization::SetLanguage("English");
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    Engine::GameObject::Create("UpdateSystem")->AddComponent<UpdateSystem>();
    Engine::GameObject::Create("CoroutinesHolder")->AddComponent<CoroutinesHolder>();
    Global::BallsManager().Initialize();
    Global::TalentsManager().Initialize();
    Global::PerksManager().Initialize();
    Engine::GameObject* canvas = Engine::Instantiate(std::string_view("UI/Templates/GameCanvas"));
    auto* screens = canvas ? dynamic_cast<UI::BattleScreens*>(Flow::IBattleScreens::Instance()) : nullptr;
    if (!screens) {
        state.SkipWithError("the game canvas did not load");
        return;
    }
    canvas->DontDestroyOnLoad();
    Engine::SceneManager::LoadScene("Scenes/Main");
    Flow::LevelController* controller = Flow::LevelController::Current();
    Gameplay::Cannon* cannon = Gameplay::Cannon::Current();
    Engine::GameObject* pivot =
        controller->startLevelPivot.Get() ? &controller->startLevelPivot->GetGameObject() : nullptr;
    const int columns = cubeCount >= 1000 ? 20 : 12;
    Engine::GameObject* root =
        Engine::Instantiate(GridLevel(cubeCount, columns), pivot ? &pivot->GetTransform() : nullptr);
    root->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    Levels::Level* level = root->GetComponent<Levels::Level>();
    app->Frame();
    for (Gameplay::Cube* cube : level->GetCubes())
        cube->SetDifficulty(1.0e9f); // nothing dies: the block keeps its size
    screens->ShowGameplayScreen([] {}, true);
    EventBus::LevelLaunched.Raise();
    EventBus::LevelStarted.Raise();
    level->SlowDown(0.0f);
    while (static_cast<int>(cannon->Queue().size()) < ballCount)
        cannon->AddBall();
    Engine::RandomGenerator random(3);
    auto refire = [&] {
        while (!cannon->Queue().empty()) {
            const float yaw = static_cast<float>(random.NextDouble() * 120.0 - 60.0);
            cannon->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
            cannon->Fire(false, nullptr);
        }
    };
    for (int i = 0; i < 120; ++i) {
        refire();
        app->Frame();
    }
    app->SetProfiling(true);
    Split split;
    double flying = 0.0;
    for (auto _ : state) {
        refire();
        app->Frame();
        const Engine::FrameProfile& p = app->LastFrameProfile();
        const double ui = p.System("UI"), render = p.System("Render");
        const double frame = p.total - p.present;
        split.total.push_back(frame);
        split.ui.push_back(ui);
        split.render.push_back(render);
        split.simulation.push_back(frame - ui - render);
        state.SetIterationTime(frame);
        int n = 0;
        for (Balls::Ball* b : ObjectPool<Balls::Ball>::GetList())
            n += b->IsFlying() ? 1 : 0;
        flying += n;
    }
    Report(state, split);
    state.counters["cubes"] = static_cast<double>(ObjectPool<Gameplay::Cube>::GetList().size());
    state.counters["balls_flying"] =
        split.total.empty() ? 0.0 : flying / static_cast<double>(split.total.size());
    app->Shutdown();
    app.reset();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    fs::remove_all(data);
}

} // namespace

BENCHMARK(BM_BattleFrameWithHud)
    ->ArgNames({"cubes", "balls"})
    ->Args({300, 50})
    ->Args({1000, 100})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
