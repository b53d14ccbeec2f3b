// The battle pass through the whole game: a player who has just reached the battle pass's level (a
// stored game of a fresh start with the completed levels raised to it) comes back, and the bot plays a
// few levels through the lobby. The first lobby announces the new season and opens the battle pass,
// where the bot claims the free reward of the first stage; every level's result pays experience for
// its destroyed cubes; the stored season holds the sum. The shared run (LongRun.h) never reaches the
// battle pass's level with a fresh start, so this run starts from there.
#include "integration/BattlePassRun.h"
#include "integration/GameRun.h"
#include "integration/LongRun.h"
#include "support/EngineTest.h"

#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr int Levels = 4;
/// A cap far above what the levels need, so a stuck game still ends.
constexpr int FrameCap = 40000;

TEST(BattlePassRun, ASeasonOpensWithItsLevelAndTheResultsFeedIt) {
    Testing::TempDir dir;
    ASSERT_EQ(OrvaneTest::RunGame(dir.Path(), "--headless --frames 30", dir.Path() / "first.log"), 0)
        << ReadText(dir.Path() / "first.log");
    Engine::Json saved = OrvaneTest::StoredProgress(dir.Path());
    ASSERT_TRUE(saved.is_object());
    const int opensAt = OrvaneTest::BattlePassOpensAt();
    saved["completedLevels"] = opensAt;
    saved["isFirstLevelFinished"] = true;
    // Every other system was announced on the way here.
    saved["metaSystemsData"]["presentedMetaSystems"] = Engine::Json::array({0, 1, 2, 3, 4, 6});
    {
        Engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetString("Progress", saved.dump());
        ASSERT_TRUE(store.Save());
        store.Close();
    }

    const std::string play = "--headless --autoplay --autoplay-levels " + std::to_string(Levels) +
                             " --frames " + std::to_string(FrameCap) + " --seed 11";
    ASSERT_EQ(OrvaneTest::RunGame(dir.Path(), play, dir.Path() / "run.log"), 0)
        << ReadText(dir.Path() / "run.log");
    const std::string log = ReadText(dir.Path() / "run.log");
    const Engine::Json progress = OrvaneTest::StoredProgress(dir.Path());
    ASSERT_TRUE(progress.is_object()) << log;

    EXPECT_EQ(OrvaneTest::CountOf(log, " error "), 0) << log;
    EXPECT_EQ(OrvaneTest::CountOf(log, "battle pass: season 1 starts"), 1) << log;
    const OrvaneTest::BattlePassGrants grants = OrvaneTest::ExpectBattlePassFollowsTheLog(progress, log);
    // The bot plays a picture level now and then; those pay no experience and log themselves apart.
    EXPECT_EQ(grants.levels + OrvaneTest::CountOf(log, "autoplay: picture level"), Levels) << log;
    EXPECT_GT(grants.fromLevels, 0) << "the results paid the cubes' experience\n" << log;
    const Engine::Json& pass = progress["battlePassData"];
    EXPECT_EQ(pass["seasonCompleted"], 0);
    ASSERT_TRUE(pass["freeRewardReceive"].is_array());
    EXPECT_FALSE(pass["freeRewardReceive"].empty()) << "the bot claimed a stage\n" << log;
    EXPECT_EQ(pass["freeRewardReceive"][0], 0) << "the first stage first";
    // The announcement's button, then the first stage's cell and the cross, all through the pointer.
    EXPECT_GE(OrvaneTest::CountOf(log, "autoplay: tap on BattlePassStartSeasonPopup"), 1) << log;
    EXPECT_GE(OrvaneTest::CountOf(log, "autoplay: tap on BattlePassPopup"), 2) << log;
}

} // namespace
