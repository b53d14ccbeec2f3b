// Cost of the game's screen manager, headless (no GL: the CPU side).
//   ShowConfirmPopup: making the confirm popup from its template and showing it (its first animation
//                     frame applied), then destroying it: what a tap that opens a popup costs.
//   ShowToast:        the same for a message toast.
//   LobbyCheck:       switching a popup on and off over a stack of 20 screens (each re-checks which
//                     screen is top-most).
//   CoinFlight:       the fly-to animation of 7 icons from its start to the last icon gone, frames
//                     included (per whole flight).
#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/UpdateSystem.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/UIController.h"

#include <filesystem>

using namespace Engine;
using namespace Orvane::UI;

namespace {

struct Game {
    std::unique_ptr<App> app;
    UIController* ui = nullptr;
};

Game& Get() {
    static Game g = [] {
        Log::SetMinimumLevel(Log::Level::Error);
        Game game;
        AppOptions o;
        o.headless = true;
        o.startScene = "";
        o.openStore = false;
        const std::filesystem::path data = std::filesystem::temp_directory_path() / "orvane-bench-gameui";
        std::filesystem::create_directories(data);
        o.dataDir = data;
        game.app = std::make_unique<App>(o);
        game.app->Init();
        KeyValueStore::Instance().Open(data);
        Localization::LoadFolder(Application::AssetsDir() / "Localization");
        GameObject::Create("UpdateSystem")->AddComponent<Orvane::UpdateSystem>();
        GameObject::Create("CoroutinesHolder")->AddComponent<Orvane::CoroutinesHolder>();
        GameObject* root = Instantiate(std::string_view("UI/Templates/GameCanvas"));
        game.ui = root->GetComponent<UIController>();
        game.app->Frame();
        return game;
    }();
    return g;
}

void ShowConfirmPopup(benchmark::State& state) {
    Game& g = Get();
    auto parameters = std::make_shared<ConfirmPopup::Parameters>();
    for (auto _ : state) {
        ConfirmPopup* popup = g.ui->ShowScreen<ConfirmPopup>(parameters);
        benchmark::DoNotOptimize(popup);
        DestroyImmediate(&popup->GetGameObject());
    }
}
BENCHMARK(ShowConfirmPopup)->Unit(benchmark::kMicrosecond);

void ShowToast(benchmark::State& state) {
    Game& g = Get();
    for (auto _ : state) {
        MessageScreen* toast = g.ui->ShowMessage("ads_video_not_ready");
        benchmark::DoNotOptimize(toast);
        DestroyImmediate(&toast->GetGameObject());
    }
}
BENCHMARK(ShowToast)->Unit(benchmark::kMicrosecond);

void LobbyCheck(benchmark::State& state) {
    Game& g = Get();
    std::vector<GameObject*> made;
    for (int i = 0; i < 20; ++i)
        made.push_back(&g.ui->ShowMessage("ok")->GetGameObject()); // toasts: cheap screens of their own
    for (GameObject* o : made)
        o->GetTransform().SetParent(&g.ui->ScreensContainer()->GetTransform(), false);
    ScreenBase* top = made.back()->GetComponent<ScreenBase>();
    for (auto _ : state) {
        g.ui->SetScreenEnabled(top, false);
        g.ui->SetScreenEnabled(top, true);
    }
    for (GameObject* o : made)
        DestroyImmediate(o);
}
BENCHMARK(LobbyCheck)->Unit(benchmark::kMicrosecond);

void CoinFlight(benchmark::State& state) {
    Game& g = Get();
    GameObject* counter =
        Instantiate(std::string_view("UI/Templates/CoinsCounter"), &g.ui->ScreensContainer()->GetTransform());
    g.app->Frame();
    int frames = 0, flights = 0;
    for (auto _ : state) {
        CurrencyAnimator::Instance()->Animate(Orvane::ECurrencyType::Soft, {270, 300}, false);
        ++flights;
        // 6 intervals, the burst and the flight: about 1.35 s of frames.
        for (int i = 0; i < 82; ++i, ++frames)
            g.app->Frame();
    }
    state.counters["frames_per_flight"] = flights ? static_cast<double>(frames) / flights : 0.0;
    DestroyImmediate(counter);
}
BENCHMARK(CoinFlight)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
