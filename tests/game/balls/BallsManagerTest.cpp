// The ball board's rules and numbers: prices, buying, merging, moving, selling, growing, power.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "game/balls/BallsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Orvane;
using Orvane::Balls::BallsManager;

namespace {

// Runs the board manager through its rules on a small board whose numbers can be checked by hand.
// A ball of level n is worth 2^(n-1) level-1 balls, and the next price is 10 plus 5 per unit of
// the board's summed worth, so prices, refunds and power follow from the levels laid out. SetUp
// writes the parameter files and then initialises the managers. Tests that need a given board
// write levels straight into its matrix, act through the manager, and read back cells, coins and
// event counts.
class BallBoard : public Testing::GameTest {
protected:
    // The files must be written before the managers initialise, because the board's size and its
    // prices come from them.
    void SetUp() override {
        GameTest::SetUp();
        WriteAsset("Parameters/BallsParameters.json",
                   R"({"inventorySizes": [[3, 2], [4, 3]], "initialPrice": 10,
            "priceStep": 5, "speed": 20, "balls": [{"Color": "#ff0000"}, {"Color": "#00ff00"}, {"Color": "#0000ff"}]})");
        // Two price nodes let the discount be bought twice; node 2 raises damage by half. The zero
        // prices let a talent be bought without any coins.
        WriteAsset("Parameters/TalentsParameters.json", R"({"nodes": [{"Talent": "BallsPrice"},
            {"Talent": "BallsPrice"}, {"Talent": "BallsDamage"}], "talentInfos": [
            {"Talent": "BallsPrice", "Price": 0, "Value": 0.1}, {"Talent": "BallsDamage", "Price": 0, "Value": 0.5}]})");
        WriteAsset("Parameters/GeneralParameters.json", "{}");
        WriteAsset("Parameters/CreativesParameters.json", "{}");
        M().Initialize();
        Global::TalentsManager().Initialize();
    }
    BallsManager& M() { return Global::BallsManager(); }
    static int Coins() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft); }
    static void GiveCoins(int n) { CurrencyTypeExtensions::Add(ECurrencyType::Soft, n); }
    // Fills the board row by row from cell (0, 0): on the 3-wide board the fourth level lands in
    // (0, 1). Cells past the end of the list keep what they held, and the list must not be longer
    // than the board. Writing the matrix directly spends no coins.
    void Lay(std::initializer_list<int> levels) {
        int i = 0;
        for (int level : levels) {
            M().GetMatrix()(i % M().GetMatrix().Width(), i / M().GetMatrix().Width()) = level;
            ++i;
        }
    }
};

TEST_F(BallBoard, ANewGameBuysIntoTheNextCellOfTheFirstRowAtTheFirstPrice) {
    // A new game already owns one level-1 ball, so the worth is 1 before anything is bought.
    EXPECT_EQ(M().GetBallLevels(), std::vector<int32_t>{1});
    EXPECT_EQ(M().GetLevel(0, 0), 1);
    EXPECT_EQ(M().GetCurrentPrice(), 15); // 10 + 5 x 1
    EXPECT_FALSE(M().Purchase());         // no coins: nothing changes
    EXPECT_EQ(M().GetLevel(1, 0), 0);
    GiveCoins(100);
    int bought = 0;
    EventBus::BallPurchased.Subscribe(this, [&] { ++bought; });
    EXPECT_TRUE(M().Purchase());
    EXPECT_EQ(M().GetLevel(1, 0), 1);
    EXPECT_EQ(Coins(), 85);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(M().GetCurrentPrice(), 20);
}

TEST_F(BallBoard, AFullBoardBuysNothingAndKeepsTheCoins) {
    Lay({1, 2, 3, 4, 5, 6});
    // The board is worth 1 + 2 + 4 + 8 + 16 + 32 = 63, so a ball would cost 10 + 5 x 63 = 325.
    // With this many coins, a refusal can come from the full board alone.
    GiveCoins(100000);
    Engine::Log::Capture capture;
    int bought = 0;
    EventBus::BallPurchased.Subscribe(this, [&] { ++bought; });
    EXPECT_FALSE(M().IsExistEmptyField());
    EXPECT_FALSE(M().Purchase());
    EXPECT_EQ(Coins(), 100000);
    EXPECT_EQ(bought, 0);
    EXPECT_TRUE(capture.Contains("the board is full"));
}

