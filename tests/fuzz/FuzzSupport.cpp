#include "FuzzSupport.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

#include <spdlog/spdlog.h>

#include <filesystem>

namespace Fuzz {

void Quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error);
    if (auto logger = spdlog::get("orvane")) logger->set_level(spdlog::level::off);
    Engine::Resources::SetRoot(Engine::Application::AssetsDir());
}

namespace {
// Never destroyed: the fuzzer leaves through exit(), after the engine's own statics have gone, and an
// app shut down then would touch them.
Engine::App* theApp = nullptr;
} // namespace

void StartEngine() {
    Quiet();
    if (theApp) return;
    Engine::AppOptions options;
    options.headless = true;
    options.startScene = "";
    options.openStore = false;
    options.dataDir = std::filesystem::temp_directory_path() / "orvane-fuzz";
    theApp = new Engine::App(options);
    if (!theApp->Init()) std::abort();
}

void Frame() {
    if (theApp) theApp->Frame();
}

} // namespace Fuzz
