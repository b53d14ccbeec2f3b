// The bot's spending rules: what it does next on the ball board, and which talent it buys.
#include "support/GameTest.h"

#include "game/balls/BallsManager.h"
#include "game/core/Global.h"
#include "game/debug/SpendingRules.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Orvane;
using Debug::BallsAction;
using Debug::SpendingRules;

namespace {

// Each test starts from a 3x2 ball board and a small talent tree with known prices, so the
// expected decisions can be worked out by hand. Tests then set the board through Lay and the
// balances through Purse before they ask SpendingRules anything.
class SpendingRulesTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The parameter files are written before the two managers are initialized, and the
        // expected values below depend on their numbers: changing a price, a board size or the
        // node order here means reworking the cases.
        WriteAsset("Parameters/BallsParameters.json",
                   R"({"inventorySizes": [[3, 2]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/TalentsParameters.json", R"({"nodes": [{"Talent": "BallsDamage"},
            {"Talent": "Coins", "UseBranches": true, "Branches": [{"Talents": ["Health"]}, {"Talents": ["BallsSpeed"]}]},
            {"Talent": "BallsDamage"}],
            "talentInfos": [{"Talent": "BallsDamage", "Price": 4, "Value": 0.1}, {"Talent": "Coins", "Price": 10, "Value": 0.1},
            {"Talent": "Health", "Price": 5, "Value": 10}, {"Talent": "BallsSpeed", "Price": 1, "Value": 0.1}]})");
        WriteAsset("Parameters/GeneralParameters.json", "{}");
        WriteAsset("Parameters/CreativesParameters.json", "{}");
        Global::BallsManager().Initialize();
        Global::TalentsManager().Initialize();
    }
    // Fills the manager's own board through a reference, row by row: on a board 3 wide, index 4
    // lands in cell (1, 1). Cells past the end of the list are set to 0, and surplus levels are
    // ignored.
    static void Lay(const std::vector<int>& levels) {
        Matrix<int32_t>& m = Global::BallsManager().GetMatrix();
        for (int i = 0; i < m.Width() * m.Height(); ++i)
            m(i % m.Width(), i / m.Width()) = i < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(i)] : 0;
    }
    // Empties the balance before adding, so the result is exactly the amount whatever an earlier
    // purchase left over.
    static void Purse(ECurrencyType type, int amount) {
        CurrencyTypeExtensions::Spend(type, CurrencyTypeExtensions::GetAmount(type));
        CurrencyTypeExtensions::Add(type, amount);
    }
};

// The from and onto cells are compared only when a merge is expected; other rows leave them empty.
struct BoardCase {
    const char* name;
    std::vector<int> board;
    int coins;
    BallsAction action;
    glm::ivec2 from, onto;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardRules : public SpendingRulesTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardRules, MergeFirstThenBuyWhileACellIsFreeAndTheCoinsCoverIt) {
    const BoardCase& c = GetParam();
    Lay(c.board);
    Purse(ECurrencyType::Soft, c.coins);
    EXPECT_EQ(SpendingRules::NextBallsAction(), c.action);
    const auto merge = SpendingRules::PairToMerge();
    // Checks both directions: a pair must exist for Merge, and none may exist for Buy or Nothing.
    // The assertion also ends the test before a mismatch reaches the cell checks.
    ASSERT_EQ(merge.has_value(), c.action == BallsAction::Merge);
    if (merge) {
        EXPECT_EQ(merge->from, c.from);
        EXPECT_EQ(merge->onto, c.onto);
    }
}

// The board is 3 wide: cells 0-2 are the first row. A ball costs 10 + 5 x the board's worth.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardRules,
    ::testing::Values(BoardCase{"NoCoinsNothingToDo", {1}, 14, BallsAction::Nothing, {}, {}},
                      BoardCase{"CoinsForTheNextBall", {1}, 15, BallsAction::Buy, {}, {}},
                      BoardCase{"APairComesBeforeBuying", {1, 2, 1}, 1000, BallsAction::Merge, {2, 0}, {0, 0}},
                      BoardCase{"TheLowestPairFirst", {2, 2, 3, 1, 1}, 0, BallsAction::Merge, {1, 1}, {0, 1}},
                      BoardCase{"AFullBoardWithoutPairs", {1, 2, 3, 4, 5, 6}, 100000, BallsAction::Nothing, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpendingRulesTest, TheFirstTalentThatCanBeBoughtInTheBadgesOrder) {
    Talents::TalentsManager& talents = Global::TalentsManager();
    // A failed ASSERT inside a lambda leaves only the lambda, so the test itself carries on after
    // a failed purchase.
    auto buy = [&](const Talents::TalentID& id) { ASSERT_TRUE(talents.Purhase(*talents.GetTalentType(id), id)); };
    auto next = SpendingRules::TalentToBuy();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->IsSame({0, -1, -1})) << "the free first talent, with no gems";
    buy(*next);
    Purse(ECurrencyType::Hard, 9);
    EXPECT_FALSE(SpendingRules::TalentToBuy()) << "the next main node costs 10";
    Purse(ECurrencyType::Hard, 13);
    buy(*SpendingRules::TalentToBuy());
    // Both branches open; 3 gems pay only the second branch's talent.
    Purse(ECurrencyType::Hard, 3);
    next = SpendingRules::TalentToBuy();
    ASSERT_TRUE(next);
    // The three numbers are main node, branch and place in the branch, counted from 0; -1 marks
    // the unused parts of a main node's id. Here it is BallsSpeed at 1 gem, chosen because Health
    // costs 5.
    EXPECT_TRUE(next->IsSame({1, 1, 0}));
    Purse(ECurrencyType::Hard, 100);
    next = SpendingRules::TalentToBuy();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->IsSame({1, 0, 0})) << "the first branch first, before anything further down";
}

} // namespace
