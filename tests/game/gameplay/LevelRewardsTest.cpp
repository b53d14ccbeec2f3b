// The rule of what a level attempt pays, without any screen: crowns or gems, coins with the start-level
// floors, battle-pass experience, merged and granted, and when the result may be multiplied.
#include "support/GameTest.h"

#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/gameplay/LevelRewards.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace Orvane;
using Rewards::ERewardType;

namespace {

class LevelRewardsTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseOwnAssets();
        WriteAsset("Parameters/GeneralParameters.json",
                   R"({"rewardsMultiplier": 3, "startLevelRewards": [50, 30]})");
    }
};

/// One reward as "<kind> <amount>" ("coins 50", "gems 5", "crowns 6", "experience 40").
std::string Describe(const Rewards::Reward& r) {
    switch (r.Type) {
    case ERewardType::Currency:
        return (r.Currency == ECurrencyType::Soft ? "coins " : "gems ") + std::to_string(r.Amount);
    case ERewardType::BattlePassExperience:
        return "experience " + std::to_string(r.Amount);
    case ERewardType::Crown:
        return "crowns " + std::to_string(r.Amount);
    }
    return "?";
}

std::vector<std::string> Describe(const Flow::LevelRewards& rewards) {
    std::vector<std::string> out;
    for (const Rewards::Reward& r : rewards.Rewards())
        out.push_back(Describe(r));
    return out;
}

struct Case {
    const char* name;
    bool won;
    int soft, hard;
    bool leave;
    int completedBefore; // completedLevels when the attempt ends
    int floorsBefore;    // startLevelReceivedRewards then
    std::vector<std::string> rewards;
    bool canMultiply;
    int floorsAfter;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Campaign : public LevelRewardsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Campaign, DecidesGrantsAndMovesTheFloorCounterOnce) {
    const Case& c = GetParam();
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    for (int i = 0; i < c.completedBefore; ++i)
        progress.CompleteLevel();
    for (int i = 0; i < c.floorsBefore; ++i)
        progress.ReceiveStartLevelReward();
    Flow::LevelResult result;
    result.Status = c.won ? Levels::ELevelCompletionStatus::Success : Levels::ELevelCompletionStatus::Failed;
    result.SoftReward = c.soft;
    result.HardReward = c.hard;
    result.LevelProgress = c.won ? 0.0f : 0.5f;
    result.IsLeave = c.leave;

    const Flow::LevelRewards rewards = Flow::LevelRewards::Receive(result);
    EXPECT_EQ(Describe(rewards), c.rewards);
    EXPECT_EQ(rewards.CanMultiply(), c.canMultiply);
    EXPECT_EQ(progress.StartLevelReceivedRewards(), c.floorsAfter);
    int coins = 0, gems = 0;
    for (const Rewards::Reward& r : rewards.Rewards())
        (r.Currency == ECurrencyType::Hard ? gems : coins) += r.Amount;
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), coins) << "granted unscaled";
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), gems);
    // Saved with the grant: a document read back holds the same.
    EXPECT_NE(StoredProgress().find("\"startLevelReceivedRewards\":" + std::to_string(c.floorsAfter)),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Results, Campaign,
    ::testing::Values(
        // The first win (completedLevels already 1): gems first, coins raised to the first floor.
        Case{"FirstWin", true, 3, 5, false, 1, 0, {"gems 5", "coins 50"}, false, 1},
        // The second floor is 30: 40 earned stay 40, yet a floor result is never multiplied.
        Case{"AboveTheFloor", true, 40, 5, false, 2, 1, {"gems 5", "coins 40"}, false, 2},
        // Past the floors: the counter still advances, and the bonus may multiply.
        Case{"FloorsUsedUp", true, 12, 5, false, 3, 2, {"gems 5", "coins 12"}, true, 3},
        // Leaving never uses a floor nor moves the counter.
        Case{"Leave", false, 40, 0, true, 0, 0, {"coins 40"}, true, 0},
        // A second loss of the first level: the floor went with the first loss.
        Case{"SecondLoss", false, 7, 0, false, 0, 1, {"coins 7"}, true, 1},
        // Nothing earned and nothing floored: nothing to grant or multiply.
        Case{"Nothing", false, 0, 0, true, 0, 0, {}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRewardsTest, APictureLevelPaysItsShareOfCrownsRoundedHalfToEvenAndNoGems) {
    Flow::LevelRewards::SetCrownReward([](bool isLeave) { return isLeave ? 4 : 10; });
    GameMode::Set(EGameMode::Content);
    for (int i = 0; i < 5; ++i) // past the floors
        Global::PlayerProgress().ReceiveStartLevelReward();
    struct Row {
        float standing;
        bool leave;
        std::vector<std::string> rewards;
    };
    const Row rows[] = {{0.4f, false, {"crowns 6"}},
                        {0.25f, false, {"crowns 8"}}, // 7.5 -> 8
                        {0.75f, false, {"crowns 2"}}, // 2.5 -> 2
                        {0.0f, true, {"crowns 4"}},   // the replay amount when leaving
                        {1.0f, false, {}}};
    for (const Row& row : rows) {
        Flow::LevelResult result;
        result.HardReward = 5; // a picture level pays crowns instead
        result.LevelProgress = row.standing;
        result.IsLeave = row.leave;
        EXPECT_EQ(Describe(Flow::LevelRewards::Build(result)), row.rewards) << row.standing;
    }
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerPoints(), 0) << "Build alone grants nothing";
}

TEST_F(LevelRewardsTest, BattlePassExperienceIsPaidOnlyDuringASeasonAndOnlyWhenItsSourceGivesSome) {
    for (int i = 0; i < 5; ++i)
        Global::PlayerProgress().ReceiveStartLevelReward();
    Flow::LevelResult won;
    won.Status = Levels::ELevelCompletionStatus::Success;
    won.SoftReward = 20;
    won.HardReward = 5;
    won.LevelProgress = 0.0f;
    // No source yet (the battle pass is not there): the row pays nothing.
    Global::PlayerProgress().BattlePassData().StartSeason();
    EXPECT_EQ(Describe(Flow::LevelRewards::Build(won)), (std::vector<std::string>{"gems 5", "coins 20"}));
    Flow::LevelRewards::SetGainedBattlePassExperience([] { return 40; });
    EXPECT_EQ(Describe(Flow::LevelRewards::Build(won)),
              (std::vector<std::string>{"gems 5", "coins 20", "experience 40"}));
    Global::PlayerProgress().BattlePassData().EndSeason();
    EXPECT_EQ(Describe(Flow::LevelRewards::Build(won)), (std::vector<std::string>{"gems 5", "coins 20"}));
}

} // namespace
