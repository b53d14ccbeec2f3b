// What the whole game shows of the battle in the shared run: no error on the way, coins granted by the
// result screens, several wins, and levels following each other within one run.
#include "integration/LongRun.h"

using OrvaneTest::CountOf;

namespace {

int Coins(const Engine::Json& progress) {
    const Engine::Json* list = nullptr;
    if (progress.contains("currenciesData") && progress["currenciesData"].contains("currencyDatas"))
        list = &progress["currenciesData"]["currencyDatas"];
    if (!list || !list->is_array()) return 0;
    for (const Engine::Json& entry : *list)
        if (entry.value("Currency", -1) == 0) return entry.value("Amount", 0);
    return 0;
}

} // namespace

ORVANE_LONG_RUN_CHECK(NoErrors, "battle: no run breaks the flow") {
    // An error line is a fault of the game, not of the bot.
    EXPECT_EQ(CountOf(run.log, " error "), 0) << run.log;
    EXPECT_EQ(CountOf(run.restartLog, " error "), 0) << run.restartLog;
}

ORVANE_LONG_RUN_CHECK(Wins, "battle: the bot wins levels one after another and the results pay") {
    EXPECT_GE(run.progress.value("completedLevels", 0), 3) << run.log;
    // Each win's line ends "(N won in this run)".
    EXPECT_GE(CountOf(run.log, " won in this run)"), 2) << "the level after a win comes in the same run\n"
                                                        << run.log;
    EXPECT_GT(Coins(run.progress), 0) << "the result screens grant the coins earned";
    EXPECT_GE(run.afterRestart.value("completedLevels", 0), run.progress.value("completedLevels", 0))
        << "completed levels never go down";
}
