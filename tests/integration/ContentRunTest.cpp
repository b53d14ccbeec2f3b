// A whole-game run of the picture levels: a returning player on level 8, whose pictures tab has just
// opened, is played by the bot; it takes the pictures tab, plays the first pack's first picture level
// through the same input a player uses and wins it. The stored document then shows the pack's
// completed level and its play, and the crowns of the first win in the player's points. A second run
// starts a few crowns short of the second rank: the picture level promotes the player, and on the next
// visit the bot watches the panel count, opens its profile, takes the picture it has just won as its
// avatar and applies it.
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

TEST(ContentRun, AfterAPromotionTheBotTakesThePictureItWonAsItsAvatar) {
    Testing::TempDir dir;
    {
        Engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetString("Progress", R"({"isFirstLevelFinished":true,"completedLevels":7,)"
                                    R"("ballsData":{"balls":{"columns":[{"cells":[5,4]},{"cells":[3,2]},)"
                                    R"({"cells":[1,0]}]},"inventoryUpgradeLevel":0},)"
                                    R"("ranksData":{"playerName":"<b>Bot</b>","playerPoints":25,)"
                                    R"("playerAvatar":{"PackID":0,"LevelIndex":0}}})");
        ASSERT_TRUE(store.Save());
        store.Close();
    }
    // The picture level, then the visit with the profile, then a campaign attempt (a seed on which
    // the bot wins the picture level).
    ASSERT_EQ(RunGame(dir.Path(), "--headless --autoplay --autoplay-levels 2 --frames 30000 --seed 3",
                      dir.Path() / "run.log"),
              0)
        << ReadText(dir.Path() / "run.log");
    const std::string log = ReadText(dir.Path() / "run.log");
    const Engine::Json progress = StoredProgress(dir.Path());
    ASSERT_TRUE(progress.is_object()) << log;
    EXPECT_NE(log.find("autoplay: picture level 1 of pack 1 won in"), std::string::npos) << log;
    EXPECT_NE(log.find("lobby chore \"look at the profile\""), std::string::npos) << log;
    EXPECT_EQ(progress["ranksData"]["playerPoints"], 35) << "25 and the crowns of a first win";
    EXPECT_EQ(progress["ranksData"]["playerAvatar"]["PackID"], 1) << progress["ranksData"].dump();
    EXPECT_EQ(progress["ranksData"]["playerAvatar"]["LevelIndex"], 0);
    EXPECT_EQ(progress["ranksData"]["playerName"], "<b>Bot</b>") << "kept as it was typed";
    EXPECT_EQ(log.find("has taken no input"), std::string::npos) << log;
}

} // namespace
} // namespace OrvaneTest
