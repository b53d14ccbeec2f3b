#include "engine/core/Application.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {

struct State {
    int targetFrameRate = -1;
    bool multiTouch = true;
    bool headless = false;
    bool debug = false;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::MultiTouchEnabled() { return S().multiTouch; }
void Application::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

std::string Application::SystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s.rfind("ru", 0) == 0) return "Russian";
        return "English";
    }
    return "English";
}

std::string Application::Version() { return ORVANE_VERSION; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
bool Application::IsDebug() { return S().debug; }
void Application::SetDebug(bool debug) { S().debug = debug; }

std::filesystem::path Application::AssetsDir() {
    State& s = S();
    if (!s.assetsDir.empty()) return s.assetsDir;
    if (const char* env = std::getenv("ORVANE_ASSETS_DIR"); env && *env) return s.assetsDir = env;
    std::error_code ec;
    auto besideExe = ExecutableDir() / "assets";
    if (std::filesystem::is_directory(besideExe, ec)) return s.assetsDir = besideExe;
    return s.assetsDir = ORVANE_DEFAULT_ASSETS_DIR;
}

void Application::SetAssetsDir(std::filesystem::path dir) { S().assetsDir = std::move(dir); }
std::filesystem::path Application::DataDir() { return S().dataDir; }
void Application::SetDataDir(std::filesystem::path dir) { S().dataDir = std::move(dir); }

} // namespace Engine
