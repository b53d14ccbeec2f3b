// The talent tree's states, purchases and summed effects, on a small tree of the test's own.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "game/balls/BallsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Talents;

namespace {

// Node 0 A (damage), node 1 B (price) with branches [X (damage), Y (speed)] and [Z (expand)], node 2 C
// (health), node 3 D (coins).
constexpr const char* kTree = R"({
  "nodes": [
    {"Talent": "BallsDamage"},
    {"Talent": "BallsPrice", "UseBranches": true,
     "Branches": [{"Talents": ["BallsDamage", "BallsSpeed"]}, {"Talents": ["ExpandInventory"]}]},
    {"Talent": "Health"},
    {"Talent": "Coins"}
  ],
  "talentInfos": [
    {"Talent": "BallsDamage", "Price": 10, "Value": 0.1},
    {"Talent": "BallsSpeed", "Price": 10, "Value": 0.05},
    {"Talent": "BallsPrice", "Price": 20, "Value": 0.1},
    {"Talent": "ExpandInventory", "Price": 30, "Value": 1},
    {"Talent": "Health", "Price": 40, "Value": 25}
  ]
})";

// Exercises talent states, purchases and summed effects on a four-node tree small enough to work
// out by hand. SetUp writes the parameter files first and initializes the managers afterwards, so
// they start from this tree and not the shipped one. Tests give themselves gems, buy through the
// manager, and then read back states, balance and the recorded purchases. Positions are written as
// node, branch and place in the branch, with -1, -1 for the node itself. Buying has to follow the
// chain, so most tests purchase node 0 and node 1 before reaching the part they examine.
class Talents : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteAsset("Parameters/TalentsParameters.json", kTree);
        WriteAsset(
            "Parameters/BallsParameters.json",
            R"({"inventorySizes": [[3, 2], [4, 3]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/GeneralParameters.json", "{}");
        WriteAsset("Parameters/CreativesParameters.json", "{}");
        Global::BallsManager().Initialize();
        Global::TalentsManager().Initialize();
    }
    TalentsManager& M() { return Global::TalentsManager(); }
    static int Gems() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard); }
    static void GiveGems(int n) { CurrencyTypeExtensions::Add(ECurrencyType::Hard, n); }
    // Reads the purchases from the player's progress rather than from the manager, so a test sees
    // what was actually recorded.
    static const std::vector<TalentID>& Bought() {
        return Global::PlayerProgress().TalentsData().PurchasedTalents();
    }
};

TEST_F(Talents, OnlyTheFirstNodeIsReadyAndItIsFree) {
    EXPECT_EQ(M().GetTalentState({0, -1, -1}), ETalentState::Ready);
    EXPECT_EQ(M().GetTalentState({1, -1, -1}), ETalentState::Inactive);
    EXPECT_EQ(M().GetTalentState({1, 0, 0}), ETalentState::Inactive);
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(M().CanPurhase({0, -1, -1}));
    EXPECT_TRUE(M().CanPurchaseAnyTalent());
    // BallsDamage is priced at 10 in talentInfos, yet this succeeds with no gems and leaves the
    // balance at 0: the first node costs nothing.
    EXPECT_TRUE(M().Purhase(ETalentType::BallsDamage, {0, -1, -1}));
    EXPECT_EQ(M().GetTalentState({0, -1, -1}), ETalentState::Purchased);
    EXPECT_EQ(Gems(), 0);
    // Node 1 is Ready now but costs 20 gems the player does not have.
    EXPECT_EQ(M().GetTalentState({1, -1, -1}), ETalentState::Ready);
    EXPECT_FALSE(M().CanPurhase({1, -1, -1}));
    // Being Ready is not enough here; the answer also depends on whether the player can pay.
    EXPECT_FALSE(M().CanPurchaseAnyTalent());
}

