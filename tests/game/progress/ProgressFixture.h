/*
 * Prepares a fixed world for tests of saved progress: small parameter files written before the
 * test body runs, and the JSON text expected of a fresh save. The two halves depend on each other,
 * because the board in the text has to match the first size in the ball parameters. The start time
 * also feeds the text, as its registration time.
 */
#pragma once
// Game tests with a private assets folder: a 3 x 2 first board and known economy numbers.
#include "support/GameTest.h"

#include "engine/core/SystemClock.h"

#include <string>

class ProgressTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The first pair gives three columns of two cells, the same shape as ballsData in
        // NewGameText(), so change both together.
        WriteAsset(
            "Parameters/BallsParameters.json",
            R"({"inventorySizes": [[3, 2], [4, 3]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/GeneralParameters.json", R"({"coinsRewardStepPerLevel": 0.05})");
        WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": false})");
    }
    /// Game-clock seconds of the manual clock's start (2024-03-10 12:00, UTC zone).
    static int64_t StartTime() {
        Engine::LocalDateTime t;
        t.year = 2024, t.month = 3, t.day = 10, t.hour = 12;
        // Counts from year 1, so it can't be swapped with a Unix timestamp of the same moment,
        // 1710072000.
        return t.SecondsSinceYear1();
    }
    /// A new game's document for this fixture's assets.
    static std::string NewGameText() {
        // Adjacent literals join without spaces or line breaks, giving one compact line in fixed
        // key order. Only regTime is computed; of the six board cells, the first holds 1 and the
        // others 0.
        return std::string(
                   R"({"currenciesData":{"currencyDatas":[]},"isFirstLevelFinished":false,)"
                   R"("isSoundsEnabled":true,"isMusicEnabled":true,"isVibrationEnabled":false,"regTime":)") +
               std::to_string(StartTime()) +
               R"(,"countDayInGame":0,"lastDateInGame":0,"completedLevels":0,"starterPerksUsingLevel":0,)"
               R"("startLevelReceivedRewards":0,"dailyRewardsData":{"countDayInGame":0,"lastDateInGame":0,)"
               R"("dailyRewardsCountReceived":0,"valuableRewardsCountReceived":0},"dailyQuestsData":{)"
               R"("lastDateInGame":0,"progressDatas":[],"isNewQuestsViewed":false,"isDailyQuestsWasReset":false},)"
               R"("achievementsData":{"progressDatas":[]},"eventTrackersData":{"lastDateInGame":0},)"
               R"("tutorialsData":{"completedTutorials":[]},"metaSystemsData":{"presentedMetaSystems":[]},)"
               R"("ballsData":{"balls":{"columns":[{"cells":[1,0]},{"cells":[0,0]},{"cells":[0,0]}]},)"
               R"("inventoryUpgradeLevel":0},"talentsData":{"purchasedTalents":[]},"storeData":{)"
               R"("lastFreeGemsReceipt":0,"lastFreeCoinsReceipt":0},"battlePassData":{"isActiveSeason":false,)"
               R"("seasonCompleted":0,"startSeasonTime":0,"seasonExperience":0,"freeRewardReceive":[],)"
               R"("premiumRewardReceive":[],"purchasedSeasons":[]},"contentData":{"packs":[]},"ranksData":{)"
               R"("playerName":"","playerPoints":0,"playerAvatar":{"PackID":0,"LevelIndex":0}}})";
    }
};
