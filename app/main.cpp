// The game's executable: command line, then the engine's app loop in a window or headless.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOverlay.h"
#include "game/debug/AutoplayBot.h"
#include "game/debug/DebugMenuController.h"
#include "game/debug/StateHash.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace {

// Turns the command line into engine options and hands control to the app loop, whose result
// becomes the exit code. The options are filled in before the App is constructed from them, while
// the bot's stop callbacks are registered afterwards because they refer to the app. The window
// size arrives as plain text, so the two helpers here split and check it. A parse error or a bad
// size ends the program before any App exists.
bool ParseNumber(std::string_view text, int& out) {
    // Five characters can hold at most 99999, so the conversion cannot overflow an int.
    if (text.empty() || text.size() > 5) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character that is not part of the number, so "960px" converts
    // to 960 and is refused only because the end was not reached.
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. The outputs may already be overwritten when it returns false, as with
// "32x960".
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(std::string_view(text).substr(0, x), w)) return false;
    if (!ParseNumber(std::string_view(text).substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Orvane: a cannon, bouncing balls and an advancing block of cubes"};
    Engine::AppOptions options;
    std::string dataDir, screenshot, size;
    int64_t frames = -1;
    uint32_t seed = 0;
    cli.add_flag("--headless", options.headless, "run without a window or sound on a virtual clock");
    cli.add_option("--frames", frames, "stop after N frames")
        ->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
    cli.add_option("--data-dir", dataDir, "folder of the saved progress");
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the global random generator");
    cli.add_option("--screenshot", screenshot, "render offscreen and write a PNG after the last frame");
    cli.add_option("--size", size, "window size in pixels, WxH (default 540x960)");
    cli.add_flag("--debug", options.debug, "debug mode: console, debug menu, instant rewarded videos");
    bool debugMenu = false;
    cli.add_flag("--debug-menu", debugMenu,
                 "debug mode with the debug menu open at start (also in screenshots)");
    bool autoplay = false;
    cli.add_flag("--autoplay", autoplay, "a bot plays level after level through the pointer");
    int64_t autoplayLevels = -1;
    cli.add_option("--autoplay-levels", autoplayLevels,
                   "with --autoplay: stop in the lobby once N levels have been played")
        ->check(CLI::Range(int64_t{1}, int64_t{1} << 40));
    int64_t autoplayCompleted = -1;
    cli.add_option("--autoplay-completed", autoplayCompleted,
                   "with --autoplay: stop in the lobby once N levels are completed in the progress")
        ->check(CLI::Range(int64_t{1}, int64_t{1} << 40));
    std::string stateHashFile;
    cli.add_option("--state-hash", stateHashFile,
                   "after the last frame, write the hash of the final state and the state itself to FILE");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help by throwing, so this path prints the help and returns 0, or
        // prints the error and returns a nonzero code.
        return cli.exit(e);
    }
    if (!size.empty() && !ParseSize(size, options.width, options.height)) {
        std::fprintf(stderr, "--size: expected WxH with each side from 64 to 8192, got \"%s\"\n",
                     size.c_str());
        return 2;
    }
    options.frames = frames;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!screenshot.empty()) options.screenshot = screenshot;
    // The option count is tested, not the value, so that an explicit --seed 0 still differs from
    // no seed at all.
    if (seedOpt->count() > 0) options.seed = seed;
    Orvane::Debug::AutoplayBot::SetEnabled(autoplay);
    if (debugMenu) {
        options.debug = true;
        Orvane::Debug::DebugMenuController::SetOpenAtStart(true);
        Engine::DebugOverlay::SetShownInScreenshots(true);
    }
    if (!stateHashFile.empty()) {
        options.afterLastFrame = [stateHashFile] {
            const std::string state = Orvane::Debug::StateText();
            // Padded to 16 hex digits so the first line has a fixed width: 255 becomes
            // 00000000000000ff.
            const std::string hash = fmt::format("{:016x}", Orvane::Debug::HashText(state));
            std::ofstream out(stateHashFile, std::ios::binary | std::ios::trunc);
            out << hash << '\n' << state;
            if (!out)
                Engine::Log::Error("{}: cannot write the state hash", stateHashFile);
            else
                Engine::Log::Info("state hash {}", hash);
        };
    }

    Engine::App app(options);
    // The default of -1 survives only when the option is absent, since the range check refuses
    // values below 1.
    if (autoplayLevels > 0)
        Orvane::Debug::AutoplayBot::SetLevelsToPlay(autoplayLevels, [&app] { app.RequestQuit(); });
    if (autoplayCompleted > 0)
        Orvane::Debug::AutoplayBot::SetCompletedLevelsToReach(autoplayCompleted, [&app] { app.RequestQuit(); });
    return app.Run();
}
