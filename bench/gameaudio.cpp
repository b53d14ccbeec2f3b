// Cost of the game's sound calls on the headless app: a ball hit played through its SoundID (a new
// sound object with its source and a real-time lifetime, cleaned up a few frames later), and a play
// refused by the sound's limits, which is what most hits cost in a busy rally.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventBus.h"
#include "game/core/Statics.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// A headless app with the audio manager over a bank of one unlimited and one limited hit.
class Game {
public:
    Game() {
        Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
        folder = std::filesystem::temp_directory_path() /
                 ("orvane-bench-audio-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder / "assets/DataBanks");
        std::filesystem::create_directories(folder / "assets/Parameters");
        std::ofstream(folder / "assets/DataBanks/SoundBank.json") << R"({"items": [
            {"id": 1, "name": "Hit", "soundList": ["Sounds/BallHit", "Sounds/BallHit2", "Sounds/BallHit3"],
             "randomPitch": 0.12},
            {"id": 2, "name": "LimitedHit", "soundList": ["Sounds/BallHit"], "randomPitch": 0.12,
             "maxInstances": 6, "minInterval": 0.025}]})";
        std::ofstream(folder / "assets/Parameters/BallsParameters.json") << R"({"inventorySizes": [[3, 2]]})";
        std::ofstream(folder / "assets/Parameters/GeneralParameters.json") << "{}";
        std::ofstream(folder / "assets/Parameters/CreativesParameters.json") << "{}";
        Engine::AppOptions options;
        options.headless = true;
        options.startScene = "";
        options.dataDir = folder / "data";
        app = std::make_unique<Engine::App>(options);
        app->Init();
        Engine::Resources::SetRoot(folder / "assets");
        manager = Engine::GameObject::Create("AudioManager")->AddComponent<Orvane::Audio::AudioManager>();
        app->Frame();
    }
    ~Game() {
        Orvane::Statics::ResetAll();
        Orvane::EventBus::ClearAllListeners();
        app->Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Engine::App& App() { return *app; }

private:
    std::filesystem::path folder;
    std::unique_ptr<Engine::App> app;
    Orvane::Audio::AudioManager* manager = nullptr;
};

// 20 hits in a frame, then the frame that runs and cleans up after them.
void BM_PlayHitsAndRunTheFrame(benchmark::State& state) {
    Game game;
    const Orvane::Audio::SoundID hit(1);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(hit.Play());
        game.App().Frame();
    }
    state.counters["hits_per_s"] =
        benchmark::Counter(20.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayHitsAndRunTheFrame)->Unit(benchmark::kMicrosecond);

// A hit over its limits: the check and nothing else.
void BM_RefusedHit(benchmark::State& state) {
    Game game;
    const Orvane::Audio::SoundID hit(2);
    for (int i = 0; i < 6; ++i)
        hit.Play();
    for (auto _ : state)
        benchmark::DoNotOptimize(hit.Play());
}
BENCHMARK(BM_RefusedHit)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
