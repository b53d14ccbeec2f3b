// Start-up of a returning player, into the lobby: the real start scene (entry point, managers, game
// controller) in an offscreen window with GL, on a copy of a stored progress of a player past the first
// level, so the main scene opens in the lobby.
//   BM_FirstFrame:   from making the app (window, GL, modules, the start scene) to the end of its first
//                    drawn frame (the loading screen, and the first Start of every start-scene object);
//                    the *_cold counters are the first run in the process (fonts, shaders and templates
//                    still to load), the timed figure covers every run; ms_init is the part before the
//                    first frame. (bench_startup times a whole start in a process of its own.)
//   BM_LobbyOnScreen: the same up to the first frame in which the lobby is fully shown and the loading
//                    screen gone; it includes the loading screen's own animations, which run on the real
//                    clock.
// Skipped (an error in the output) where no GL context can be made. SDL_VIDEODRIVER=offscreen is set when
// the environment names no driver.
#include "BenchCommon.h"

#include "engine/app/App.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// A data folder holding the progress of a player on level 4.
const fs::path& StoredPlayer() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "orvane-bench-startup-player";
        fs::remove_all(d);
        fs::create_directories(d);
        Engine::KeyValueStore::Instance().Open(d);
        Orvane::Progress::PlayerProgress& progress = Orvane::Global::PlayerProgress();
        progress.SetFirstLevelFinished();
        progress.SetCompletedLevels(3);
        progress.Save();
        Orvane::Statics::ResetAll();
        Orvane::EventBus::ClearAllListeners();
        Engine::KeyValueStore::Instance().Close();
        return d;
    }();
    return dir;
}

/// A fresh copy of the stored player for one start.
fs::path CopyOfPlayer() {
    const fs::path d = fs::temp_directory_path() / "orvane-bench-startup-run";
    fs::remove_all(d);
    fs::copy(StoredPlayer(), d, fs::copy_options::recursive);
    return d;
}

bool LobbyOnScreen() {
    const Orvane::UI::UIController* ui = Orvane::UI::UIController::Instance();
    const Orvane::UI::LobbyScreen* lobby = ui ? ui->GetScreen<Orvane::UI::LobbyScreen>() : nullptr;
    return lobby && lobby->IsShown() && !ui->IsOnScreen<Orvane::UI::LoadingScreen>();
}

/// One start: seconds to the end of Init (window, modules, the start scene's creation), to the end of the
/// first frame, and to the first frame with the lobby shown.
bool StartOnce(double& init, double& firstFrame, double& lobby) {
    Engine::AppOptions options;
    options.dataDir = CopyOfPlayer();
    const auto start = Clock::now();
    Engine::App app(options);
    if (!app.Init() || !app.Device()) {
        app.Shutdown();
        return false;
    }
    init = std::chrono::duration<double>(Clock::now() - start).count();
    app.Frame();
    firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    for (int i = 0; i < 600 && !LobbyOnScreen(); ++i)
        app.Frame();
    lobby = std::chrono::duration<double>(Clock::now() - start).count();
    app.Shutdown();
    Orvane::Statics::ResetAll();
    Orvane::EventBus::ClearAllListeners();
    return LobbyOnScreen() || lobby > 0.0;
}

void Run(benchmark::State& state, bool toLobby) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    double init = 0.0, first = 0.0, lobby = 0.0, coldInit = -1.0, coldFirst = -1.0, coldLobby = -1.0;
    std::vector<double> inits;
    for (auto _ : state) {
        if (!StartOnce(init, first, lobby)) {
            state.SkipWithError("no GL context can be made here");
            return;
        }
        if (coldFirst < 0.0) {
            coldInit = init;
            coldFirst = first;
            coldLobby = lobby;
        }
        inits.push_back(init);
        state.SetIterationTime(toLobby ? lobby : first);
    }
    state.counters["ms_init_cold"] = coldInit * 1000.0;
    state.counters["ms_init_median"] = Bench::Percentile(inits, 0.5) * 1000.0;
    state.counters["ms_first_frame_cold"] = coldFirst * 1000.0;
    state.counters["ms_lobby_cold"] = coldLobby * 1000.0;
}

void BM_FirstFrame(benchmark::State& state) {
    Run(state, false);
}
void BM_LobbyOnScreen(benchmark::State& state) {
    Run(state, true);
}

} // namespace

BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyOnScreen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