TEST_F(BallBoard, DroppingOneCellOnAnother) {
    struct Case {
        const char* what;
        int target, source; // levels of cell (0, 0) and cell (1, 0)
        bool result, merged;
        int targetAfter, sourceAfter;
    };
    const Case cases[] = {
        {"equal levels merge into the target", 2, 2, true, true, 3, 0},
        {"different levels swap", 3, 2, true, false, 2, 3},
        {"onto an empty cell is a move", 0, 2, true, false, 2, 0},
        {"two empty cells do nothing", 0, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third ball stands apart from the two cells under test and serves the self-drop check
        // after the loop.
        Lay({c.target, c.source, 1});
        int merges = 0;
        EventBus::BallsMerged.Subscribe(this, [&] { ++merges; });
        // Starts as true so that the swap, move and nothing cases prove the call writes false
        // itself.
        bool isMerge = true;
        EXPECT_EQ(M().MergeItems(0, 0, 1, 0, isMerge), c.result);
        EXPECT_EQ(isMerge, c.merged);
        EXPECT_EQ(merges, c.merged ? 1 : 0);
        EXPECT_EQ(M().GetLevel(0, 0), c.targetAfter);
        EXPECT_EQ(M().GetLevel(1, 0), c.sourceAfter);
        // The handler refers to this round's counter, which dies with the round, so it must be
        // gone before the next one subscribes.
        EventBus::BallsMerged.UnsubscribeAll(this);
    }
    bool isMerge = true;
    EXPECT_FALSE(M().MergeItems(2, 0, 2, 0, isMerge)); // a cell onto itself
    EXPECT_FALSE(isMerge);
    EXPECT_EQ(M().GetLevel(2, 0), 1);
}

TEST_F(BallBoard, SellingRefundsWhatTheLastBallsCost) {
    Lay({3, 1});
    // Level 3 is worth 4 and level 1 is worth 1.
    ASSERT_EQ(M().GetWorth(), 5);
    // The four units are priced as the last ones bought, at worths 4, 3, 2 and 1.
    EXPECT_EQ(M().GetSellPrice(0, 0), 90); // 30 + 25 + 20 + 15
    int sold = 0;
    EventBus::BallSold.Subscribe(this, [&] { ++sold; });
    M().Sell(0, 0);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(M().GetLevel(0, 0), 0);
    EXPECT_EQ(sold, 1);
    // The last ball is never sold; an empty cell sells nothing.
    M().Sell(1, 0);
    M().Sell(2, 1);
    EXPECT_EQ(M().GetLevel(1, 0), 1);
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(sold, 1);
    // A level-1 ball refunds the price it last cost.
    Lay({0, 1, 1});
    EXPECT_EQ(M().GetSellPrice(1, 0), 15);
}

TEST_F(BallBoard, PricesAndRefundsTakeTheTalentDiscount) {
    auto& talents = Global::TalentsManager();
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::BallsPrice, {0, -1, -1}));
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::BallsPrice, {1, -1, -1}));
    // The discounts multiply: 0.9 x 0.9 = 0.81, not 1 - 0.2 = 0.8.
    EXPECT_NEAR(M().GetPriceMultiplier(), 0.81f, 1e-6f);
    EXPECT_EQ(M().GetCurrentPrice(), 13); // ceil(15 x 0.81 = 12.15)
    Lay({2, 1});
    // Worth 3; the level-2 ball is two terms: ceil(0.81 x 20) + ceil(0.81 x 15) = 17 + 13.
    EXPECT_EQ(M().GetSellPrice(0, 0), 30);
}

TEST_F(BallBoard, PowerFollowsTheWorthAndTheDamageTalents) {
    Lay({1, 4, 0, 3});
    // 1 + 8 + 4; the empty cell adds nothing. The minimum below is also taken over balls alone, or
    // it would be 0.
    EXPECT_EQ(M().GetCommonPower(), 13);
    EXPECT_FLOAT_EQ(M().GetMinPower(), 1.0f);
    EXPECT_FLOAT_EQ(M().GetMaxPower(), 8.0f);
    auto& talents = Global::TalentsManager();
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::BallsPrice, {0, -1, -1}));
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::BallsPrice, {1, -1, -1}));
    ASSERT_TRUE(talents.Purhase(Talents::ETalentType::BallsDamage, {2, -1, -1}));
    EXPECT_EQ(M().GetCommonPower(), 20); // ceil(13 x 1.5 = 19.5)
    EXPECT_FLOAT_EQ(M().GetMaxPower(), 12.0f);
    // The three empty cells share level 0 but do not count as a pair.
    EXPECT_TRUE(M().CanMerge() == false);
    Lay({1, 4, 0, 4});
    // The two level-4 balls sit in (1, 0) and (0, 1), so a pair need not share a row.
    EXPECT_TRUE(M().CanMerge());
}

