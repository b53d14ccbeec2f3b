// The event trackers: what each kind reports, the gem-spending arithmetic, the shared day-switch date,
// and the type tag that picks a kind in designer JSON.
#include "MetaFixture.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/meta/EventTrackers.h"
#include "game/progress/Currencies.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Orvane;
using namespace Orvane::EventTrackers;

namespace {

/// A started tracker of a kind with a recorder of its reports.
struct Recorded {
    explicit Recorded(std::string_view kind) : tracker(CreateEventTracker(kind)) {
        tracker->EventFired.Subscribe(this, [this](int32_t amount) { reports.push_back(amount); });
        tracker->Start();
    }
    ~Recorded() {
        tracker->EventFired.UnsubscribeAll(this);
        tracker->Stop();
    }
    std::unique_ptr<EventTrackerBase> tracker;
    std::vector<int32_t> reports;
};

class Trackers : public MetaTest {};

TEST_F(Trackers, SpendHardReportsWhatTheGemBalanceFell) {
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 100);
    Recorded spend("SpendHard");
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 30)); // one purchase of 30
    EXPECT_THAT(spend.reports, ::testing::ElementsAre(30));

    spend.reports.clear();
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 10); // a gain moves the reference, reports nothing
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 500);
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 5));
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Soft, 400));
    EXPECT_THAT(spend.reports, ::testing::ElementsAre(5));

    // Changes while stopped are not seen; the next start takes the balance afresh.
    spend.reports.clear();
    spend.tracker->Stop();
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 7));
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 50);
    spend.tracker->Start();
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 2));
    EXPECT_THAT(spend.reports, ::testing::ElementsAre(2));
}

