// The whole game from its start scene, each run in a process of its own (a fork of this pristine one,
// so nothing is warm that a real start would not find warm):
// - BM_Startup: wall time from making the app to the first frame of a running level (the level
//   launched behind the gameplay screen), headless and offscreen with rendering, cold (a fresh data
//   folder: no saved progress, no cached sounds) and warm (the folder a previous start left).
// - BM_WholeGame: a headless run of 20 game minutes (72,000 frames) with the autoplay bot, and how many
//   seconds of game time pass per second of wall time.
#include "bench/BenchCommon.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "game/debug/AutoplayBot.h"
#include "game/gameplay/LevelController.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

/// What a child reports: seconds (negative on failure) and frames run.
struct Outcome {
    double seconds = -1.0;
    double frames = 0.0;
};

/// Runs `body` in a forked child and returns what it wrote back.
template <class F> Outcome InChild(F&& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Outcome value = body();
        [[maybe_unused]] const auto written = write(fds[1], &value, sizeof value);
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    Outcome value;
    if (read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) value = {};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return value;
}

Engine::AppOptions GameOptions(const fs::path& data, bool render) {
    Engine::AppOptions options;
    options.headless = !render;
    options.dataDir = data;
    // An offscreen run renders every frame on the virtual clock, as `--screenshot` runs do.
    if (render) options.screenshot = data / "unused.png";
    return options;
}

/// Seconds from nothing to the first frame of a running level; negative if none ran in 20 game seconds.
Outcome StartToRunningLevel(const fs::path& data, bool render) {
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
    const auto start = Clock::now();
    Engine::App app(GameOptions(data, render));
    if (!app.Init()) return {};
    for (int frame = 0; frame < 1200; ++frame) {
        if (!app.Frame()) return {};
        const Orvane::Flow::LevelController* level = Orvane::Flow::LevelController::Current();
        if (level && level->IsLaunched())
            return {std::chrono::duration<double>(Clock::now() - start).count(), frame + 1.0};
    }
    return {};
}

fs::path FreshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("orvane-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

void BM_Startup(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    const bool warm = state.range(1) != 0;
    const fs::path data = FreshFolder("startup");
    if (warm && InChild([&] { return StartToRunningLevel(data, render); }).seconds < 0.0) {
        state.SkipWithError("the warming start did not reach a running level");
        return;
    }
    std::vector<double> seconds;
    double frames = 0.0;
    for (auto _ : state) {
        if (!warm) fs::remove_all(data);
        const Outcome outcome = InChild([&] { return StartToRunningLevel(data, render); });
        const double s = outcome.seconds;
        frames = outcome.frames;
        if (s < 0.0) {
            state.SkipWithError("no running level");
            break;
        }
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    state.counters["p50_ms"] = Bench::Percentile(seconds, 0.50) * 1e3;
    state.counters["max_ms"] = Bench::Percentile(seconds, 1.0) * 1e3;
    state.counters["frames"] = frames;
    fs::remove_all(data);
}

void BM_WholeGame(benchmark::State& state) {
    constexpr int Frames = 72000; // 20 minutes at 60 frames per second
    const fs::path data = FreshFolder("wholegame");
    std::vector<double> rates;
    for (auto _ : state) {
        fs::remove_all(data);
        const double wall = InChild([&]() -> Outcome {
                                Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
                                Orvane::Debug::AutoplayBot::SetEnabled(true);
                                Engine::AppOptions options = GameOptions(data, false);
                                options.frames = Frames;
                                options.seed = 7;
                                const auto start = Clock::now();
                                Engine::App app(options);
                                if (app.Run() != 0) return {};
                                return {std::chrono::duration<double>(Clock::now() - start).count(), Frames};
                            }).seconds;
        if (wall <= 0.0) {
            state.SkipWithError("the run failed");
            break;
        }
        state.SetIterationTime(wall);
        rates.push_back(Frames / 60.0 / wall);
    }
    state.counters["game_minutes"] = Frames / 3600.0;
    state.counters["x_realtime"] = Bench::Percentile(rates, 0.5);
    fs::remove_all(data);
}

} // namespace

BENCHMARK(BM_Startup)
    ->ArgNames({"render", "warm"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
