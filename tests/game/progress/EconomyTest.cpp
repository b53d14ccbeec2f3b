/*
 * Checks currencies, coin conversion and rewards against the live progress, the stored text and
 * the events they raise. Rewards end in the balances, rank points and season experience that the
 * progress document saves, so a test grants something and then reads the getter, the store or
 * both. The fixture collects each CurrencyAmountChanged event in changes, and a test clears that
 * list when its set-up has raised events of its own. Sums stop at the ends of the int range
 * instead of wrapping.
 */
#include "ProgressFixture.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"
#include "game/progress/Reward.h"

#include <gmock/gmock.h>

#include <climits>
#include <vector>

using namespace Orvane;
using Rewards::ERewardType;
using Rewards::Reward;
using Rewards::RewardExtensions;

namespace {

class Economy : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // Creates the progress before subscribing, so that events raised while the new game is set
        // up would not end up in changes.
        Global::PlayerProgress();
        EventBus::CurrencyAmountChanged.Subscribe(this, [this](ECurrencyType c) { changes.push_back(c); });
    }
    std::vector<ECurrencyType> changes;
};

Reward Soft(int amount) {
    return Reward{ERewardType::Currency, ECurrencyType::Soft, amount, false};
}
Reward Hard(int amount) {
    return Reward{ERewardType::Currency, ECurrencyType::Hard, amount, false};
}

TEST_F(Economy, AddRaisesAndSavesEveryTime) {
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), 0);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 40);
    EXPECT_NE(StoredProgress().find(R"({"Currency":0,"Amount":40})"), std::string::npos);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 2);
    EXPECT_NE(StoredProgress().find(R"({"Currency":0,"Amount":42})"), std::string::npos);
    EXPECT_THAT(changes, ::testing::ElementsAre(ECurrencyType::Soft, ECurrencyType::Soft));
}

TEST_F(Economy, ASpendThatTheBalanceDoesNotCoverChangesNothing) {
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 9);
    // Drops the event of the Add above; the empty list below then proves that the refused spend
    // was silent.
    changes.clear();
    const std::string before = StoredProgress();
    EXPECT_FALSE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 10));
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 9);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(StoredProgress(), before);

    EXPECT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 9));
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 0);
    EXPECT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 0)); // still raises and saves
    EXPECT_THAT(changes, ::testing::ElementsAre(ECurrencyType::Hard, ECurrencyType::Hard));
}

TEST_F(Economy, BalancesSaturateAtTheLimits) {
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, INT_MAX);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 1000);
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), INT_MAX);
    // A negative spend adds; it must not wrap either.
    EXPECT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Soft, -5));
    // INT_MAX - (-5) lies beyond the int range, so the balance is held at INT_MAX.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), INT_MAX);
    // Add accepts negative amounts and lets a balance fall below zero; here it reaches INT_MIN and
    // the further -1 leaves it there.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, INT_MIN);
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, -1);
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), INT_MIN);
    // A plain balance minus amount would overflow here, so the refusal must not depend on a
    // difference that could wrap round to a positive number.
    EXPECT_FALSE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, INT_MAX));
}

TEST_F(Economy, CoinsScaleWithCompletedLevels) {
    EXPECT_EQ(CoinsHelper::ConvertCoins(0), 0);
    EXPECT_EQ(CoinsHelper::ConvertCoins(123), 123); // no completed level
    Global::PlayerProgress().SetCompletedLevels(10);
    EXPECT_EQ(CoinsHelper::ConvertCoins(50), 75); // (0.05 x 10 + 1) x 50
    // At ten completed levels the factor is 1.5, which takes INT_MAX out of range; the result is
    // capped.
    EXPECT_EQ(CoinsHelper::ConvertCoins(INT_MAX), INT_MAX);
}