TEST_F(Talents, BranchesOpenTogetherAndOneFinishedBranchContinuesTheChain) {
    GiveGems(1000);
    ASSERT_TRUE(M().Purhase(ETalentType::BallsDamage, {0, -1, -1}));
    ASSERT_TRUE(M().Purhase(ETalentType::BallsPrice, {1, -1, -1}));
    // Buying the node opens the first talent of both branches at once, while the second talent of
    // branch 0 still waits for the one before it.
    EXPECT_EQ(M().GetTalentState({1, 0, 0}), ETalentState::Ready);
    EXPECT_EQ(M().GetTalentState({1, 0, 1}), ETalentState::Inactive);
    EXPECT_EQ(M().GetTalentState({1, 1, 0}), ETalentState::Ready);
    EXPECT_EQ(M().GetTalentState({2, -1, -1}), ETalentState::Inactive);
    // Branch 1 holds a single talent, so this purchase finishes it and makes node 2 Ready. Branch
    // 0 is neither closed nor advanced by that and can still be bought.
    ASSERT_TRUE(M().Purhase(ETalentType::ExpandInventory, {1, 1, 0}));
    EXPECT_EQ(M().GetTalentState({2, -1, -1}), ETalentState::Ready);
    EXPECT_EQ(M().GetTalentState({1, 0, 0}), ETalentState::Ready);
    EXPECT_EQ(M().GetTalentState({1, 0, 1}), ETalentState::Inactive);
    EXPECT_EQ(Gems(), 1000 - 20 - 30);
}

TEST_F(Talents, SumsAndMultipliersCountEachBoughtPositionOfTheType) {
    GiveGems(1000);
    EXPECT_FLOAT_EQ(M().GetTotalValueSum(ETalentType::BallsDamage), 0.0f);
    // With nothing bought the product is empty and stays at 1, so it changes nothing it is
    // multiplied with.
    EXPECT_FLOAT_EQ(M().GetTotalValueMultiplier(ETalentType::BallsPrice, true), 1.0f);
    ASSERT_TRUE(M().Purhase(ETalentType::BallsDamage, {0, -1, -1}));
    ASSERT_TRUE(M().Purhase(ETalentType::BallsPrice, {1, -1, -1}));
    ASSERT_TRUE(M().Purhase(ETalentType::BallsDamage, {1, 0, 0}));
    ASSERT_TRUE(M().Purhase(ETalentType::BallsSpeed, {1, 0, 1}));
    // Two positions hold BallsDamage and each adds the type's value: 0.1 + 0.1 = 0.2, so 1.2 with
    // the base.
    EXPECT_NEAR(1.0f + M().GetTotalValueSum(ETalentType::BallsDamage), 1.2f, 1e-6f);
    EXPECT_NEAR(M().GetTotalValueSum(ETalentType::BallsSpeed), 0.05f, 1e-7f);
    EXPECT_FLOAT_EQ(M().GetTotalValueSum(ETalentType::Coins), 0.0f);
    // Two price talents of 0.1 on a separate tree position would give 0.81; one gives 0.9.
    EXPECT_NEAR(M().GetTotalValueMultiplier(ETalentType::BallsPrice, true), 0.9f, 1e-6f);
    // With true each position multiplies by one minus the value, 0.9 * 0.9 = 0.81; with false it
    // multiplies by the value itself, 0.1 * 0.1 = 0.01.
    EXPECT_NEAR(M().GetTotalValueMultiplier(ETalentType::BallsDamage, true), 0.81f, 1e-6f);
    EXPECT_NEAR(M().GetTotalValueMultiplier(ETalentType::BallsDamage, false), 0.01f, 1e-7f);
}

