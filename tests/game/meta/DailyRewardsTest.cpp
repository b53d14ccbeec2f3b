// The daily rewards: the calendar rule and the offer rule as tables, then the manager on the game clock
// (days counted, gaps, the clock going back), claims paying merged rewards day after day round the
// week, and the saved record.
#include "support/GameTest.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/meta/DailyRewardsParameters.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/LobbyScreenQueueManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Orvane;
using namespace Orvane::DailyRewards;
using ::testing::ElementsAre;

namespace {

// --- the calendar rule --------------------------------------------------------------------------

struct CalendarRow {
    int received, days;
    const char* page; // one letter per day: R received, r ready, - blocked
};

void PrintTo(const CalendarRow& r, std::ostream* os) {
    *os << "claims " << r.received << ", days " << r.days;
}

std::string Page(int received, int days) {
    std::string page;
    for (int d = 0; d < DailyRewardsCalendar::DaysInWeek; ++d)
        switch (DailyRewardsCalendar::DayState(received, days, d)) {
        case EDayState::Received:
            page += 'R';
            break;
        case EDayState::ReadyToReceive:
            page += 'r';
            break;
        case EDayState::Blocked:
            page += '-';
            break;
        }
    return page;
}

class Calendar : public ::testing::TestWithParam<CalendarRow> {};

TEST_P(Calendar, ShowsEachDayReceivedReadyOrBlocked) {
    const CalendarRow& row = GetParam();
    EXPECT_EQ(Page(row.received, row.days), row.page);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Calendar,
    ::testing::Values(CalendarRow{0, 0, "-------"}, CalendarRow{0, 1, "r------"},
                      CalendarRow{0, 3, "rrr----"},
                      // days 1-2 received, 3-6 ready, 7 blocked; the next claim pays day 3
                      CalendarRow{9, 13, "RRrrrr-"},
                      // four claims wait but only day 7 is on this week's page...
                      CalendarRow{6, 10, "RRRRRRr"},
                      // ...and after it, days 1-3 of the next week
                      CalendarRow{7, 10, "rrr----"}, CalendarRow{3, 3, "RRR----"},
                      CalendarRow{7, 7, "-------"}, CalendarRow{0, 40, "rrrrrrr"},
                      // a damaged save: fewer days than claims, or a negative count
                      CalendarRow{5, 2, "RRRRR--"}, CalendarRow{-4, 2, "rr-----"}),
    [](const ::testing::TestParamInfo<CalendarRow>& info) {
        const CalendarRow& r = info.param;
        return "Received" + std::string(r.received < 0 ? "Minus" : "") +
               std::to_string(std::abs(r.received)) + "Days" + std::to_string(r.days);
    });

// --- the offer rule -----------------------------------------------------------------------------

struct OfferStep {
    int received, days;
    bool offered;
};
struct OfferRow {
    const char* name;
    int daysAtStart;
    std::vector<OfferStep> steps;
};

void PrintTo(const OfferRow& r, std::ostream* os) {
    *os << r.name;
}

class Offer : public ::testing::TestWithParam<OfferRow> {};

TEST_P(Offer, OffersOncePerRunAndForEachNewDayWhileAClaimWaits) {
    const OfferRow& row = GetParam();
    DailyRewardsOffer offer;
    offer.Reset(row.daysAtStart);
    for (size_t i = 0; i < row.steps.size(); ++i) {
        const OfferStep& s = row.steps[i];
        EXPECT_EQ(offer.Check(s.received, s.days), s.offered)
            << "check " << i << " (claims " << s.received << ", days " << s.days << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Offer,
    ::testing::Values(
        // The first check of a run with a claim waiting offers; later checks of the same day do not.
        OfferRow{"WaitingAtStart", 3, {{1, 3, true}, {1, 3, false}, {1, 3, false}}},
        // Nothing waits at start: no offer until a new day is counted.
        OfferRow{"NothingWaitingThenANewDay", 2, {{2, 2, false}, {2, 2, false}, {2, 3, true}, {2, 3, false}}},
        // Offered once, not claimed, then a new day: offered again.
        OfferRow{"AgainForEachNewDayWhileWaiting", 5, {{4, 5, true}, {4, 6, true}, {4, 7, true}}},
        // Claimed meanwhile: a new day offers again; claiming everything stops the offers.
        OfferRow{"ClaimedThenANewDay", 1, {{0, 1, true}, {1, 1, false}, {1, 2, true}, {2, 2, false}}},
        // A first day counted during the run (the system opened): offered at once.
        OfferRow{"FirstDayDuringTheRun", 0, {{0, 0, false}, {0, 1, true}}},
        // A changed count with nothing waiting (claims ahead of days in a damaged save): no offer.
        OfferRow{"ChangedCountNothingWaiting", 4, {{4, 4, false}, {6, 5, false}}}),
    [](const ::testing::TestParamInfo<OfferRow>& info) { return std::string(info.param.name); });

// --- the manager --------------------------------------------------------------------------------

class RecordedScreens : public IDailyRewardsScreens {
public:
    explicit RecordedScreens(std::vector<std::vector<Rewards::Reward>>* shown) : shown(shown) {}
    void ShowPopup() override {}
    void ShowRewards(std::span<const Rewards::Reward> rewards) override {
        shown->emplace_back(rewards.begin(), rewards.end());
    }

private:
    std::vector<std::vector<Rewards::Reward>>* shown;
};

class DailyRewardsManagerTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteAsset("Parameters/BallsParameters.json",
                   R"({"inventorySizes": [[3, 2]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/GeneralParameters.json", R"({"coinsRewardStepPerLevel": 0.05})");
        WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": false})");
        // Day 1 lists coins twice: a claim merges them. Day d (2 to 7) pays d x 100 coins.
        std::string days = R"({"rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 10},
                                           {"Type": "Currency", "Currency": "Hard", "Amount": 1},
                                           {"Type": "Currency", "Currency": "Soft", "Amount": 5}]})";
        for (int d = 2; d <= 7; ++d)
            days += R"(, {"rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": )" +
                    std::to_string(d * 100) + "}]}";
        WriteAsset("Parameters/DailyRewardsParameters.json", R"({"dailyRewards": [)" + days + "]}");
        // Open from the start, so the counts below are those of the calendar alone.
        WriteAsset("Parameters/MetaSystemsParameters.json",
                   R"({"metaSystems": [{"type": "DailyRewards", "levelToUnlock": 1}]})");
        Global::PlayerProgress();
        EventBus::DailyRewardUpdated.Subscribe(this, [this] { ++updates; });
        EventBus::DailyRewardReceived.Subscribe(this, [this](int index) { received.push_back(index); });
        Manager().SetScreens(std::make_unique<RecordedScreens>(&shown));
    }
    static DailyRewardsManager& Manager() { return Global::DailyRewardsManager(); }
    static DailyRewardsData& Data() { return Global::PlayerProgress().DailyRewardsData(); }
    static int32_t Coins() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft); }
    static int32_t Gems() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard); }

    int updates = 0;
    std::vector<int> received;
    std::vector<std::vector<Rewards::Reward>> shown;
};

