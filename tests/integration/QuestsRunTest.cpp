// The daily quests and the achievements in the whole game: a returning player who has just opened both
// (five levels completed) plays on with the bot, which claims what they offer in the lobby as a person
// would. The stored document then shows quest progress, a claimed quest and an achievement past its
// first threshold, and the gems they paid.
#include "integration/GameRun.h"
#include "integration/LongRun.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace OrvaneTest {
namespace {

/// Levels the bot plays (about 2,000 frames each, so some eight minutes of game time).
constexpr int Levels = 12;
constexpr int FrameCap = 60000;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Turns the first start's progress in `dir` into that of a player with `completed` levels behind.
void MakeReturningPlayer(const std::filesystem::path& dir, int completed) {
    Engine::Json progress = StoredProgress(dir);
    ASSERT_TRUE(progress.is_object());
    progress["completedLevels"] = completed;
    progress["isFirstLevelFinished"] = true;
    Engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetString("Progress", progress.dump());
    ASSERT_TRUE(store.Save());
    store.Close();
}

int Gems(const Engine::Json& progress) {
    for (const Engine::Json& c : progress["currenciesData"]["currencyDatas"])
        if (c.value("Currency", -1) == 1) return c.value("Amount", 0); // Hard
    return 0;
}

TEST(QuestsRun, AReturningPlayerCountsClaimsQuestsAndClimbsAchievementLadders) {
    Testing::TempDir dir;
    ASSERT_EQ(RunGame(dir.Path(), "--headless --frames 30", dir.Path() / "first.log"), 0);
    MakeReturningPlayer(dir.Path(), 5);
    const int gemsBefore = Gems(StoredProgress(dir.Path()));

    const std::string play = "--headless --autoplay --autoplay-levels " + std::to_string(Levels) +
                             " --frames " + std::to_string(FrameCap) + " --seed 11";
    ASSERT_EQ(RunGame(dir.Path(), play, dir.Path() / "run.log"), 0);
    const std::string log = ReadText(dir.Path() / "run.log");
    const Engine::Json progress = StoredProgress(dir.Path());
    ASSERT_TRUE(progress.is_object()) << log;

    const Engine::Json& quests = progress["dailyQuestsData"];
    ASSERT_EQ(quests["progressDatas"].size(), 3u) << quests.dump();
    int counted = 0, claimed = 0;
    for (const Engine::Json& q : quests["progressDatas"]) {
        counted += q.value("progress", 0) > 0;
        claimed += q.value("isClaimed", false);
        EXPECT_FALSE(q.value("isClaimed", false) && !q.value("isCompleted", false)) << q.dump();
    }
    EXPECT_GT(counted, 0) << quests.dump();
    EXPECT_GE(claimed, 1) << quests.dump();
    EXPECT_TRUE(quests.value("isNewQuestsViewed", false)) << "the bot opened today's quests";

    int cycles = 0;
    for (const Engine::Json& a : progress["achievementsData"]["progressDatas"])
        cycles = std::max(cycles, a.value("cycle", 0));
    EXPECT_GT(cycles, 0) << progress["achievementsData"].dump();

    EXPECT_GT(Gems(progress), gemsBefore) << "quests and achievements pay gems";
    EXPECT_GE(CountOf(log, "lobby chore \"daily quests\" taps"), 2) << "opened and claimed in the popup";
    EXPECT_GE(CountOf(log, "lobby chore \"achievements\" taps"), 2);
    EXPECT_EQ(CountOf(log, "has waited for"), 0) << log;
    EXPECT_EQ(CountOf(log, "with no button the bot takes"), 0) << log;
}

} // namespace
} // namespace OrvaneTest
