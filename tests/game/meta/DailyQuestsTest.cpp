// The daily quests: the weighted draw, counting up to the target, completion and claims, the new set
// after midnight, a restart on the same day, content levels, and the opening at its level.
#include "MetaFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Statics.h"
#include "game/meta/Achievements.h"
#include "game/meta/DailyQuests.h"
#include "game/progress/Currencies.h"

#include <gmock/gmock.h>

#include <set>
#include <vector>

using namespace Orvane;
using namespace Orvane::DailyQuests;

namespace {

// Feeds game events to the daily quests and checks the drawn set, its progress and what reaches
// the store. A test writes a pool, then Start opens the systems and initialises the managers,
// which draws a set or restores the saved one; events raised afterwards count towards the quests.
// The pool must be written before Start, since it is read from then on. The fixture's own
// listeners note completed quests and count new sets. Restart drops the state in memory and keeps
// the store, so a second Start behaves like the next launch.
class Quests : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        // Listens before Start, so the set drawn during initialisation is counted in updates.
        Listen();
    }
    static DailyQuestsManager& M() { return Global::DailyQuestsManager(); }
    // Ids in the order of the trackers, which is the order of the draw; tests that do not care
    // about it sort first or compare without order.
    static std::vector<int32_t> Ids() {
        std::vector<int32_t> ids;
        for (DailyQuestTracker* t : M().QuestTrackers())
            ids.push_back(t->ID());
        return ids;
    }
    // For pools of one quest. It looks the tracker up anew at every call, which matters after
    // midnight, when the set is replaced.
    static DailyQuestTracker& Only() {
        EXPECT_EQ(M().QuestTrackers().size(), 1u);
        return *M().QuestTrackers().front();
    }
    /// Opens the systems and starts the quests as start-up does.
    static void Start() {
        OpenSystems();
        Global::AchievementsManager().Initialize();
        M().Initialize();
    }
    /// What a new run of the game starts from: only the store (and the assets on disk) are left.
    void Restart() {
        // Tracker pointers taken before this line belong to the old run and must not be used
        // afterwards.
        Statics::ResetAll();
        // This removes the fixture's listeners too, which is why Listen is called again below.
        EventBus::ClearAllListeners();
        // Drops loaded assets, so a pool file rewritten after the restart is read afresh.
        Engine::Resources::Clear();
        Listen();
        completed.clear();
        // Counts from zero again, so a test can tell whether the new run drew a set or kept the
        // saved one.
        updates = 0;
    }
    void Listen() {
        EventBus::DailyQuestCompleted.Subscribe(
            this, [this](const DailyQuestConfig* c) { completed.push_back(c->id); });
        EventBus::DailyQuestsUpdated.Subscribe(this, [this] { ++updates; });
    }
    // Ids of completed quests in the order of completion; a repeated id would show a quest
    // completing twice.
    std::vector<int32_t> completed;
    int updates = 0;
};

// The quest asks for 5 gems spent. Progress is capped there, and reaching it ends the counting.
TEST_F(Quests, ProgressStopsAtTheTargetAndTheQuestCompletesOnce) {
    WritePool(1, Quest(1, 1, 5, "SpendHard"));
    // Enough for three spends of 3. The gems are added before Start, and adding is not what this
    // quest counts.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 20);
    Start();
    int changes = 0;
    EventBus::DailyQuestsProgressChanged.Subscribe(this, [&] { ++changes; });
    DailyQuestTracker& quest = Only();
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 3));
    EXPECT_FALSE(quest.IsCompleted());
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 3));
    EXPECT_EQ(quest.Data().Progress(), 5) << "3 + 3 stops at the target";
    EXPECT_TRUE(quest.IsReadyToClaim());
    EXPECT_THAT(completed, ::testing::ElementsAre(1));
    // One change for each of the two counted spends: 0 to 3, then 3 to 5.
    EXPECT_EQ(changes, 2);
    // A completed quest no longer listens.
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 3));
    EXPECT_EQ(quest.Data().Progress(), 5);
    EXPECT_EQ(changes, 2);
    EXPECT_THAT(completed, ::testing::ElementsAre(1));
}

