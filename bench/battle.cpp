// The battle's cost on the headless app loop, in the shipped main scene:
// - BM_BattleFrame: CPU time of one frame (thread CPU time, p50 and p95 over the frames measured)
//   with a block of 300 cubes and 50 balls in flight (every returned ball is fired again at once);
//   argument 1 makes the balls explosive, so every cube hit also splashes its neighbours.
// - BM_WholeLevel: the first campaign level played to its win by a bot through the pointer (press,
//   drag out of the dead zone, turn towards a cube, release; the first perk offered is taken), and how
//   many seconds of game time pass per second of wall time.
#include "bench/BenchCommon.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/balls/BallsManager.h"
#include "game/core/Constants.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/core/Statics.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/BattleSeams.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/perks/PerkParameters.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/talents/TalentsManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Orvane;

// Runs the real game in a headless app, either under a fixed heavy load or through a complete
// level. The frame benchmark places its own block and fires the cannon directly, charging only the
// app's frame to the timer. The level benchmark goes through the level controller, injects pointer
// events for each shot and answers perk offers through a scripted screens object. Much of the
// game's state is global, so the fixture resets statics and listeners when it is built and again
// when it is destroyed, and the scripted screens are created after it.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Only the difference of two readings is useful: 2.500 s before and 2.504 s after mean 4 ms of
    // this thread's own work, without the time it spent waiting.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The perks screen as a bot sees it: the offer is drawn and the first perk taken a few frames later.
class BotScreens : public Flow::IBattleScreens {
public:
    BotScreens() { SetInstance(this); }
    ~BotScreens() override { ClearInstance(this); }
    void HideGameplayScreen(std::function<void()> onHidden) override {
        // There is no closing animation to wait for, so the continuation runs inside the call.
        if (onHidden) onHidden();
    }
    Gameplay::IHealthBar* GetLevelProgressBar(UI::ScreenBase*) override { return nullptr; }
    void ShowPerksScreen(std::vector<const Perks::PerkConfig*> starters,
                         std::function<void()> done) override {
        // The offer is drawn now, but the callback is only stored; the level waits until Choose
        // runs it.
        offer = Global::PerksManager().GeneratePerks(starters);
        finish = std::move(done);
        shown = true;
    }
    bool IsPerksScreenShown() const override { return shown; }
    void HidePerksScreen() override { shown = false; }
    void ShowLevelCompletedScreen(const Flow::LevelResult&) override { resultShown = true; }
    Engine::Transform* HudContainer() override { return nullptr; }
    void Choose() {
        // An empty offer applies nothing but still finishes below, so the level can go on.
        if (!offer.empty()) Global::PerksManager().ApplyPerk(*offer.front());
        // Cleared before the callback, so that a callback which opens another offer leaves it
        // marked as shown.
        shown = false;
        // Moved to a local first: a new offer opened by the callback can then store its own
        // continuation without replacing the function that is running.
        if (auto f = std::move(finish)) f();
    }
    std::vector<const Perks::PerkConfig*> offer;
    std::function<void()> finish;
    bool shown = false;
    bool resultShown = false;
};

/// A headless app with the game's dispatcher, routines holder and managers, and the main scene.
struct Battle {
    Battle() {
        Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
        Engine::AppOptions options;
        options.headless = true;
        options.startScene = "";
        options.openStore = false;
        app = std::make_unique<Engine::App>(options);
        app->Init();
        // Clears what an earlier battle left behind, before the objects and managers below are set
        // up.
        Statics::ResetAll();
        EventBus::ClearAllListeners();
        Engine::GameObject::Create("UpdateSystem")->AddComponent<UpdateSystem>();
        Engine::GameObject::Create("CoroutinesHolder")->AddComponent<CoroutinesHolder>();
        Global::BallsManager().Initialize();
        Global::TalentsManager().Initialize();
        Global::PerksManager().Initialize();
        // Loaded after the dispatcher, the routines holder and the managers, so they are ready
        // when the scene's objects come up.
        Engine::SceneManager::LoadScene("Scenes/Main");
        // Both pointers are available only after the scene has loaded. They are borrowed and must
        // not be used after the app shuts down.
        controller = Flow::LevelController::Current();
        cannon = Gameplay::Cannon::Current();
    }
    ~Battle() {
        // Shut down while the app still exists, with statics and listeners cleared last; the app
        // object itself is freed after this body.
        app->Shutdown();
        Statics::ResetAll();
        EventBus::ClearAllListeners();
    }
    std::unique_ptr<Engine::App> app;
    Flow::LevelController* controller = nullptr;
    Gameplay::Cannon* cannon = nullptr;
};

