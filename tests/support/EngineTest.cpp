/*
 * Gives each test a headless engine with a data folder of its own. SetUp builds the app on a fresh
 * TempDir, Step drives it frame by frame, and TearDown shuts it down before dropping it. The time
 * scale and the resource root aren't part of the app object, so TearDown puts them back for the
 * next test.
 */
#include "support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/scene/World.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace Testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test programs running at once, the counter separates folders within
    // one process.
    path = std::filesystem::temp_directory_path() /
           ("orvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(rd() % 100000));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path full = path / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << text;
    return full;
}

void EngineTest::SetUp() {
    data = std::make_unique<TempDir>();
    options.headless = true;
    options.startScene = "";
    options.dataDir = data->Path();
    options.openStore = false;
    app = std::make_unique<Engine::App>(options);
    ASSERT_TRUE(app->Init());
}

void EngineTest::TearDown() {
    app->Shutdown();
    app.reset();
    Engine::Time::SetTimeScale(1.0f);
    Engine::Resources::SetRoot(Engine::Application::AssetsDir());
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) app->Frame();
}

void EngineTest::UseOwnAssets() {
    // Created once, so files from earlier WriteAsset calls stay.
    if (!assets) assets = std::make_unique<TempDir>();
    Engine::Resources::SetRoot(assets->Path());
}

void EngineTest::WriteAsset(const std::string& relative, const std::string& text) {
    UseOwnAssets();
    assets->Write(relative, text);
}

} // namespace Testing