TEST_F(BallBoard, ExpandingKeepsEveryBallInItsCell) {
    Lay({1, 2, 3, 0, 4, 0});
    int expanded = 0;
    EventBus::InventoryExpanded.Subscribe(this, [&] { ++expanded; });
    M().Expand();
    EXPECT_EQ(M().GetMatrix().Width(), 4);
    EXPECT_EQ(M().GetMatrix().Height(), 3);
    EXPECT_EQ(M().GetLevel(2, 0), 3);
    // Balls move by coordinates, not by flat index: index 4 is (1, 1) on the 3-wide board but (0,
    // 1) on the 4-wide one.
    EXPECT_EQ(M().GetLevel(1, 1), 4);
    EXPECT_EQ(M().GetLevel(3, 2), 0);
    EXPECT_EQ(M().Data().InventoryUpgradeLevel(), 1);
    EXPECT_EQ(expanded, 1);
    // One more than the sizes have keeps the last size, with a log line.
    Engine::Log::Capture capture;
    // The sizes have entries 0 and 1, so this asks for entry 2.
    M().Expand();
    EXPECT_EQ(M().GetMatrix().Width(), 4);
    EXPECT_TRUE(capture.Contains("has no entry 2"));
}

TEST_F(BallBoard, HighLevelsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(BallsManager::DecomposeBallLevel(1), 1);
    // 2^31 no longer fits a 32-bit int, hence the 64-bit result; from there the worth doubles
    // until it is capped at the 64-bit maximum.
    EXPECT_EQ(BallsManager::DecomposeBallLevel(32), int64_t{1} << 31);
    EXPECT_EQ(BallsManager::DecomposeBallLevel(200), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(BallsManager::DecomposeBallLevel(0), 0);
    Lay({40, 40, 1});
    // Two level-40 balls are worth 2^40 together, so price, refund and power all pass the 32-bit
    // range and stop at its maximum.
    EXPECT_EQ(M().GetCurrentPrice(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(M().GetSellPrice(0, 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(M().GetCommonPower(), std::numeric_limits<int32_t>::max());
    // With 5 coins already held, adding the capped refund would overflow, so the balance has to
    // saturate as well.
    GiveCoins(5);
    M().Sell(0, 0);
    EXPECT_EQ(Coins(), std::numeric_limits<int32_t>::max());
    bool isMerge = false;
    Lay({70, 70, 1});
    EXPECT_TRUE(M().MergeItems(0, 0, 1, 0, isMerge));
    EXPECT_EQ(M().GetLevel(0, 0), 71);
    // Level 71 means 2^70, about 1.2e21. That is above the 64-bit maximum of about 9.2e18, so ball
    // power is not cut off at the integer cap.
    EXPECT_GT(M().GetMaxPower(), 1e20f);
}

TEST_F(BallBoard, AHugeRefundIsSummedQuicklyAndExactly) {
    // A level-24 ball stands for 8 million level-1 balls; at a flat price of 1 each the refund is its worth.
    Statics::ResetAll();
    // Together with the reset above, this drops what SetUp loaded, so that Initialize starts from
    // the flat-price file.
    Engine::Resources::Clear();
    WriteAsset("Parameters/BallsParameters.json",
               R"({"inventorySizes": [[3, 2]], "initialPrice": 1, "priceStep": 0})");
    M().Initialize();
    Lay({24, 1});
    // 2^23 = 8388608 terms of 1 each.
    EXPECT_EQ(M().GetSellPrice(0, 0), 1 << 23);
    EXPECT_EQ(M().GetSellPrice(1, 0), 1);
}

TEST_F(BallBoard, LooksWrapAroundPastTheLastEntry) {
    ASSERT_NE(M().GetBallInfo(1), nullptr);
    // Three looks repeat: level 4 gives (4 - 1) % 3 = 0, the look of level 1, and level 6 gives 2,
    // the look of level 3. Level 0 is an empty cell and has none.
    EXPECT_EQ(M().GetBallInfo(4), M().GetBallInfo(1));
    EXPECT_EQ(M().GetBallInfo(6), M().GetBallInfo(3));
    EXPECT_EQ(M().GetBallInfo(0), nullptr);
}

} // namespace