/// A level template of `columns` x `rows` shipped cubes, one unit apart, the near row at local z 0.
std::shared_ptr<Engine::Template> GridLevel(int columns, int rows) {
    Engine::Json children = Engine::Json::array();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Engine::Json cube = Engine::Json::object();
            cube["template"] = "Templates/Cube";
            cube["name"] = fmt::format("Cube_{}_{}", r, c);
            // Centres the row on x = 0: 12 columns run from -5.5 to 5.5.
            cube["position"] = {static_cast<float>(c) - 0.5f * static_cast<float>(columns - 1), 0.5f,
                                static_cast<float>(r)};
            children.push_back(cube);
        }
    Engine::Json level = Engine::Json::object();
    level["name"] = "BenchLevel";
    // The root needs this component, since the benchmark looks it up to reach the cubes.
    level["components"] = Engine::Json::array({Engine::Json::object({{"type", "Level"}})});
    level["children"] = children;
    return Engine::Template::FromJson(level, "<bench level>");
}

void BM_BattleFrame(benchmark::State& state) {
    const bool explosive = state.range(0) != 0;
    Battle battle;
    BotScreens screens;
    Engine::GameObject* pivot = battle.controller->startLevelPivot.Get()
                                    ? &battle.controller->startLevelPivot->GetGameObject()
                                    : nullptr;
    // 12 columns by 25 rows make the 300 cubes. Without a pivot in the scene the level is created
    // with no parent.
    Engine::GameObject* root =
        Engine::Instantiate(GridLevel(12, 25), pivot ? &pivot->GetTransform() : nullptr);
    root->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    Levels::Level* level = root->GetComponent<Levels::Level>();
    battle.app->Frame();
    for (Gameplay::Cube* cube : level->GetCubes())
        cube->SetDifficulty(1.0e9f); // nothing dies: the block stays 300 cubes
    EventBus::LevelLaunched.Raise();
    EventBus::LevelStarted.Raise();
    level->SlowDown(0.0f); // advances (and reports its nearest corner) every frame, standing still
    while (battle.cannon->Queue().size() < 50)
        battle.cannon->AddBall();
    if (explosive) {
        // The perk's effect is applied directly, so this run needs no offer and no choice.
        Perks::ExplosiveBallsPerkParameters blast;
        blast.range = 2.2f;
        blast.Apply();
    }
    Engine::RandomGenerator random(3);
    // Empties the queue and relies on Fire taking a ball off it each time. Yaw spreads over -60 to
    // 60 degrees, so a draw of 0.25 gives -30, and the fixed seed repeats the sequence on each
    // run.
    auto refire = [&] {
        while (!battle.cannon->Queue().empty()) {
            const float yaw = static_cast<float>(random.NextDouble() * 120.0 - 60.0);
            battle.cannon->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
            battle.cannon->Fire(false, nullptr);
        }
    };
    // Unmeasured warm-up of 120 frames, so that balls are already spread over the field when
    // timing starts.
    for (int i = 0; i < 120; ++i) {
        refire();
        battle.app->Frame();
    }
    std::vector<double> frames;
    double flyingSum = 0.0;
    int hits = 0;
    // Subscribed after the warm-up, so that only hits in measured frames count.
    EventBus::CubeDamageReceived.Subscribe([&hits](float) { ++hits; });
    for (auto _ : state) {
        refire();
        // Refiring is done before the clock is read and counting the balls comes after, so neither
        // is charged to the frame.
        const double start = ThreadCpuSeconds();
        battle.app->Frame();
        const double cpu = ThreadCpuSeconds() - start;
        state.SetIterationTime(cpu);
        frames.push_back(cpu);
        int flying = 0;
        for (Balls::Ball* b : ObjectPool<Balls::Ball>::GetList())
            flying += b->IsFlying() ? 1 : 0;
        flyingSum += flying;
    }
    state.counters["p50_ms"] = Bench::Percentile(frames, 0.50) * 1e3;
    state.counters["p95_ms"] = Bench::Percentile(frames, 0.95) * 1e3;
    state.counters["cubes"] = static_cast<double>(ObjectPool<Gameplay::Cube>::GetList().size());
    state.counters["balls_flying"] = frames.empty() ? 0.0 : flyingSum / static_cast<double>(frames.size());
    state.counters["hits_per_frame"] = frames.empty() ? 0.0 : hits / static_cast<double>(frames.size());
}

