// What the whole game shows of the store and the daily rewards in the shared run: the bot collected
// both free rewards from the store page through their videos, and claimed the day's calendar reward
// once the daily rewards had opened, with nothing left waiting.
#include "integration/LongRun.h"

#include <string>

using OrvaneTest::CountOf;

ORVANE_LONG_RUN_CHECK(StoreFreeRewards,
                      "store: the bot collects the free coins and gems through their videos") {
    const Engine::Json& store = run.progress["storeData"];
    EXPECT_GT(store.value("lastFreeCoinsReceipt", int64_t{0}), 0) << run.log;
    EXPECT_GT(store.value("lastFreeGemsReceipt", int64_t{0}), 0) << run.log;
    EXPECT_GE(CountOf(run.log, "lobby chore \"store\" taps"), 3) << "the tab and the two video buttons";
}

namespace {

/// Completed levels at which the shipped daily rewards open.
int DailyRewardsOpenAt() {
    auto parameters = Engine::LoadJsonFile(std::string(ORVANE_SOURCE_DIR) +
                                           "/assets/Parameters/MetaSystemsParameters.json");
    if (parameters)
        for (const Engine::Json& entry : (*parameters)["metaSystems"])
            if (entry.value("type", std::string()) == "DailyRewards")
                return entry.value("levelToUnlock", 1) - 1;
    ADD_FAILURE() << "no daily rewards in the meta systems parameters";
    return 0;
}

} // namespace

ORVANE_LONG_RUN_CHECK(DailyRewardsClaimed,
                      "daily rewards: the day's claim is taken once the calendar is open") {
    // A run that ends before the calendar opens has nothing to claim (a skip here would hide the other
    // systems' checks of the same run).
    if (run.progress.value("completedLevels", 0) < DailyRewardsOpenAt()) return;
    const Engine::Json& daily = run.progress["dailyRewardsData"];
    EXPECT_GE(daily.value("countDayInGame", 0), 1);
    EXPECT_EQ(daily.value("dailyRewardsCountReceived", 0), daily.value("countDayInGame", 0)) << run.log;
}