TEST_F(Economy, RewardsGrantByKindAndScaleOnlySoftCurrency) {
    Global::PlayerProgress().SetCompletedLevels(10);
    EXPECT_EQ(Soft(50).ConvertedAmount(), 75);
    Reward fixed = Soft(50);
    fixed.DisableConverting = true;
    EXPECT_EQ(fixed.ConvertedAmount(), 50);
    EXPECT_EQ(Hard(50).ConvertedAmount(), 50);

    const Reward rewards[] = {Soft(50), fixed, Hard(3)};
    RewardExtensions::Receive(rewards);
    // Soft(50) is scaled to 75 at ten levels and the fixed one adds its plain 50, which gives 125.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), 125);
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 3);

    int experienceEvents = 0;
    EventBus::BattlePassSeasonExperienceChanged.Subscribe(this, [&] { ++experienceEvents; });
    const std::string before = StoredProgress();
    RewardExtensions::Receive(Reward{ERewardType::BattlePassExperience, ECurrencyType::Soft, 0, false});
    RewardExtensions::Receive(Reward{ERewardType::BattlePassExperience, ECurrencyType::Soft, -4, false});
    // Experience of zero or less is dropped here, with no event and no change to the stored text,
    // although BattlePassData().AddExperience itself takes negative amounts.
    EXPECT_EQ(experienceEvents, 0);
    EXPECT_EQ(StoredProgress(), before);
    RewardExtensions::Receive(Reward{ERewardType::BattlePassExperience, ECurrencyType::Soft, 30, false});
    EXPECT_EQ(experienceEvents, 1);
    EXPECT_EQ(Global::PlayerProgress().BattlePassData().SeasonExperience(), 30); // never scaled

    RewardExtensions::Receive(Reward{ERewardType::Crown, ECurrencyType::Soft, 7, false});
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerPoints(), 7);
    EXPECT_NE(StoredProgress().find(R"("playerPoints":7)"), std::string::npos);
}

TEST_F(Economy, MergingSumsEachKindAndLeavesItsInputAlone) {
    Reward crown{ERewardType::Crown, ECurrencyType::Hard, 2, false};
    Reward crownOtherCurrency{ERewardType::Crown, ECurrencyType::Soft, 1,
                              false}; // currency ignored for crowns
    std::vector<Reward> input = {Soft(10), Hard(1), Soft(5), crown, crownOtherCurrency};
    const std::vector<Reward> original = input;
    // Two rounds on the same input: a merge that added into it would show larger sums the second
    // time.
    for (int round = 0; round < 2; ++round) {
        // Results keep the order of first appearance: soft 10 + 5 = 15, hard 1, then crowns 2 + 1
        // = 3 across their two Currency values.
        std::vector<Reward> merged = RewardExtensions::ConvertRewards(input);
        ASSERT_EQ(merged.size(), 3u);
        EXPECT_EQ(merged[0].Currency, ECurrencyType::Soft);
        EXPECT_EQ(merged[0].Amount, 15);
        EXPECT_EQ(merged[1].Currency, ECurrencyType::Hard);
        EXPECT_EQ(merged[1].Amount, 1);
        EXPECT_EQ(merged[2].Type, ERewardType::Crown);
        EXPECT_EQ(merged[2].Amount, 3);
    }
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(input[i].Amount, original[i].Amount);
    EXPECT_EQ(RewardExtensions::ConvertRewards(std::vector<Reward>{Soft(INT_MAX), Soft(1)})[0].Amount,
              INT_MAX);
}

TEST_F(Economy, RewardsReadFromConfigurationByName) {
    Reward r;
    Engine::ReadContext ctx("reward");
    ASSERT_TRUE(Engine::FromJsonText(R"({"Type": "Crown", "Currency": "Hard", "Amount": 4})", r, ctx));
    // The text leaves out DisableConverting, and a missing key does not count as an error.
    EXPECT_EQ(ctx.ErrorCount(), 0);
    EXPECT_EQ(r.Type, ERewardType::Crown);
    EXPECT_EQ(r.Amount, 4);
    Rewards::RewardContentsConfig table;
    table.rewardsPairs.push_back({ERewardType::Currency, ECurrencyType::Hard, nullptr});
    EXPECT_EQ(table.GetRewardContentUI(Soft(1)), nullptr); // no pair for soft currency
}

} // namespace