/// One shot through the pointer at `target`.
int Shoot(Battle& battle, const glm::vec3& target) {
    Gameplay::Cannon& cannon = *battle.cannon;
    const glm::vec3 from = cannon.GetTransform().Position();
    // Aims one degree inside the cannon's limit, so a target far to the side is shot at from just
    // short of the stop.
    const float limit = cannon.maxAngle - 1.0f;
    // Yaw is measured from the z axis, hence x comes first: a target 3 to the right and 3 ahead
    // gives 45 degrees.
    const float desired =
        std::clamp(glm::degrees(std::atan2(target.x - from.x, target.z - from.z)), -limit, limit);
    const float turn = cannon.DragPixelsForTurn(desired - cannon.Yaw());
    // The first move passes the dead zone by 2 pixels, to the left when the yaw is positive and
    // otherwise to the right.
    const float out =
        (cannon.deadZone * Constants::ScreenWidthAspect() + 2.0f) * (cannon.Yaw() > 0.0f ? -1.0f : 1.0f);
    const float x = static_cast<float>(Engine::Input::ScreenWidth()) * 0.5f, y = 300.0f;
    Engine::Input::InjectDown({x, y});
    // A frame follows each injected event, so that press, moves and release are handled one by
    // one.
    battle.app->Frame();
    Engine::Input::InjectMove({x + out, y});
    battle.app->Frame();
    // The offset is taken from the press point, not added to the first move.
    Engine::Input::InjectMove({x + turn, y});
    battle.app->Frame();
    Engine::Input::InjectUp({x + turn, y});
    battle.app->Frame();
    // The number of frames run above; the caller adds it to its game time, so the two must change
    // together.
    return 4;
}

void BM_WholeLevel(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    int won = 0, shots = 0;
    for (auto _ : state) {
        // Building the app and loading the scene are kept out of the measured time.
        state.PauseTiming();
        auto battle = std::make_unique<Battle>();
        BotScreens screens;
        Flow::LevelController* controller = battle->controller;
        // The bot's press is what sets the level running, through this listener.
        Gameplay::CannonInput::InputPress.Subscribe([controller] { controller->RunLevel(); });
        // The seed follows the wins so far, giving 1, 2 and 3 when each level is won; a loss
        // repeats the same seed.
        Engine::Random::InitState(static_cast<uint32_t>(won + 1));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        controller->PrepareLevel();
        battle->app->Frame();
        controller->StartLevel();
        // Starts at 1 for the frame already run between preparing and starting the level.
        int frames = 1;
        for (int i = 0; i < 20; ++i, ++frames)
            battle->app->Frame();
        // Gives up after 36,000 frames, ten minutes at 60 frames a second, so a level that never
        // ends cannot hang the run.
        while (!screens.resultShown && frames < 60 * 600) {
            if (screens.shown) {
                for (int i = 0; i < 10; ++i, ++frames)
                    battle->app->Frame();
                screens.Choose();
                continue;
            }
            const auto& cubes = controller->RegisteredCubes();
            // With no ball to fire or no cube to aim at, time just moves on until that changes.
            if (battle->cannon->Queue().empty() || cubes.empty() || controller->IsCompleted()) {
                battle->app->Frame();
                ++frames;
                continue;
            }
            // A stride of 7 spreads the shots over the block: with 10 cubes standing, the first
            // shots pick 0, 7, 4 and 1.
            const Gameplay::Cube* target = cubes[static_cast<size_t>(shots * 7) % cubes.size()];
            frames += Shoot(*battle, target->GetTransform().Position());
            ++shots;
            for (int i = 0; i < 6; ++i, ++frames)
                battle->app->Frame();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames / 60.0;
        // A level cut off by the frame limit, or one whose cannon died, is not counted as won.
        won += controller->IsCompleted() && !battle->cannon->IsDead() ? 1 : 0;
        state.PauseTiming();
        // Destroyed with the timer paused, and while the screens object it may refer to is still
        // alive.
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_level"] = simulated / static_cast<double>(state.iterations());
    // For example, 120 seconds of game time played in 2 seconds give 60.
    state.counters["x_realtime"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["won"] = won;
    state.counters["shots"] = shots;
}

} // namespace

// Manual time makes the library use the CPU seconds set in the loop. The fixed 1500 iterations
// give the percentiles the same number of samples on each run.
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