TEST_F(DailyRewardsManagerTest, DaysAreCountedOnTheGameClockOncePerChangeOfDate) {
    Manager().Initialize();
    EXPECT_EQ(Data().CountDayInGame(), 1) << "the first day counts at start-up";
    EXPECT_EQ(Data().LastDateInGame(), TimeManager::CurrentDate());
    EXPECT_EQ(updates, 1);
    Step(30);
    EXPECT_EQ(Data().CountDayInGame(), 1);

    // Kept running across midnight: counted within 0.2 s.
    clock->Advance(12 * 3600);
    Step(13);
    EXPECT_EQ(Data().CountDayInGame(), 2);
    // A week without the game counts one day, not seven.
    clock->Advance(7 * 86400);
    Step(13);
    EXPECT_EQ(Data().CountDayInGame(), 3);
    // Any change of date counts, backwards too.
    TimeManager::SetDaysOffset(-1);
    Step(13);
    EXPECT_EQ(Data().CountDayInGame(), 4);
    EXPECT_EQ(updates, 4);
    EXPECT_NE(StoredProgress().find(R"("dailyRewardsData":{"countDayInGame":4,)"), std::string::npos);
}

TEST_F(DailyRewardsManagerTest, NoDayCountsWhileTheSystemIsClosedAndTheDayItOpensIsOfferedAtOnce) {
    WriteAsset("Parameters/MetaSystemsParameters.json",
               R"({"metaSystems": [{"type": "DailyRewards", "levelToUnlock": 4}]})");
    Manager().Initialize();
    clock->Advance(86400);
    Step(13);
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Data().CountDayInGame(), 0);
    EXPECT_EQ(Manager().OffersMade(), 0);

    Global::PlayerProgress().SetCompletedLevels(3); // the system opens with the third level won
    Step(13);
    EXPECT_EQ(Data().CountDayInGame(), 1);
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Manager().OffersMade(), 1);
    EXPECT_EQ(Global::LobbyScreenQueueManager().Processes().size(), 1u) << "queued for the lobby";
}