// Quest arguments are id, weight and target, followed by the kind of event; the first argument of
// WritePool is the number of quests a day.
TEST_F(Quests, TheDrawFollowsTheWeightsWithoutRepeatsAndNeverPicksWeightZero) {
    WritePool(3, Quest(1, 10, 5, "LaunchBalls") + "," + Quest(2, 0, 5, "LaunchBalls") + "," +
                     Quest(3, 1, 5, "DestroyCubes") + "," + Quest(4, 5, 5, "StartLevel") + "," +
                     Quest(5, 3, 5, "ChoiceSkill"));
    // A fixed seed repeats the same draws in every run, so the statistical bounds below cannot
    // fail now and then.
    Engine::Random::InitState(7);
    Start();
    std::set<int32_t> seen;
    int firstPickOfOne = 0;
    const int days = 60;
    for (int day = 0; day < days; ++day) {
        const std::vector<int32_t> ids = Ids();
        ASSERT_EQ(ids.size(), 3u);
        // A set drops duplicates, so a size of 3 means three different ids.
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 3u) << "no quest twice in a day";
        EXPECT_THAT(ids, ::testing::Not(::testing::Contains(2))) << "weight 0 is never drawn";
        seen.insert(ids.begin(), ids.end());
        // Only the first pick has the plain chance of 10 in 19; later picks depend on what has
        // been taken already.
        if (ids.front() == 1) ++firstPickOfOne;
        PassMidnight();
        // The manager looks at the date at intervals, so some game time must pass before the next
        // day's set exists.
        StepSeconds(0.25f);
    }
    // Over the 60 days each quest with a positive weight was drawn at least once.
    EXPECT_EQ(seen, (std::set<int32_t>{1, 3, 4, 5}));
    // Quest 1 has 10 of the 19 weights: it comes first on about half of the days.
    EXPECT_GT(firstPickOfOne, days / 4);
    // The expected number is 60 x 10 / 19, about 32; the limits 15 and 45 leave wide room around
    // it.
    EXPECT_LT(firstPickOfOne, days * 3 / 4);
}

// Three of the four entries have a positive weight, but two of them share id 3, so a day yields
// two quests.
TEST_F(Quests, APoolShorterThanMaxQuestsGivesWhatItHasAndSaysSoOnce) {
    WritePool(4, Quest(1, 3, 5, "LaunchBalls") + "," + Quest(2, 0, 5, "LaunchBalls") + "," +
                     Quest(3, 2, 5, "DestroyCubes") + "," + Quest(3, 9, 5, "StartLevel"));
    // Created before Start, because the pool's messages are written as it loads.
    Engine::Log::Capture log;
    Start();
    std::vector<int32_t> ids = Ids();
    // Sorted because the draw decides the order.
    std::sort(ids.begin(), ids.end());
    EXPECT_THAT(ids, ::testing::ElementsAre(1, 3)) << "id 3 once, though two entries carry it";
    EXPECT_EQ(log.Count("/maxQuests: 4 quests a day but only 3 can be drawn"), 1);
    // The path counts entries from 0, so /quests/3 is the fourth, the second one with id 3.
    EXPECT_EQ(log.Count("/quests/3: quest id 3 is used before"), 1);
    PassMidnight();
    StepSeconds(0.25f);
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_EQ(log.Count("/maxQuests"), 1) << "reported when the pool loads, not at every draw";
}

TEST_F(Quests, AfterMidnightANewSetReplacesTheOldAndAnUnclaimedRewardIsLost) {
    WritePool(1, Quest(1, 1, 2, "LaunchBalls"));
    Start();
    // The first set counts as an update too, so the one after midnight makes 2.
    EXPECT_EQ(updates, 1);
    EventBus::BallLaunched.Raise();
    EventBus::BallLaunched.Raise();
    ASSERT_TRUE(Only().IsReadyToClaim());
    // Kept to show that the saved date moves on by exactly one day of 86400 s.
    const int64_t firstDay = Global::PlayerProgress().DailyQuestsData().LastDateInGame();

    PassMidnight();
    StepSeconds(0.2f);
    EXPECT_EQ(updates, 2) << "the new set is in place within 0.2 s of game time";
    DailyQuestTracker& fresh = Only();
    EXPECT_FALSE(fresh.IsCompleted());
    EXPECT_EQ(fresh.Data().Progress(), 0);
    // The completed quest left with its set, so the alert for a waiting reward goes out although
    // nothing was claimed.
    EXPECT_FALSE(M().HasNotClaimedReward());
    // A set that came by itself counts as new until the player has looked at it.
    EXPECT_TRUE(M().HasNotViewedNewQuests());
    EXPECT_EQ(Global::PlayerProgress().DailyQuestsData().LastDateInGame(), firstDay + 86400);
    EXPECT_EQ(Gems(), 0) << "the unclaimed reward was not granted";
    // The new set is saved as soon as it is drawn.
    EXPECT_NE(StoredProgress().find(
                  R"("progressDatas":[{"id":1,"progress":0,"isCompleted":false,"isClaimed":false}])"),
              std::string::npos)
        << StoredProgress();
    EventBus::BallLaunched.Raise();
    EXPECT_EQ(fresh.Data().Progress(), 1) << "the new quest counts";
}

