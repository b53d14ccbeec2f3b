// The store's free rewards: readiness is strict, each ready event comes once per readiness, claims save
// at once and pay the right amount; the coin-pack catalogue keeps only packs the store can sell and
// names the file and the pack of every one it leaves out.
#include "StoreFixture.h"

#include "engine/core/Log.h"
#include "game/core/TimeManager.h"
#include "game/store/StoreParameters.h"

#include <gmock/gmock.h>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

// Readiness comes from polling: the ready events are raised by a periodic check while frames run.
// The log is created before the first frame, so it sees the first check. StepSeconds(0.25f) rounds
// to 15 frames, enough for one check to fall inside.
TEST_F(StoreTest, AFreeRewardIsReadyOnlyOnceItsRemainingTimeIsBelowZero) {
    Store().Initialize();
    StoreEventLog log;
    StepSeconds(0.25f);
    EXPECT_THAT(log.Take(), ElementsAre("CoinsReady", "GemsReady")) << "a new game has both ready";

    Store().ClaimFreeCoins();
    EXPECT_THAT(log.Take(), ElementsAre("CoinsClaimed"));
    EXPECT_EQ(Store().RemainingTimeCoins(), 3600);
    struct Row {
        int64_t after;
        int64_t remaining;
        bool ready;
    };
    // Remaining time is the interval minus the seconds since the claim: 3600 - 3599 = 1, 3600 -
    // 3600 = 0, 3600 - 3601 = -1. The ready row has to stay last, as its event is not raised again
    // without another claim.
    for (const Row& row : {Row{3599, 1, false}, Row{3600, 0, false}, Row{3601, -1, true}}) {
        SCOPED_TRACE(row.after);
        // Set takes an absolute time, so the rows do not add up. The claim above was stamped at
        // kStartUnix.
        clock->Set(kStartUnix + row.after);
        EXPECT_EQ(Store().RemainingTimeCoins(), row.remaining);
        EXPECT_EQ(Store().IsFreeCoinsReady(), row.ready);
        StepSeconds(0.25f);
        // Gems were announced before and never claimed, so they stay silent here even though
        // checks keep running.
        EXPECT_EQ(log.Take(),
                  row.ready ? std::vector<std::string>{"CoinsReady"} : std::vector<std::string>{});
    }
}

TEST_F(StoreTest, EachReadyEventComesOnceAndAgainOnlyAfterAClaim) {
    Store().Initialize();
    StoreEventLog log;
    // Together with the two frames below this pins the first check to frame 12 or 13, about 0.2 s
    // in.
    Step(11); // 0.183 s: no check yet
    EXPECT_TRUE(log.events.empty());
    Step(2);
    EXPECT_THAT(log.Take(), ElementsAre("CoinsReady", "GemsReady"));
    StepSeconds(2.0f);
    EXPECT_TRUE(log.Take().empty()) << "ready stays ready, announced once";

    Store().ClaimFreeGems();
    // One second past the 86400 s interval, since exactly 86400 would leave 0 and not be ready.
    // The coins were never claimed, so they add no event.
    clock->Advance(86401);
    StepSeconds(0.25f);
    EXPECT_THAT(log.Take(), ElementsAre("GemsClaimed", "GemsReady"));
    clock->Advance(86401);
    StepSeconds(1.0f);
    EXPECT_TRUE(log.Take().empty()) << "not claimed since: no second announcement";
}

TEST_F(StoreTest, ClaimsSaveAtOnceAndPayCoinsScaledAndGemsAsTheyStand) {
    // 100 base coins * (1 + 20 * 0.05) = 200. Gems ignore the level and stay at 3.
    Global::PlayerProgress().SetCompletedLevels(20); // x 2 for coins
    const int64_t now = TimeManager::CurrentTime();
    Store().ClaimFreeCoins();
    Store().ClaimFreeGems();
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Store().FreeCoinsToReceive(), 200);
    EXPECT_EQ(Gems(), 3);
    // Read with no frame stepped since the claims, so the save has to happen inside them. The
    // search text also fixes the field order, gems before coins.
    const std::string stored = StoredProgress();
    EXPECT_NE(stored.find(R"("storeData":{"lastFreeGemsReceipt":)" + std::to_string(now) +
                          R"(,"lastFreeCoinsReceipt":)" + std::to_string(now) + "}"),
              std::string::npos)
        << stored;
    // A moved clock (the debug offset) moves readiness with it.
    TimeManager::SetHoursOffset(1);
    // The hour uses up exactly 3600 s. The minute offset adds to it, giving -60 for coins, while
    // gems still have 86400 - 3660 = 82740 s left.
    EXPECT_EQ(Store().RemainingTimeCoins(), 0);
    TimeManager::SetMinutesOffset(1);
    EXPECT_TRUE(Store().IsFreeCoinsReady());
    EXPECT_FALSE(Store().IsFreeGemsReady());
}

TEST_F(StoreTest, TheCatalogueKeepsSellablePacksAndNamesEveryOneItLeavesOut) {
    Engine::Log::Capture log;
    std::vector<int32_t> ids;
    for (const Integrations::IAP::IAPConfig* pack : Store().CoinPacks())
        ids.push_back(pack->ID());
    EXPECT_THAT(ids, ElementsAre(1, 2)) << "in page order";
    // The number after coinPacks/ is the zero-based place in the list [1, 5, 2, 6, 7, 9], not the
    // product id, so product 5 is at 1 and the unknown 9 at 5.
    EXPECT_EQ(log.Count("Parameters/StoreParameters.json: coinPacks/1: product 5 \"PaidInCoins\" of "
                        "DataBanks/IAPBank.json cannot be sold as a coin pack: priceType is Soft; coin packs "
                        "are sold for gems"),
              1);
    EXPECT_EQ(log.Count("coinPacks/3: product 6 \"Pass\""), 1);
    EXPECT_EQ(log.Count("coinPacks/4: product 7 \"OnlyGems\""), 1);
    EXPECT_EQ(log.Count("Parameters/StoreParameters.json: coinPacks/5: no product 9"), 1);
    // The page is built at every lobby: the same faults are not told again.
    log.Clear();
    EXPECT_EQ(Store().CoinPacks().size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, ImpossibleNumbersInTheParametersReadAsZeroWithTheirField) {
    // Replaces the fixture's file before this test first asks for the parameters.
    WriteAsset(
        "Parameters/StoreParameters.json",
        R"({"freeCoinsInterval": -5, "freeCoinsAmount": -1, "freeGemsInterval": 60, "freeGemsAmount": 2})");
    Engine::Log::Capture log;
    const Store::StoreParameters& p = Global::StoreParameters();
    EXPECT_EQ(p.FreeCoinsInterval(), 0);
    EXPECT_EQ(p.FreeCoinsAmount(), 0);
    // A valid field beside the bad ones keeps its value.
    EXPECT_EQ(p.FreeGemsInterval(), 60);
    EXPECT_TRUE(log.Contains("StoreParameters.json: /freeCoinsInterval: -5 is negative; using 0"));
    EXPECT_TRUE(log.Contains("StoreParameters.json: /freeCoinsAmount: -1 is negative; using 0"));
}

} // namespace
