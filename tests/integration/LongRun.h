#pragma once
// One shared whole-game run, and the expectations each system has of it.
//
// Whole-game runs are slow in the debug and sanitizer builds, so the game is played once per test
// program and every system checks what it needs against that same run, instead of starting a run of
// its own. The run (LongRunTest.cpp): a fresh data folder; the executable, headless, with the bot
// playing through the lobby (spending between levels) for at most LongRun::FrameCap frames (one game
// hour), stopping in the lobby as soon as LongRun::CompletedLevels levels are completed, once what that
// lobby queued has been shown; then a restart of a few frames that opens in the lobby again. To lengthen
// the run, change those two numbers there.
//
// A system adds its expectations in a file of its own in this folder:
//     ORVANE_LONG_RUN_CHECK(DailyQuests, "daily quests are claimed") {
//         EXPECT_GT(run.progress["dailyQuestsData"]["claimed"].size(), 0u);
//     }
// Each check runs once the run is over, under its name (a failure says which system's it is).
#include "engine/scene/Reflect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace OrvaneTest {

struct LongRun {
    /// Completed levels at which the bot stops the game in the lobby.
    static const int CompletedLevels;
    /// The longest the run may take, in frames of 1/60 s.
    static const int FrameCap;

    std::filesystem::path dataDir;
    /// The output of the long run and of the restart.
    std::string log, restartLog;
    /// The stored progress after the long run and after the restart.
    Engine::Json progress, afterRestart;
};

struct LongRunCheck {
    const char* name;
    void (*check)(const LongRun& run);
};

/// Every registered check, in registration order.
inline std::vector<LongRunCheck>& LongRunChecks() {
    static std::vector<LongRunCheck> checks;
    return checks;
}

struct LongRunCheckRegistrar {
    LongRunCheckRegistrar(const char* name, void (*check)(const LongRun&)) {
        LongRunChecks().push_back({name, check});
    }
};

/// Campaign attempts the log reports as ended (won or lost); picture levels are left out.
inline int PlayedLevels(const std::string& log);

/// Times `what` occurs in `text`.
inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

inline int PlayedLevels(const std::string& log) {
    // A picture level is no campaign attempt: it has no start button and no balance line.
    return CountOf(log, " won in this run)") + CountOf(log, " lost (") -
           CountOf(log, "autoplay: picture level");
}

} // namespace OrvaneTest

#define ORVANE_LONG_RUN_CHECK(Id, Name)                                                                      \
    static void LongRunCheck_##Id(const ::OrvaneTest::LongRun& run);                                         \
    static const ::OrvaneTest::LongRunCheckRegistrar longRunCheckRegistrar_##Id(Name, &LongRunCheck_##Id);   \
    static void LongRunCheck_##Id([[maybe_unused]] const ::OrvaneTest::LongRun& run)
