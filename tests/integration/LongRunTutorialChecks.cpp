// What the shared whole-game run shows of the guided tutorials: starting from a fresh data folder the
// bot follows each tutorial as its system opens (the balls tutorial first, through its tab, the buy
// button and a merge; then the talents and the content tutorials), the stored document lists them in
// that order, and a restart shows none of them again.
#include "integration/LongRun.h"

#include <vector>

using OrvaneTest::CountOf;

ORVANE_LONG_RUN_CHECK(Tutorials, "tutorials: the bot follows each one once, in the order the systems open") {
    ASSERT_TRUE(run.progress.contains("tutorialsData")) << run.progress.dump();
    const std::vector<int> completed =
        run.progress["tutorialsData"]["completedTutorials"].get<std::vector<int>>();
    // Balls open at once, the talent tree at level 3 and the picture packs at level 8; the run goes past all.
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CountOf(run.log, "tutorial: balls starts"), 1);
    EXPECT_EQ(CountOf(run.log, "tutorial: balls is over"), 1);
    EXPECT_GE(CountOf(run.log, "autoplay: tutorial: taps Balls"), 1);
    EXPECT_GE(CountOf(run.log, "autoplay: tutorial: taps BuyButton"), 1);
    EXPECT_EQ(CountOf(run.log, "autoplay: tutorial: merges"), 1);
    EXPECT_EQ(CountOf(run.log, "tutorial: talents is over"), 1);
    EXPECT_EQ(CountOf(run.log, "tutorial: content is over"), 1);
    EXPECT_EQ(CountOf(run.log, "cannot be tapped"), 0) << "no highlight stalled the bot";
    EXPECT_EQ(run.afterRestart["tutorialsData"]["completedTutorials"].get<std::vector<int>>(), completed);
    EXPECT_EQ(CountOf(run.restartLog, "tutorial: "), 0) << "no tutorial comes back after a restart\n"
                                                        << run.restartLog;
}
