// The shared whole-game run (LongRun.h): a fresh data folder, the bot plays the levels through the
// lobby and stops in the last lobby, the game is started once more; then every system's checks.
#include "integration/LongRun.h"
#include "integration/GameRun.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace OrvaneTest {

const int LongRun::CompletedLevels = 12;
// One game hour: a player who spends between levels gets this far within it.
const int LongRun::FrameCap = 216000;

namespace {

/// The restart: start-up, the lobby and anything it would announce.
constexpr int RestartFrames = 400;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LongRun, EverySystemMeetsItsExpectationsOfOneSharedRun) {
    Testing::TempDir dir;
    LongRun run;
    run.dataDir = dir.Path();
    const std::string play = "--headless --autoplay --autoplay-completed " +
                             std::to_string(LongRun::CompletedLevels) + " --frames " +
                             std::to_string(LongRun::FrameCap) + " --seed 7";
    ASSERT_EQ(RunGame(dir.Path(), play, dir.Path() / "run.log"), 0) << ReadText(dir.Path() / "run.log");
    run.log = ReadText(dir.Path() / "run.log");
    run.progress = StoredProgress(dir.Path());
    ASSERT_TRUE(run.progress.is_object()) << "the run left no progress document\n" << run.log;

    ASSERT_EQ(RunGame(dir.Path(), "--headless --frames " + std::to_string(RestartFrames),
                      dir.Path() / "restart.log"),
              0);
    run.restartLog = ReadText(dir.Path() / "restart.log");
    run.afterRestart = StoredProgress(dir.Path());

    ASSERT_FALSE(LongRunChecks().empty());
    for (const LongRunCheck& check : LongRunChecks()) {
        SCOPED_TRACE(check.name);
        check.check(run);
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace OrvaneTest
