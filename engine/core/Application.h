#pragma once
// Facts about the running application: frame-rate target, touch mode, version, modes and the folder
// of designer data. The device's language is the localization module's (Localization::SystemLanguageName)
// and the saved-data folder the storage module's (KeyValueStore::DataFolder). Plain settings that other
// modules read; setting one here does not by itself change the window or the input (the frame loop and the
// input module read them).
#include <filesystem>
#include <string>

namespace Engine {

class Application {
public:
    /// Frames per second the loop aims for; -1 = as fast as vsync or the CPU allows.
    static int TargetFrameRate();
    /// Sets the frame-rate target; 0 or below means unlimited (-1).
    static void SetTargetFrameRate(int framesPerSecond);
    /// True when more than one touch is tracked at once.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    /// The application's version string ("0.1.0").
    static const char* Version();

    /// True when running without window and sound (tests, bots, benchmarks).
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    /// True in debug mode (debug console and menu).
    static bool IsDebug();
    static void SetDebug(bool debug);

    /// The designer data folder: as set, else $ORVANE_ASSETS_DIR, else <executable dir>/assets when
    /// it exists, else the source tree's assets folder the build was made from. No file-system call
    /// after the first (the last two are found once per run).
    static std::filesystem::path AssetsDir();
    /// Fixes the designer data folder; an empty path goes back to the default search.
    static void SetAssetsDir(const std::filesystem::path& dir);
    /// The folder holding the running executable (empty if it cannot be found).
    static std::filesystem::path ExecutableDir();
};

} // namespace Engine
