// What the shared whole-game run shows of the battle pass: closed until its level, and once open a
// running season whose experience is what the level results and the rewards granted.
#include "integration/BattlePassRun.h"
#include "integration/LongRun.h"

ORVANE_LONG_RUN_CHECK(BattlePass, "battle pass: closed before its level, then a season fed by the results") {
    OrvaneTest::ExpectBattlePassFollowsTheLog(run.progress, run.log);
    EXPECT_EQ(run.afterRestart["battlePassData"]["seasonExperience"],
              run.progress["battlePassData"]["seasonExperience"])
        << "a restart keeps the season's experience";
}