TEST_F(Talents, PurchaseSpendsFirstAndRecordsOnlyWhatWasPaidFor) {
    ASSERT_TRUE(M().Purhase(ETalentType::BallsDamage, {0, -1, -1}));
    int raised = 0;
    // Subscribed after the free purchase, so the count starts at zero for the attempts below.
    EventBus::TalentPurchased.Subscribe(this, [&] { ++raised; });
    GiveGems(15); // node 1 costs 20
    Engine::Log::Capture capture;
    EXPECT_FALSE(M().Purhase(ETalentType::BallsPrice, {1, -1, -1}));
    EXPECT_EQ(Bought().size(), 1u);
    EXPECT_EQ(Gems(), 15);
    // Not ready, already bought, not a position, and the wrong type are all refused.
    EXPECT_FALSE(M().Purhase(ETalentType::Health, {2, -1, -1}));
    EXPECT_FALSE(M().Purhase(ETalentType::BallsDamage, {0, -1, -1}));
    EXPECT_FALSE(M().Purhase(ETalentType::BallsDamage, {7, -1, -1}));
    // Lifts the balance to 115, so the next refusal cannot be put down to the 20 gems node 1
    // costs.
    GiveGems(100);
    EXPECT_FALSE(M().Purhase(ETalentType::Coins, {1, -1, -1}));
    EXPECT_EQ(Bought().size(), 1u);
    EXPECT_EQ(Gems(), 115);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(capture.Contains("not Ready"));
    // The saved document holds only the paid purchases.
    EXPECT_TRUE(M().Purhase(ETalentType::BallsPrice, {1, -1, -1}));
    EXPECT_EQ(Gems(), 95);
    EXPECT_EQ(raised, 1);
    // The match is on exact text, including field order and missing spaces. The closing bracket
    // right after the second entry shows that no refused attempt was stored.
    EXPECT_NE(
        StoredProgress().find(R"("purchasedTalents":[{"NodeIndex":0,"BranchIndex":-1,"BranchNodeIndex":-1},)"
                              R"({"NodeIndex":1,"BranchIndex":-1,"BranchNodeIndex":-1}])"),
        std::string::npos);
}

TEST_F(Talents, ExpandingTheInventoryGrowsTheBoardBeforeThePurchaseIsAnnounced) {
    GiveGems(100);
    ASSERT_TRUE(M().Purhase(ETalentType::BallsDamage, {0, -1, -1}));
    ASSERT_TRUE(M().Purhase(ETalentType::BallsPrice, {1, -1, -1}));
    int widthSeen = 0;
    // The width is read inside the handler because only there can the order be seen. The board
    // starts 3 wide, so a 4 means it had already grown when the event was raised; reading it after
    // Purhase returned would prove nothing about that.
    EventBus::TalentPurchased.Subscribe(this,
                                        [&] { widthSeen = Global::BallsManager().GetMatrix().Width(); });
    ASSERT_TRUE(M().Purhase(ETalentType::ExpandInventory, {1, 1, 0}));
    EXPECT_EQ(widthSeen, 4);
    EXPECT_EQ(Global::BallsManager().GetMatrix().Height(), 3);
    EXPECT_EQ(Global::BallsManager().GetLevel(0, 0), 1);
}

TEST_F(Talents, SavedIdsTheTreeNoLongerHasAndMissingPricesAreSkippedWithALogLine) {
    // Writes the ids straight into the saved data, past the checks in Purhase, to get entries that
    // a normal purchase would refuse.
    auto& data = Global::PlayerProgress().TalentsData();
    data.PurchaseTalent({0, -1, -1});
    data.PurchaseTalent({9, -1, -1}); // the tree has 4 nodes
    data.PurchaseTalent({1, 5, 0});   // node 1 has 2 branches
    data.PurchaseTalent({3, -1, -1}); // Coins: no price entry
    Engine::Log::Capture capture;
    // SetUp has already initialized the manager once; this second call makes it take in the ids
    // added since. The capture has to be in place by then to catch the log lines.
    M().Initialize();
    EXPECT_TRUE(capture.Contains("purchasedTalents[1] = (9, -1, -1) is not a position"));
    EXPECT_TRUE(capture.Contains("purchasedTalents[2] = (1, 5, 0) is not a position"));
    // The valid entry beside the rejected ones still counts, giving the 0.1 of node 0.
    EXPECT_FLOAT_EQ(M().GetTotalValueSum(ETalentType::BallsDamage), 0.1f);
    EXPECT_EQ(M().GetTalentState({9, -1, -1}), ETalentState::Inactive);
    // Node 3 is a real position and recorded as bought, but its type has no entry to take a value
    // from. It therefore adds 0 to the sum and leaves the multiplier at 1.
    EXPECT_FLOAT_EQ(M().GetTotalValueSum(ETalentType::Coins), 0.0f);
    EXPECT_FLOAT_EQ(M().GetTotalValueMultiplier(ETalentType::Coins, false), 1.0f);
    EXPECT_TRUE(capture.Contains("talentInfos has no entry for Coins"));
    EXPECT_FALSE(M().CanPurhase({3, -1, -1}));
}

} // namespace
