// Whole-game runs of the executable: a first start writes the first-run document, a second start on
// the same day loads it without counting a new day.
#include "integration/GameRun.h"
#include "support/EngineTest.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using OrvaneTest::StoredProgress;

// Local short form of OrvaneTest::RunGame with a fixed frame count. The call inside must stay
// qualified, because this overload hides the other one from plain name lookup.
int RunGame(const std::filesystem::path& dataDir) {
    return OrvaneTest::RunGame(dataDir, "--headless --frames 120", dataDir / "run.log");
}

// Runs the game twice on one temporary folder and compares the documents the two runs leave.
// Everything checked comes from the stored file, as the game itself runs as a separate program.
TEST(Startup, AFirstRunStoresTheFirstRunDocumentAndASecondRunLoadsIt) {
    Testing::TempDir dir;
    ASSERT_EQ(RunGame(dir.Path()), 0);
    Engine::Json first = StoredProgress(dir.Path());
    ASSERT_TRUE(first.is_object());

    // The vectors are compared element by element, so a missing, extra or moved key fails the
    // test. The list isn't alphabetical: it also pins the order in which the keys are stored, and
    // a new top-level key has to be added here at its place.
    const std::vector<std::string> keys = {"currenciesData",
                                           "isFirstLevelFinished",
                                           "isSoundsEnabled",
                                           "isMusicEnabled",
                                           "isVibrationEnabled",
                                           "regTime",
                                           "countDayInGame",
                                           "lastDateInGame",
                                           "completedLevels",
                                           "starterPerksUsingLevel",
                                           "startLevelReceivedRewards",
                                           "dailyRewardsData",
                                           "dailyQuestsData",
                                           "achievementsData",
                                           "eventTrackersData",
                                           "tutorialsData",
                                           "metaSystemsData",
                                           "ballsData",
                                           "talentsData",
                                           "storeData",
                                           "battlePassData",
                                           "contentData",
                                           "ranksData"};
    std::vector<std::string> stored;
    for (auto it = first.begin(); it != first.end(); ++it)
        stored.push_back(it.key());
    EXPECT_EQ(stored, keys);
    EXPECT_EQ(first["isSoundsEnabled"], true);
    EXPECT_EQ(first["isMusicEnabled"], true);
    EXPECT_EQ(first["isVibrationEnabled"], false);
    EXPECT_GT(first["regTime"].get<int64_t>(), 0);
    EXPECT_EQ(first["countDayInGame"], 1);
    // A new player has no currency entries at all, rather than entries with an amount of zero.
    EXPECT_EQ(first["currenciesData"]["currencyDatas"], Engine::Json::array());

    // The board of the first configured size with one level-1 ball at (0, 0).
    auto sizes =
        Engine::LoadJsonFile(std::string(ORVANE_SOURCE_DIR) + "/assets/Parameters/BallsParameters.json");
    // The next line dereferences the result, so the test has to stop here when the parameters
    // can't be read.
    ASSERT_TRUE(sizes);
    // The expected size comes from the game's own parameters, so changing the first board size
    // there needs no change here.
    const int width = (*sizes)["inventorySizes"][0][0], height = (*sizes)["inventorySizes"][0][1];
    const Engine::Json& columns = first["ballsData"]["balls"]["columns"];
    ASSERT_EQ(static_cast<int>(columns.size()), width);
    int balls = 0;
    // The document is stored by column: the outer index is x and the position inside "cells" is y.
    for (size_t x = 0; x < columns.size(); ++x) {
        ASSERT_EQ(static_cast<int>(columns[x]["cells"].size()), height);
        for (const auto& cell : columns[x]["cells"])
            balls += cell.get<int>();
    }
    // The sum alone wouldn't say where the ball is. A 1 at (0, 0) and a sum of 1 together leave
    // the other cells at 0, as long as none is negative.
    EXPECT_EQ(columns[0]["cells"][0], 1);
    EXPECT_EQ(balls, 1);

    // Same folder as before, so this start finds the document of the first one.
    ASSERT_EQ(RunGame(dir.Path()), 0);
    Engine::Json second = StoredProgress(dir.Path());
    EXPECT_EQ(second["regTime"], first["regTime"]);
    // One more day only if the two runs straddled local midnight.
    const int expectedDays = second["lastDateInGame"] == first["lastDateInGame"] ? 1 : 2;
    EXPECT_EQ(second["countDayInGame"], expectedDays);
    EXPECT_EQ(second["ballsData"], first["ballsData"]);
}

} // namespace
