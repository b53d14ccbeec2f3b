// A whole-game run of the picture levels: a returning player on level 8, whose pictures tab has just
// opened, is played by the bot; it takes the pictures tab, plays the first pack's first picture level
// through the same input a player uses and wins it. The stored document then shows the pack's
// completed level and its play, and the crowns of the first win in the player's points. A second run
// starts a crown short of the second rank with two pictures won: the picture level promotes the player,
// and on the next visit the bot watches the panel count, opens its profile, takes the newest picture
// it has won as its avatar and applies it.
#include "integration/GameRun.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace OrvaneTest {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ContentRun, TheBotWinsAPictureLevelAndThePackAndThePointsAreSaved) {
    Testing::TempDir dir;
    {
        // Seven levels won, five balls of different levels (the bot's merges between levels would
        // otherwise thin out the board before the picture level); every other field takes its
        // new-game value.
        Engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetString("Progress", R"({"isFirstLevelFinished":true,"completedLevels":7,)"
                                    R"("ballsData":{"balls":{"columns":[{"cells":[5,4]},{"cells":[3,2]},)"
                                    R"({"cells":[1,0]}]},"inventoryUpgradeLevel":0}})");
        ASSERT_TRUE(store.Save());
        store.Close();
    }
    // One attempt: the first lobby visit with the tab open plays a picture level.
    ASSERT_EQ(RunGame(dir.Path(), "--headless --autoplay --autoplay-levels 1 --frames 20000 --seed 5",
                      dir.Path() / "run.log"),
              0)
        << ReadText(dir.Path() / "run.log");
    const std::string log = ReadText(dir.Path() / "run.log");
    const Engine::Json progress = StoredProgress(dir.Path());
    ASSERT_TRUE(progress.is_object()) << log;
    EXPECT_NE(log.find("lobby chore \"play picture level\""), std::string::npos) << log;
    EXPECT_NE(log.find("autoplay: picture level 1 of pack 1 won in"), std::string::npos) << log;
    const Engine::Json& packs = progress["contentData"]["packs"];
    ASSERT_TRUE(packs.is_array() && !packs.empty()) << progress.dump();
    EXPECT_EQ(packs[0]["ID"], 1);
    EXPECT_EQ(packs[0]["CompletedLevels"], 1);
    EXPECT_EQ(packs[0]["Plays"], 1);
    EXPECT_EQ(progress["completedLevels"], 7) << "a picture level does not advance the campaign";
    EXPECT_EQ(progress["ranksData"]["playerPoints"], 10) << "the crowns of a first win";
}

TEST(ContentRun, AfterAPromotionTheBotTakesAPictureItWonAsItsAvatar) {
    Testing::TempDir dir;
    {
        // One crown short of the second rank, two pictures of the first pack already won, the default
        // avatar: the crowns of the next picture level, won or lost, promote the player.
        Engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetString("Progress",
                        R"({"isFirstLevelFinished":true,"completedLevels":7,)"
                        R"("ballsData":{"balls":{"columns":[{"cells":[5,4]},{"cells":[3,2]},)"
                        R"({"cells":[1,0]}]},"inventoryUpgradeLevel":0},)"
                        R"("contentData":{"packs":[{"ID":1,"CompletedLevels":2,"IsPurchased":false,)"
                        R"("Liked":false,"Plays":2}]},)"
                        R"("ranksData":{"playerName":"<b>Bot</b>","playerPoints":29,)"
                        R"("playerAvatar":{"PackID":0,"LevelIndex":0}}})");
        ASSERT_TRUE(store.Save());
        store.Close();
    }
    // The picture level, then the visit with the profile, then a campaign attempt.
    ASSERT_EQ(RunGame(dir.Path(), "--headless --autoplay --autoplay-levels 2 --frames 30000 --seed 5",
                      dir.Path() / "run.log"),
              0)
        << ReadText(dir.Path() / "run.log");
    const std::string log = ReadText(dir.Path() / "run.log");
    const Engine::Json progress = StoredProgress(dir.Path());
    ASSERT_TRUE(progress.is_object()) << log;
    EXPECT_NE(log.find("autoplay: picture level 3 of pack 1"), std::string::npos) << log;
    EXPECT_NE(log.find("lobby chore \"look at the profile\""), std::string::npos) << log;
    const Engine::Json& ranks = progress["ranksData"];
    EXPECT_GE(ranks["playerPoints"].get<int>(), 30) << ranks.dump();
    // The newest picture it has: the second, or the third when it won the level.
    EXPECT_EQ(ranks["playerAvatar"]["PackID"], 1) << ranks.dump();
    EXPECT_EQ(ranks["playerAvatar"]["LevelIndex"].get<int>(),
              progress["contentData"]["packs"][0]["CompletedLevels"].get<int>() - 1)
        << progress.dump();
    EXPECT_EQ(ranks["playerName"], "<b>Bot</b>") << "kept as it was typed";
    EXPECT_EQ(log.find("has taken no input"), std::string::npos) << log;
}

} // namespace
} // namespace OrvaneTest
