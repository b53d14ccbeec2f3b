// What the shared whole-game run shows of the ball board and the talent tree: within the game hour the
// bot, spending between levels as a player would, gets far enough, with more than one ball on the
// stored board and talents bought, and each attempt was summed up for the balance report.
#include "integration/LongRun.h"

using OrvaneTest::CountOf;

namespace {

int BallsOnBoard(const Engine::Json& progress) {
    int balls = 0;
    if (!progress.contains("ballsData")) return 0;
    for (const Engine::Json& column : progress["ballsData"]["balls"]["columns"])
        for (const Engine::Json& cell : column["cells"])
            if (cell.is_number_integer() && cell.get<int>() > 0) ++balls;
    return balls;
}

} // namespace

ORVANE_LONG_RUN_CHECK(BoardAndTalents, "balls and talents: the bot grows stronger between levels") {
    EXPECT_GE(run.progress.value("completedLevels", 0), OrvaneTest::LongRun::CompletedLevels)
        << "within " << OrvaneTest::LongRun::FrameCap << " frames\n"
        << run.log;
    EXPECT_GT(BallsOnBoard(run.progress), 1) << "the board was bought onto";
    EXPECT_GE(run.progress["talentsData"]["purchasedTalents"].size(), 1u) << "a talent was bought";
    EXPECT_GT(CountOf(run.log, "lobby chore \"balls\" taps"), 0) << "balls were bought through the buy button";
    EXPECT_GT(CountOf(run.log, "lobby chore \"balls\" drags"), 0) << "balls were merged by dragging";
    EXPECT_GT(CountOf(run.log, "lobby chore \"talents\" taps"), 0);
    EXPECT_EQ(CountOf(run.log, "could not buy"), 0) << run.log;
    // Every ended attempt but possibly the last is summed up once its lobby came.
    EXPECT_GE(CountOf(run.log, "autoplay: attempt level="), OrvaneTest::PlayedLevels(run.log) - 1);
}
