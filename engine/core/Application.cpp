/*
 * Holds settings shared by the whole process. The plain flags are atomics, so any thread may read
 * them without a lock, while the folder paths are guarded by a mutex.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace Engine {
namespace {

std::atomic<int> targetFrameRate{-1};
std::atomic<bool> multiTouch{true};
std::atomic<bool> headless{false};
std::atomic<bool> debugMode{false};

std::mutex pathsMutex;
std::optional<std::filesystem::path> assetsDir;
std::optional<std::filesystem::path> installedAssetsDir;

} // namespace

int Application::TargetFrameRate() {
    return targetFrameRate.load();
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative rates are both stored as -1, which means no cap; the frame loop waits only
    // for values above 0.
    targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Application::MultiTouchEnabled() {
    return multiTouch.load();
}

void Application::SetMultiTouchEnabled(bool enabled) {
    multiTouch = enabled;
}

const char* Application::Version() {
    return ORVANE_VERSION;
}

bool Application::IsHeadless() {
    return headless.load();
}

void Application::SetHeadless(bool value) {
    headless = value;
}

bool Application::IsDebug() {
    return debugMode.load();
}

void Application::SetDebug(bool value) {
    debugMode = value;
}

// Follows Linux's /proc link to the running program. On failure the path is empty, which callers
// must test for.
std::filesystem::path Application::ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// The folder from SetAssetsDir wins, then the environment variable, then the cached default.
std::filesystem::path Application::AssetsDir() {
    std::lock_guard lock(pathsMutex);
    if (assetsDir) return *assetsDir;
    if (const char* env = std::getenv("ORVANE_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
    // Asked every frame (materials follow the folder): the executable's link and the folder's existence
    // are looked up once; neither changes while the program runs.
    if (!installedAssetsDir) {
        // An empty folder is ruled out first, as it would turn the test into one for "assets" in
        // the working directory.
        const auto exeDir = ExecutableDir();
        std::error_code ec;
        installedAssetsDir = !exeDir.empty() && std::filesystem::is_directory(exeDir / "assets", ec)
                                 ? exeDir / "assets"
                                 : std::filesystem::path(ORVANE_DEFAULT_ASSETS_DIR);
    }
    return *installedAssetsDir;
}

// An empty path removes the override, so AssetsDir falls back to its other sources.
void Application::SetAssetsDir(const std::filesystem::path& dir) {
    std::lock_guard lock(pathsMutex);
    if (dir.empty())
        assetsDir.reset();
    else
        assetsDir = dir;
}

} // namespace Engine