TEST_F(DailyRewardsManagerTest, ClaimsPayTheCalendarRoundTheWeekWithMergedRewards) {
    Manager().Initialize();
    // Claim 1 pays day 1 merged: the coins once, with their sum.
    Manager().ClaimDailyReward();
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(Gems(), 1);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 2u);
    EXPECT_EQ(shown[0][0].Currency, ECurrencyType::Soft);
    EXPECT_EQ(shown[0][0].Amount, 15);
    EXPECT_EQ(shown[0][1].Amount, 1);
    EXPECT_FALSE(Manager().HasNotClaimedDailyReward());
    EXPECT_NE(StoredProgress().find(R"("dailyRewardsCountReceived":1,)"), std::string::npos);

    // Claims 2 to 7 pay days 2 to 7; the eighth pays day 1 again, the same amounts as the first time.
    for (int claim = 2; claim <= 8; ++claim)
        Manager().ClaimDailyReward();
    EXPECT_THAT(received, ElementsAre(0, 1, 2, 3, 4, 5, 6, 0));
    EXPECT_EQ(Coins(), 15 + (200 + 300 + 400 + 500 + 600 + 700) + 15);
    EXPECT_EQ(Gems(), 2);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[7][0].Amount, 15) << "the calendar's own rewards were not changed by merging";
    EXPECT_EQ(Global::DailyRewardsParameters().RewardsOfDay(0)[0].Amount, 10);

    // Coins are scaled with the completed levels when granted.
    Global::PlayerProgress().SetCompletedLevels(20);
    const int32_t before = Coins();
    Manager().ClaimDailyReward(); // day 2: 200 coins, x 2
    EXPECT_EQ(Coins() - before, 400);
}

TEST_F(DailyRewardsManagerTest, ThePopupIsOfferedAtTheLobbyOncePerRunAndForNewDaysWhileAClaimWaits) {
    Manager().Initialize();
    EXPECT_EQ(Manager().OffersMade(), 0) << "offers wait for the lobby";
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Manager().OffersMade(), 1);
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Manager().OffersMade(), 1);
    // A new day while the first is still unclaimed.
    clock->Advance(86400);
    Step(13);
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Manager().OffersMade(), 2);
    Manager().ClaimDailyReward();
    Manager().ClaimDailyReward();
    clock->Advance(86400);
    Step(13);
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Manager().OffersMade(), 3);
}

TEST_F(DailyRewardsManagerTest, TheCountdownRunsToTheNextLocalMidnight) {
    Manager().Initialize();
    EXPECT_EQ(Manager().RemainingTime(), 12 * 3600); // the manual clock stands at 12:00
    clock->SetUtcOffset(3 * 3600);                   // 15:00 in a zone three hours east
    EXPECT_EQ(Manager().RemainingTime(), 9 * 3600);
    clock->Advance(9 * 3600 - 1);
    EXPECT_EQ(Manager().RemainingTime(), 1);
}

TEST_F(DailyRewardsManagerTest, ACalendarOfTheWrongLengthIsReportedAndAMissingDayPaysNothing) {
    WriteAsset("Parameters/DailyRewardsParameters.json",
               R"({"dailyRewards": [{"rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 10}]},
                                    {"rewards": []}]})");
    Engine::Log::Capture log;
    const DailyRewardsParameters& p = Global::DailyRewardsParameters();
    EXPECT_TRUE(log.Contains("DailyRewardsParameters.json: /dailyRewards: 2 days for a calendar of 7"));
    EXPECT_TRUE(log.Contains("/dailyRewards/1/rewards: day 2 has no rewards"));
    EXPECT_TRUE(p.RewardsOfDay(5).empty());
    Manager().Initialize();
    for (int claim = 0; claim < 4; ++claim)
        Manager().ClaimDailyReward();
    EXPECT_EQ(Coins(), 10);
    EXPECT_THAT(received, ElementsAre(0, 1, 2, 3));
}

} // namespace
