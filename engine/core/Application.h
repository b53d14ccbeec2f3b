#pragma once
// Facts about the running application.
#include <filesystem>
#include <string>

namespace Engine {

class Application {
public:
    /// Frames per second the window loop aims at (-1: as fast as vsync allows).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    /// The system language by name ("English", "Russian").
    static std::string SystemLanguage();
    /// The version from the build ("0.1.0").
    static std::string Version();
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    static bool IsDebug();
    static void SetDebug(bool debug);
    /// The designer data folder: $ORVANE_ASSETS_DIR, else <exe dir>/assets, else the source tree's.
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
};

} // namespace Engine