// Three of four quests are drawn, so the test raises events for all four kinds and compares
// whatever the draw contained.
TEST_F(Quests, ARestartOnTheSameDayKeepsTheOrderAndTheProgress) {
    WritePool(3, Quest(1, 1, 3, "LaunchBalls") + "," + Quest(2, 1, 3, "DestroyCubes") + "," +
                     Quest(3, 1, 3, "StartLevel") + "," + Quest(4, 1, 3, "ChoiceSkill"));
    Engine::Random::InitState(3);
    Start();
    const std::vector<int32_t> before = Ids();
    // Three launches meet the target of quest 1, while the other kinds get one event each and stay
    // incomplete.
    for (int i = 0; i < 3; ++i)
        EventBus::BallLaunched.Raise();
    EventBus::CubeDestroyed.Raise(nullptr);
    EventBus::LevelStarted.Raise();
    EventBus::PerkSelected.Raise();
    std::vector<int32_t> progress;
    for (DailyQuestTracker* t : M().QuestTrackers())
        progress.push_back(t->Data().Progress());

    // The next run of the game on the same day: everything but the store is made again.
    Restart();
    Engine::Random::InitState(99); // a new draw would differ
    Start();
    EXPECT_EQ(Ids(), before);
    std::vector<int32_t> after;
    for (DailyQuestTracker* t : M().QuestTrackers())
        after.push_back(t->Data().Progress());
    EXPECT_EQ(after, progress);
    // The counter was cleared by Restart, so 0 means that Start restored the saved set without
    // announcing a new one.
    EXPECT_EQ(updates, 0) << "no new draw";
    // A quest completed before the restart does not listen again.
    for (DailyQuestTracker* t : M().QuestTrackers())
        if (t->ID() == 1) {
            // Reached when the draw held quest 1, whose completed state must come back along with
            // its progress.
            EXPECT_TRUE(t->IsCompleted());
            EventBus::BallLaunched.Raise();
            EXPECT_EQ(t->Data().Progress(), 3);
        }
}

// Follows two quests from completion over the claim to the manual reset of the list.
TEST_F(Quests, ClaimingGrantsTheRewardOnceAndRecordsIt) {
    WritePool(2,
              Quest(1, 1, 1, "LevelComplete", R"({"Type": "Currency", "Currency": "Soft", "Amount": 100})") +
                  "," + Quest(2, 1, 1, "StartLevel", R"({"Type": "BattlePassExperience", "Amount": 60})"));
    // Gives a factor of 1 + 0.05 x 20 = 2, so the 100 coins of quest 1 are paid as 200.
    WriteAsset("Parameters/GeneralParameters.json", R"({"coinsRewardStepPerLevel": 0.05})");
    Start(); // 20 completed levels: coins are scaled by 1 + 0.05 x 20
    std::vector<int32_t> claimed;
    EventBus::DailyQuestsRewardClaimed.Subscribe(
        this, [&](const DailyQuestConfig* c) { claimed.push_back(c->id); });
    EXPECT_TRUE(M().QuestTrackers()[0]->ClaimReward().empty()) << "not completed yet: nothing to claim";
    // One event completes each quest, as both have a target of 1.
    EventBus::LevelCompleted.Raise();
    EventBus::LevelStarted.Raise();
    EXPECT_TRUE(M().HasNotClaimedReward());
    // The manual reset stays closed while a reward waits, so it cannot throw that reward away.
    EXPECT_FALSE(M().IsResetQuestListAvailable());
    for (DailyQuestTracker* t : M().QuestTrackers()) {
        // Returns the rewards it granted, and an empty list when there was nothing to claim.
        const std::vector<Rewards::Reward> got = t->ClaimReward();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(t->IsClaimed());
        EXPECT_TRUE(t->ClaimReward().empty()) << "a second claim pays nothing";
    }
    EXPECT_EQ(Coins(), 200);
    // The experience reaches the season unscaled; the level factor applies to the coins.
    EXPECT_EQ(Global::PlayerProgress().BattlePassData().SeasonExperience(), 60);
    // Compared without order, since the draw decides which quest is claimed first.
    EXPECT_THAT(claimed, ::testing::UnorderedElementsAre(1, 2));
    EXPECT_FALSE(M().HasNotClaimedReward());
    EXPECT_NE(StoredProgress().find(R"("isCompleted":true,"isClaimed":true)"), std::string::npos);

    // Every quest claimed: today's one manual reset draws a fresh, already seen set.
    ASSERT_TRUE(M().IsResetQuestListAvailable());
    M().ResetQuestList();
    EXPECT_EQ(M().QuestTrackers().size(), 2u);
    EXPECT_FALSE(M().QuestTrackers()[0]->IsCompleted());
    // A set the player asked for counts as seen, unlike the one that arrives after midnight.
    EXPECT_FALSE(M().HasNotViewedNewQuests());
    EXPECT_FALSE(M().IsResetQuestListAvailable());
}