TEST_F(Trackers, EachBusKindReportsOnePerEventAndNothingForTheOthers) {
    struct Case {
        const char* kind;
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"ChoiceSkill", [] { EventBus::PerkSelected.Raise(); }},
        {"DestroyCubes", [] { EventBus::CubeDestroyed.Raise(nullptr); }},
        {"EnemyDeath", [] { EventBus::EnemyDeath.Raise(); }},
        {"LaunchBalls", [] { EventBus::BallLaunched.Raise(); }},
        {"LevelComplete", [] { EventBus::LevelCompleted.Raise(); }},
        {"StartLevel", [] { EventBus::LevelStarted.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Recorded r(c.kind);
        ASSERT_NE(r.tracker, nullptr);
        EXPECT_EQ(r.tracker->Kind(), c.kind);
        for (const Case& other : cases)
            other.raise();
        c.raise();
        EXPECT_THAT(r.reports, ::testing::ElementsAre(1, 1));
        // A second Start does not subscribe twice; after Stop nothing is heard.
        r.tracker->Start();
        c.raise();
        EXPECT_EQ(r.reports.size(), 3u);
        r.tracker->Stop();
        c.raise();
        EXPECT_EQ(r.reports.size(), 3u);
    }
}

TEST_F(Trackers, DaySwitchReportsOncePerNewDayWhicheverTrackerChecksFirst) {
    // A new game (saved date 0): the first day-switch tracker reports at once and stores today.
    Recorded quests("DaySwitch");
    EXPECT_THAT(quests.reports, ::testing::ElementsAre(1));
    EXPECT_EQ(Global::PlayerProgress().EventTrackersData().LastDateInGame(), TimeManager::CurrentDate());
    EXPECT_NE(StoredProgress().find("\"eventTrackersData\":{\"lastDateInGame\":" +
                                    std::to_string(TimeManager::CurrentDate())),
              std::string::npos);

    // A second one started the same day sees no change.
    Recorded achievements("DaySwitch");
    EXPECT_TRUE(achievements.reports.empty());
    StepSeconds(3.0f);
    EXPECT_EQ(quests.reports.size() + achievements.reports.size(), 1u);

    // After midnight exactly one of the two reports, within a second of game time.
    PassMidnight();
    StepSeconds(1.1f);
    EXPECT_EQ(quests.reports.size() + achievements.reports.size(), 2u);
    StepSeconds(3.0f);
    EXPECT_EQ(quests.reports.size() + achievements.reports.size(), 2u);

    // Any change of date counts, also one backwards.
    clock->Advance(-2 * 86400);
    StepSeconds(1.1f);
    EXPECT_EQ(quests.reports.size() + achievements.reports.size(), 3u);
}

TEST_F(Trackers, DaySwitchStoppedFromInsideItsFirstCheckStaysStopped) {
    auto tracker = CreateEventTracker("DaySwitch");
    int reports = 0;
    tracker->EventFired.Subscribe(this, [&](int32_t) {
        ++reports;
        tracker->Stop(); // what a quest of target 1 does when it completes
    });
    tracker->Start();
    EXPECT_EQ(reports, 1);
    PassMidnight();
    StepSeconds(2.0f);
    EXPECT_EQ(reports, 1);
    tracker->EventFired.UnsubscribeAll(this);
}

TEST_F(Trackers, ATrackerThatDiesStartedLeavesNoListenerBehind) {
    const size_t before = EventBus::BallLaunched.ListenerCount();
    {
        auto tracker = CreateEventTracker("LaunchBalls");
        tracker->Start();
        EXPECT_EQ(EventBus::BallLaunched.ListenerCount(), before + 1);
    }
    EXPECT_EQ(EventBus::BallLaunched.ListenerCount(), before);
    EventBus::BallLaunched.Raise(); // would reach a dead tracker otherwise
}

TEST_F(Trackers, TheKindComesFromItsTypeTagAndAnUnknownTagNamesTheFileAndEntry) {
    struct Holder {
        std::vector<std::unique_ptr<EventTrackerBase>> trackers;
        static void Describe(Engine::Fields<Holder>& f) { f.Field("trackers", &Holder::trackers); }
    };
    for (std::string_view tag : EventTrackerKinds()) {
        auto t = CreateEventTracker(tag);
        ASSERT_NE(t, nullptr) << tag;
        EXPECT_EQ(t->Kind(), tag);
        EXPECT_EQ(CreateEventTracker(std::string(tag) + "EventTracker")->Kind(), tag)
            << "the class name works too";
    }
    EXPECT_EQ(EventTrackerKinds().size(), 8u);

    Holder holder;
    Engine::ReadContext ctx("assets/Parameters/DailyQuestsParameters.json");
    ctx.reportUnknownKeys = true;
    Engine::Log::Capture log;
    ASSERT_TRUE(Engine::FromJsonText(
        R"({"trackers": [{"kind": "LaunchBalls"}, {"kind": "JumpHigh"}, {}, "DestroyCubes", null]})", holder,
        ctx));
    ASSERT_EQ(holder.trackers.size(), 5u);
    EXPECT_TRUE(IsKind<LaunchBallsEventTracker>(holder.trackers[0]));
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(holder.trackers[i], nullptr) << i;
    EXPECT_EQ(ctx.ErrorCount(), 3);
    EXPECT_TRUE(
        log.Contains("assets/Parameters/DailyQuestsParameters.json: /trackers/1/kind: unknown tracker kind "
                     "\"JumpHigh\""));
    EXPECT_TRUE(log.Contains("/trackers/2: the tracker has no \"kind\""));
    EXPECT_TRUE(log.Contains("/trackers/3: expected a tracker"));

    // Written back as its tag.
    EXPECT_EQ(Engine::WriteValue(holder.trackers[0]).dump(), R"({"kind":"LaunchBalls"})");
}

TEST_F(Trackers, BothPoolsOnTheDaySwitchKindAreReported) {
    Engine::Log::Capture log;
    EXPECT_TRUE(CheckDaySwitchPools(true, "quests.json", false, "achievements.json"));
    EXPECT_TRUE(CheckDaySwitchPools(false, "quests.json", true, "achievements.json"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(CheckDaySwitchPools(true, "quests.json", true, "achievements.json"));
    EXPECT_TRUE(log.Contains("quests.json and achievements.json both use the DaySwitch tracker"));
}

} // namespace
