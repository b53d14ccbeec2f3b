// The achievements: ladders and claims, completion, the checks when the list loads, content levels and
// the opening at its level.
#include "MetaFixture.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/meta/Achievements.h"
#include "game/meta/DailyQuests.h"
#include "game/progress/Currencies.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Orvane;
using namespace Orvane::Achievements;

namespace {

// Each test writes its own achievement list, starts the manager and raises game events on the bus.
// The trackers turn those events into progress, and a claim pays gems and moves the tracker on to
// its next threshold. The list is written before anything reads the parameters. The event bus, the
// game mode and the player's progress are shared state, so the order of the calls in a test is
// part of what it checks.
class AchievementsTest : public MetaTest {
protected:
    static AchievementsManager& M() { return Global::AchievementsManager(); }
    static AchievementTracker& First() {
        EXPECT_FALSE(M().AchievementTrackers().empty());
        return *M().AchievementTrackers().front();
    }
    // Opens the systems before initializing the manager. A test that needs the achievements still
    // closed calls M().Initialize() itself.
    static void Start() {
        OpenSystems();
        M().Initialize();
    }
    /// Claims while ready; the threshold seen before each claim.
    static std::vector<int32_t> ClaimAll(AchievementTracker& a) {
        std::vector<int32_t> paid;
        // The cap of 100 ends the loop for a ladder that never runs out, so such a mistake fails
        // the comparison instead of hanging the test.
        while (a.IsReadyToClaim() && paid.size() < 100) {
            // Read before the claim, because claiming moves the tracker to its next threshold.
            paid.push_back(a.GetMaxProgress());
            a.ClaimReward();
        }
        return paid;
    }
};

// One row of the table below. progress is the number of cubes destroyed, paid the thresholds
// expected from claiming until nothing is ready, and nextThreshold is checked only while the
// ladder is not completed, so a finished row may hold 0.
struct Ladder {
    const char* name;
    const char* targets;
    bool infinite;
    int interval;
    int progress;
    std::vector<int32_t> paid;
    int32_t nextThreshold;
    bool completed;
};

class Ladders : public AchievementsTest, public ::testing::WithParamInterface<Ladder> {};

TEST_P(Ladders, EachClaimPaysOneThreshold) {
    const Ladder& l = GetParam();
    WriteAchievements(Achievement(1, l.targets, "DestroyCubes", l.infinite, l.interval, 10));
    Start();
    for (int i = 0; i < l.progress; ++i)
        EventBus::CubeDestroyed.Raise(nullptr);
    AchievementTracker& a = First();
    EXPECT_EQ(ClaimAll(a), l.paid);
    // The cycle counts claims, so it equals the number of thresholds paid.
    EXPECT_EQ(a.GetCycle(), static_cast<int32_t>(l.paid.size()));
    EXPECT_EQ(Gems(), 10 * static_cast<int>(l.paid.size())) << "the same gems at every threshold";
    EXPECT_EQ(a.GetProgress(), l.progress) << "claims never take progress away";
    EXPECT_EQ(a.IsCompleted(), l.completed);
    if (!l.completed) {
        EXPECT_EQ(a.GetMaxProgress(), l.nextThreshold);
    }
}

// Reaching a threshold exactly is enough: 300 cubes pay 10, 50, 100, 200 and 300, and the next is
// 400. Past its last target an infinite ladder rises by the interval, so 10 with interval 5 and 22
// cubes pays 10, 15 and 20 and then waits for 25. A finite ladder of 5 and 20 is completed once
// both are paid.
INSTANTIATE_TEST_SUITE_P(
    Achievements, Ladders,
    ::testing::Values(
        Ladder{
            "Infinite10_50_100Every100", "10, 50, 100", true, 100, 300, {10, 50, 100, 200, 300}, 400, false},
        Ladder{"Infinite10Every5", "10", true, 5, 22, {10, 15, 20}, 25, false},
        Ladder{"Finite5_20WithProgress25", "5, 20", false, 0, 25, {5, 20}, 0, true},
        Ladder{"ProgressKeptAfterAClaim", "10, 50", false, 0, 12, {10}, 50, false},
        Ladder{"NothingYet", "10, 50", false, 0, 9, {}, 10, false}),
    [](const ::testing::TestParamInfo<Ladder>& info) { return std::string(info.param.name); });

TEST_F(AchievementsTest, TheLastThresholdOfAFiniteLadderCompletesItAndItStopsCounting) {
    WriteAchievements(Achievement(7, "5, 20", "LaunchBalls"));
    Start();
    std::vector<std::string> events;
    // Both kinds of event go into one list, so their order relative to each other can be checked.
    EventBus::AchievementsRewardClaimed.Subscribe(
        this, [&](const AchievementConfig* c) { events.push_back("claimed " + std::to_string(c->id)); });
    EventBus::AchievementsCompleted.Subscribe(
        this, [&](const AchievementConfig* c) { events.push_back("completed " + std::to_string(c->id)); });
    int progressEvents = 0;
    EventBus::AchievementsProgressChanged.Subscribe(this, [&] { ++progressEvents; });
    for (int i = 0; i < 25; ++i)
        EventBus::BallLaunched.Raise();
    // Launches past the last threshold of 20 still count: it is claiming the last threshold, not
    // reaching it, that completes the ladder.
    EXPECT_EQ(progressEvents, 25);
    AchievementTracker& a = First();
    EXPECT_TRUE(M().HasNotClaimedRewards());
    a.ClaimReward();
    EXPECT_TRUE(a.IsReadyToClaim()) << "25 covers the next threshold too";
    a.ClaimReward();
    // The first claim raises only its own event. The last one announces the completion first and
    // the claim second, so listeners to the claim find the achievement already completed.
    EXPECT_THAT(events, ::testing::ElementsAre("claimed 7", "completed 7", "claimed 7"));
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_FALSE(M().HasNotClaimedRewards());
    // A claim on a completed ladder does nothing: two thresholds at 10 gems each leave 20.
    a.ClaimReward();
    EXPECT_EQ(Gems(), 20) << "nothing more to claim";
    // A 26th launch after completion neither adds progress nor raises a progress event.
    EventBus::BallLaunched.Raise();
    EXPECT_EQ(a.GetProgress(), 25);
    EXPECT_EQ(progressEvents, 25);
    // The saved state holds the progress and the number of claims, with the thresholds left to the
    // parameters.
    EXPECT_NE(
        StoredProgress().find(R"("achievementsData":{"progressDatas":[{"id":7,"progress":25,"cycle":2}]})"),
        std::string::npos);
}

TEST_F(AchievementsTest, BrokenLaddersAreMendedWhenTheListLoads) {
    // Entries by index: 0 is infinite with interval 0, 1 has no targets, 2 has falling targets, 3
    // uses id 1 again and 4 is infinite with a negative interval. The messages below name these
    // indexes, not the ids.
    WriteAchievements(Achievement(1, "10", "LaunchBalls", true, 0) + "," + Achievement(2, "", "LaunchBalls") +
                      "," + Achievement(3, "10, 5", "LaunchBalls") + "," + Achievement(1, "3", "StartLevel") +
                      "," + Achievement(4, "10", "LaunchBalls", true, -3));
    // Must be open before the parameters are first read, because the messages are written while
    // the list loads.
    Engine::Log::Capture log;
    const AchievementsParameters& p = Global::AchievementsParameters();
    const std::string file = "AchievementsParameters.json";
    EXPECT_TRUE(log.Contains(file +
                             ": /achievements/0: achievement 1 is infinite with infiniteTargetInterval 0; "
                             "it is treated as finite"));
    EXPECT_TRUE(
        log.Contains(file + ": /achievements/4: achievement 4 is infinite with infiniteTargetInterval -3"));
    EXPECT_TRUE(log.Contains(file + ": /achievements/1: achievement 2 has no targets; it is left out"));
    EXPECT_TRUE(log.Contains(file + ": /achievements/2/targets/1: 5 does not rise above 10"));
    EXPECT_TRUE(log.Contains(file + ": /achievements/3: achievement id 1 is used before; it is left out"));
    // Five entries less the one without targets and the repeated id leave ids 1, 3 and 4, so index
    // 2 below is achievement 4.
    ASSERT_EQ(p.Achievements().size(), 3u);
    EXPECT_FALSE(p.Achievements()[0].isInfinite);
    EXPECT_FALSE(p.Achievements()[2].isInfinite);

    // The mended one pays its one threshold and completes instead of paying without end.
    Start();
    for (int i = 0; i < 50; ++i)
        EventBus::BallLaunched.Raise();
    // 50 launches are five times the only threshold, yet it is paid once; an infinite ladder would
    // have gone on.
    EXPECT_EQ(ClaimAll(First()), std::vector<int32_t>{10});
    EXPECT_TRUE(First().IsCompleted());
}

TEST_F(AchievementsTest, ReportsDuringAPictureLevelAreNotCounted) {
    WriteAchievements(Achievement(1, "10", "LevelComplete"));
    Start();
    GameMode::Set(EGameMode::Content);
    EventBus::LevelCompleted.Raise();
    EXPECT_EQ(First().GetProgress(), 0);
    // The same event is raised again in Main mode to show that the tracker was listening all along
    // and that only the mode held the count back.
    GameMode::Set(EGameMode::Main);
    EventBus::LevelCompleted.Raise();
    EXPECT_EQ(First().GetProgress(), 1);
}

TEST_F(AchievementsTest, TheyCountFromTheLevelThatOpensThemAndKeepTheirSavedState) {
    WriteAchievements(Achievement(1, "1, 2", "StartLevel") + "," + Achievement(2, "1", "DaySwitch"));
    Global::PlayerProgress().SetCompletedLevels(4);
    // Initialized while still closed, so the manager has to notice the opening later by itself.
    M().Initialize();
    EventBus::LevelStarted.Raise();
    EXPECT_TRUE(M().AchievementTrackers().empty()) << "closed: nothing is counted";
    // Asking by config works even while there is no tracker, and gives 0.
    EXPECT_EQ(M().GetCycle(Global::AchievementsParameters().Achievements()[0]), 0);
    Global::PlayerProgress().CompleteLevel(); // 5 completed: level 6 opens them
    // The count is raised to 5 before the event, since the manager looks at it when the event
    // arrives. Without the event the trackers would not appear here.
    EventBus::LevelCompleted.Raise();
    ASSERT_EQ(M().AchievementTrackers().size(), 2u);
    // The level start raised while the achievements were closed is not made up for on opening.
    EXPECT_EQ(M().AchievementTrackers()[0]->GetProgress(), 0);
    EXPECT_EQ(M().AchievementTrackers()[1]->GetProgress(), 1) << "a new game's day counts at once";
    EventBus::LevelStarted.Raise();
    EXPECT_TRUE(M().HasNotClaimedRewards());
}

TEST_F(AchievementsTest, DaySwitchInBothPoolsIsReportedWhenTheQuestsStart) {
    WriteAchievements(Achievement(1, "1, 3", "DaySwitch"));
    WritePool(1, Quest(1, 1, 1, "DaySwitch"));
    Engine::Log::Capture log;
    Start();
    // The achievements are started first and the quests second; the two progress values checked at
    // the end depend on that order.
    Global::DailyQuestsManager().Initialize();
    EXPECT_TRUE(
        log.Contains("Parameters/DailyQuestsParameters and Parameters/AchievementsParameters both use the "
                     "DaySwitch tracker"));
    // As written: one shared date, so the achievement took today and the quest sees no new day.
    EXPECT_EQ(First().GetProgress(), 1);
    EXPECT_EQ(Global::DailyQuestsManager().QuestTrackers().front()->Data().Progress(), 0);
}

} // namespace