// In the Content mode events are ignored, and the quest goes on counting when the mode returns to
// Main.
TEST_F(Quests, ReportsDuringAPictureLevelAreNotCounted) {
    WritePool(1, Quest(1, 1, 5, "LaunchBalls"));
    Start();
    int changes = 0;
    EventBus::DailyQuestsProgressChanged.Subscribe(this, [&] { ++changes; });
    GameMode::Set(EGameMode::Content);
    EventBus::BallLaunched.Raise();
    EXPECT_EQ(Only().Data().Progress(), 0);
    EXPECT_EQ(changes, 0);
    GameMode::Set(EGameMode::Main);
    EventBus::BallLaunched.Raise();
    EXPECT_EQ(Only().Data().Progress(), 1);
}

// The manager is initialised while its system is closed and waits for a completed level to open
// it.
TEST_F(Quests, TheQuestsOpenRightAfterTheLevelThatUnlocksThem) {
    WritePool(1, Quest(1, 1, 5, "LevelComplete"));
    Global::PlayerProgress().SetCompletedLevels(1);
    Global::AchievementsManager().Initialize();
    M().Initialize();
    EXPECT_FALSE(M().IsAvailable());
    EXPECT_TRUE(M().QuestTrackers().empty());
    // Raised with no quest in place, so it must neither fail nor be remembered for later.
    EventBus::BallLaunched.Raise();

    // Setting the count is not enough: the manager checks for the unlock when the level event
    // arrives, and 3 completed levels are still one short.
    Global::PlayerProgress().SetCompletedLevels(3); // still closed
    EventBus::LevelCompleted.Raise();
    EXPECT_FALSE(M().IsRunning());
    Global::PlayerProgress().CompleteLevel(); // 4 completed: the player is on level 5, which opens them
    EventBus::LevelCompleted.Raise();
    ASSERT_TRUE(M().IsRunning());
    EXPECT_EQ(updates, 1) << "the first set is drawn at once (the saved day is 0)";
    // The quest counts completed levels and is drawn during such an event, so it could easily have
    // counted that one.
    EXPECT_EQ(Only().Data().Progress(), 0) << "the level that opened the quests does not count";
    EventBus::LevelCompleted.Raise();
    EXPECT_EQ(Only().Data().Progress(), 1);
}

// A saved id without an entry in the pool is dropped with a message, and the rest of the saved set
// is kept.
TEST_F(Quests, ASavedQuestThatLeftThePoolIsSkipped) {
    WritePool(2, Quest(1, 1, 5, "LaunchBalls") + "," + Quest(2, 1, 5, "DestroyCubes"));
    Start();
    ASSERT_EQ(Ids().size(), 2u);
    Restart();
    // Written between Restart and Start, so the new run meets a saved set that no longer matches
    // its pool.
    WritePool(2, Quest(2, 1, 5, "DestroyCubes") + "," + Quest(3, 1, 5, "StartLevel"));
    Engine::Log::Capture log;
    Start();
    // The gap is not filled: quest 3 is in the pool and two quests a day are allowed, but the
    // saved day gets no new draw.
    EXPECT_THAT(Ids(), ::testing::ElementsAre(2));
    EXPECT_TRUE(log.Contains("the saved quest 1 is no longer in Parameters/DailyQuestsParameters"));
}

TEST_F(Quests, RemainingTimeCountsToTheNextLocalMidnight) {
    Start();
    EXPECT_EQ(M().RemainingTime(), 12 * 3600); // the clock stands at 12:00
    // 12:00:00 plus 11:59:30 is 23:59:30, which leaves 30 s of the day.
    clock->Advance(11 * 3600 + 59 * 60 + 30);
    EXPECT_EQ(M().RemainingTime(), 30);
}

} // namespace
