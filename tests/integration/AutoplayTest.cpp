// The whole game played by the autoplay bot: the real executable, headless, on a fresh data folder, run
// in stretches of frames until the saved progress shows three completed levels and coins earned. Each
// stretch goes on from what the last one saved, as a player's sessions do.
#include "integration/GameRun.h"
#include "support/EngineTest.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int FramesPerRun = 6000; // 100 s of game time
constexpr int MaxRuns = 6;

using OrvaneTest::StoredProgress;

int RunAutoplay(const std::filesystem::path& dataDir, const std::filesystem::path& log) {
    return OrvaneTest::RunGame(dataDir, "--headless --autoplay --frames " + std::to_string(FramesPerRun), log);
}

int Coins(const Engine::Json& progress) {
    const Engine::Json* list = nullptr;
    if (progress.contains("currenciesData") && progress["currenciesData"].contains("currencyDatas"))
        list = &progress["currenciesData"]["currencyDatas"];
    if (!list || !list->is_array()) return 0;
    for (const Engine::Json& entry : *list)
        if (entry.value("Currency", -1) == 0) return entry.value("Amount", 0);
    return 0;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(Autoplay, TheBotPlaysLevelAfterLevelAndTheProgressShowsThreeWinsWithCoins) {
    Testing::TempDir dir;
    int completed = 0, coins = 0, runs = 0, wonInOneRun = 0;
    std::string logs;
    while (runs < MaxRuns && !(completed >= 3 && coins > 0)) {
        const std::filesystem::path log = dir.Path() / ("run" + std::to_string(runs) + ".log");
        ASSERT_EQ(RunAutoplay(dir.Path(), log), 0) << ReadText(log);
        ++runs;
        const std::string text = ReadText(log);
        logs += text;
        // No run may break the flow: an error line is a fault of the game, not of the bot.
        EXPECT_EQ(CountOf(text, " error "), 0) << log.string() << ":\n" << text;
        wonInOneRun = std::max(wonInOneRun, CountOf(text, " won in "));
        const Engine::Json progress = StoredProgress(dir.Path());
        ASSERT_TRUE(progress.is_object()) << "run " << runs << " left no progress document";
        const int nowCompleted = progress.value("completedLevels", 0);
        EXPECT_GE(nowCompleted, completed) << "completed levels never go down";
        completed = nowCompleted;
        coins = Coins(progress);
    }
    RecordProperty("runs", runs);
    EXPECT_GE(completed, 3) << "after " << runs << " runs of " << FramesPerRun << " frames\n" << logs;
    EXPECT_GT(coins, 0) << "the result screens grant the coins earned\n" << logs;
    // The level after a win comes in the same run: the result screen leads on to the next level.
    EXPECT_GE(wonInOneRun, 2) << logs;
}

} // namespace
