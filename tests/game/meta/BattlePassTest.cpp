// The battle pass's rules on a small ladder of the test's own (0 / 100 / 250 / 450 experience, three
// season designs): the level table, the season clock with its pause and jumps of the game clock, the
// cyclic season designs, experience from cubes and rewards, claims, the price of the rest of a stage and
// the stage the ladder focuses on; and a broken parameters file.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/progress/Reward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;
using namespace Orvane::BattlePass;
using ::testing::ElementsAre;

namespace {

// Tests here write a small ladder, open the battle pass and then let the frame clock or direct
// helper calls move a season. Seasons start and end in the manager's tick, which compares the game
// clock with the saved start, so a test advances the clock and then steps enough frames for a
// tick. Experience, claims and purchases go through BattlePassHelper or a received reward and end
// in the saved battle-pass data. The fixture writes its listeners' calls into one list, so a test
// can compare the order of events as well as their number. Stage arguments count from 0, while the
// claim event reports stages from 1.
constexpr int kDay = 86400;

// Builds the reward a quest or daily prize would carry. The currency is there to fill the field
// before the amount; the tests look at the season experience the reward adds.
Rewards::Reward Experience(int amount) {
    return {Rewards::ERewardType::BattlePassExperience, ECurrencyType::Soft, amount, false};
}

// Seasons of 10 days with a pause of 2; 3 experience per cube. Stage 1 pays 100 coins, stage 2 gems and
// coins, stage 4 costs 30 gems outright.
constexpr const char* kParameters = R"({
  "seasonDuration": 864000, "intervalBetweenSeasons": 172800, "experienceRewardPerCube": 3,
  "seasonConfigs": ["Parameters/BattlePass/A", "Parameters/BattlePass/B", "Parameters/BattlePass/C"],
  "stages": [
    {"RequiredExperience": 0, "FreeRewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 100}],
     "PremiumRewards": [{"Type": "Currency", "Currency": "Hard", "Amount": 50}], "UnlockPrice": 0},
    {"RequiredExperience": 100, "FreeRewards": [{"Type": "Currency", "Currency": "Hard", "Amount": 5},
                                                {"Type": "Currency", "Currency": "Soft", "Amount": 20}],
     "UnlockPrice": 10},
    {"RequiredExperience": 250, "FreeRewards": [{"Type": "Currency", "Currency": "Hard", "Amount": 1}], "UnlockPrice": 20},
    {"RequiredExperience": 450, "FreeRewards": [{"Type": "Currency", "Currency": "Hard", "Amount": 2}], "UnlockPrice": 30}
  ]
})";

// Runs the rules against the ladder above instead of the shipped one, so the expected numbers can
// be worked out from kParameters.
class BattlePassRules : public Testing::GameTest {
protected:
    // The order matters: the parameter files are written first, then the player's level is set,
    // then the manager is initialised, and the listeners come last.
    void SetUp() override {
        GameTest::SetUp();
        // Coin rewards grow with completed levels by this step. At 0 the factor is 1, so the 20
        // coins of stage 2 are paid as 20 despite the 10 completed levels.
        WriteAsset("Parameters/GeneralParameters.json", R"({"coinsRewardStepPerLevel": 0})");
        WriteAsset("Parameters/CreativesParameters.json", "{}");
        WriteAsset("Parameters/BallsParameters.json", R"({"inventorySizes": [[3, 2]], "initialPrice": 10})");
        WriteAsset("Parameters/BattlePassParameters.json", kParameters);
        // The id comes from the letter: 'A' gives 1, 'B' gives 2 and 'C' gives 3, the order in
        // which seasonConfigs lists the files.
        for (const char* name : {"A", "B", "C"})
            WriteAsset(std::string("Parameters/BattlePass/") + name + ".json",
                       std::string(R"({"id": )") + std::to_string(name[0] - 'A' + 1) +
                           R"(, "seasonName": "season_)" + name + R"("})");
        // The battle pass opens with level 10, after 9 completed levels.
        WriteAsset("Parameters/MetaSystemsParameters.json", R"({"metaSystems": [
            {"type": "DailyRewards", "levelToUnlock": 2, "name": "a"}, {"type": "DailyQuests", "levelToUnlock": 3, "name": "b"},
            {"type": "Achievements", "levelToUnlock": 4, "name": "c"}, {"type": "Upgrades", "levelToUnlock": 5, "name": "d"},
            {"type": "Balls", "levelToUnlock": 1, "name": "e"}, {"type": "BattlePass", "levelToUnlock": 10, "name": "f"},
            {"type": "Content", "levelToUnlock": 12, "name": "g"}]})");
        // One more than the 9 completed levels needed, so the system is open for the tests that do
        // not close it themselves.
        Global::PlayerProgress().SetCompletedLevels(10);
        Global::BattlePassManager().Initialize();

        // The listeners append to one shared list, which makes the relative order of different
        // events testable.
        EventBus::BattlePassSeasonStarted.Subscribe(this, [this] { events.push_back("started"); });
        EventBus::BattlePassSeasonEnded.Subscribe(this, [this] { events.push_back("ended"); });
        EventBus::BattlePassStagePassed.Subscribe(this, [this] { events.push_back("passed"); });
        EventBus::BattlePassSeasonExperienceChanged.Subscribe(this,
                                                              [this] { events.push_back("experience"); });
        // The event carries the stage number counted from 1, so a claim of index 1 is written down
        // as "claimed 2 free".
        EventBus::BattlePassStageRewardsClaimed.Subscribe(this, [this](int stage, bool premium) {
            events.push_back("claimed " + std::to_string(stage) + (premium ? " premium" : " free"));
        });
    }

    /// Enough frames for one tick of the season clock (0.2 s).
    void Tick() { Step(13); }
    static BattlePassManager& M() { return Global::BattlePassManager(); }
    static BattlePassData& Data() { return Global::PlayerProgress().BattlePassData(); }
    static int Gems() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard); }
    static int Coins() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft); }
    /// A running season with this much experience, and no events recorded.
    void RunningSeasonWith(int experience) {
        // The tick has to come before the experience, because a season start wipes the experience
        // collected so far.
        Tick();
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the failure recorded.
        ASSERT_TRUE(Data().IsActiveSeason());
        BattlePassHelper::AddExperience(experience);
        // Drops the "started" and "experience" entries that the set-up itself caused, so the
        // caller's list begins with its own actions.
        events.clear();
    }

    // Names of the raised events, oldest first. Tests clear it between steps to look at one step
    // at a time.
    std::vector<std::string> events;
};

// No season is started here: the level follows from the experience and the stage table alone.
TEST_F(BattlePassRules, TheLevelIsTheNumberOfStagesReached) {
    struct Case {
        // Take 249 experience: stage 2 begins at 100 and stage 3 at 250, so the level is 2, with
        // 249 - 100 = 149 on the level, a span of 250 - 100 = 150 and 1 to go.
        int experience, level, onLevel, span, toNext;
    };
    // Experience exactly at a stage's requirement reaches it; the top level has no span.
    const Case cases[] = {{0, 1, 0, 100, 100},   {99, 1, 99, 100, 1},   {100, 2, 0, 150, 150},
                          {249, 2, 149, 150, 1}, {250, 3, 0, 200, 200}, {449, 3, 199, 200, 1},
                          {450, 4, 0, 0, 0},     {5000, 4, 4550, 0, 0}};
    // AddExperience takes an increase, while the table lists totals. This keeps the total reached
    // so far, so the step from 249 to 250 adds 1.
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("experience " + std::to_string(c.experience));
        BattlePassHelper::AddExperience(c.experience - added);
        added = c.experience;
        EXPECT_EQ(BattlePassHelper::GetCurrentLevel(), c.level);
        EXPECT_EQ(BattlePassHelper::IsMaxLevel(), c.level == 4);
        // Past the last requirement the surplus keeps counting: 5000 - 450 = 4550, although span
        // and remainder are 0.
        EXPECT_EQ(BattlePassHelper::GetExperienceOnCurrentLevel(), c.onLevel);
        EXPECT_EQ(BattlePassHelper::GetMaxExperienceOnCurrentLevel(), c.span);
        EXPECT_EQ(BattlePassHelper::GetExperienceToNextLevel(), c.toNext);
    }
}

// The tick timer stands still while the system is closed, so a long wait before opening must not
// make the first tick come early.
TEST_F(BattlePassRules, TheFirstSeasonStartsAtTheFirstTickOnceTheSystemIsOpen) {
    Global::PlayerProgress().SetCompletedLevels(0);
    ASSERT_FALSE(M().IsAvailable());
    // Far more frames than one tick needs, so a season would have started here if being closed did
    // not hold it back.
    Step(60);
    EXPECT_FALSE(Data().IsActiveSeason()) << "no season while the battle pass is closed";
    Global::PlayerProgress().SetCompletedLevels(10);
    Step(11); // the timer did not run while closed: 11 frames are not yet 0.2 s
    EXPECT_TRUE(events.empty());
    Step(2);
    EXPECT_THAT(events, ElementsAre("started"));
    EXPECT_TRUE(Data().IsActiveSeason());
    EXPECT_EQ(Data().CompletedSeasons(), 0);
    // The start time is the moment of the tick that found the season due, and the countdowns below
    // are measured from it.
    EXPECT_EQ(Data().StartSeasonTime(), TimeManager::CurrentTime());
    // The announcement is left as a pending flag for the user interface to pick up; the manager
    // shows nothing here.
    EXPECT_TRUE(M().IsShowPopupPending());
    // The season lasts 864000 s, which is 10 days; the next start lies the pause of 172800 s, 2
    // days, after that.
    EXPECT_EQ(M().RemainingTimeSeason(), 10 * kDay);
    EXPECT_EQ(M().RemainingTimeStartSeason(), 12 * kDay);
    // The start is already in the store at this point, so a run that stops now would find the
    // season active.
    EXPECT_NE(StoredProgress().find(R"("battlePassData":{"isActiveSeason":true,"seasonCompleted":0,)"),
              std::string::npos);
}

// Missed seasons are not replayed: one tick closes the running season and opens the next, however
// many could have fitted into the gap.
TEST_F(BattlePassRules, AJumpPastTheEndAndThePauseEndsAndStartsInOneTickCountingOneSeason) {
    RunningSeasonWith(300);
    // Gives the season a recorded claim besides its 300 experience, so the checks for empty data
    // in the loop have something to see removed.
    BattlePassHelper::ClaimStageRewards(0, false);
    events.clear();
    // The first jump is one second beyond the 10 days of season and 2 of pause; the second spans
    // more than 30 such cycles and must still count as one.
    for (int64_t jump : {int64_t{12} * kDay + 1, int64_t{400} * kDay}) {
        SCOPED_TRACE("jump of " + std::to_string(jump) + " s");
        // Read before the jump, because the tick raises the count as it ends the season.
        const int completed = Data().CompletedSeasons();
        clock->Advance(jump);
        Tick();
        EXPECT_THAT(events, ElementsAre("ended", "started"));
        EXPECT_EQ(Data().CompletedSeasons(), completed + 1) << "however long the game was away";
        EXPECT_TRUE(Data().IsActiveSeason());
        EXPECT_EQ(Data().SeasonExperience(), 0);
        EXPECT_TRUE(Data().FreeRewardReceive().empty());
        EXPECT_EQ(Data().StartSeasonTime(), TimeManager::CurrentTime()) << "started when found due";
        events.clear();
    }
    // The debug offset of the game clock moves seasons too.
    TimeManager::SetDaysOffset(13);
    Tick();
    EXPECT_THAT(events, ElementsAre("ended", "started"));
    // Two seasons ended in the loop and one through the offset, whose 13 days again exceed the 12
    // of season plus pause.
    EXPECT_EQ(Data().CompletedSeasons(), 3);
}

// The end of a season keeps its experience and stops claims and purchases; the wipe comes with the
// next start.
TEST_F(BattlePassRules, ExperienceOfThePauseIsWipedAtTheNextStart) {
    RunningSeasonWith(120);
    // One second past the end lies inside the 2 days of pause, so the tick ends the season without
    // starting another.
    clock->Advance(10 * kDay + 1);
    Tick();
    EXPECT_THAT(events, ElementsAre("ended"));
    EXPECT_FALSE(Data().IsActiveSeason());
    // The manager lets this value go below zero in the pause. The countdown text is what turns it
    // into zero, as checked below.
    EXPECT_LT(M().RemainingTimeSeason(), 0);
    EXPECT_GT(M().RemainingTimeStartSeason(), 0);
    EXPECT_EQ(SeasonCountdownText(M().RemainingTimeSeason()),
              TimeManager::GetLocalizedStringFromRemainingTime(0));
    EXPECT_FALSE(BattlePassHelper::ClaimStageRewards(0, false)) << "an ended season's rewards are lost";
    // Enough gems for the purchase, so the refusal comes from the missing season: at 120
    // experience the rest of the stage would cost 20 x 130 / 150, truncated to 17.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 100);
    EXPECT_FALSE(BattlePassHelper::TryBuyStage());

    Rewards::RewardExtensions::Receive(Experience(40));
    EXPECT_EQ(Data().SeasonExperience(), 160) << "experience is still added between seasons";
    // Together with the first jump this makes 12 days and 1 second since the start, just past the
    // pause.
    clock->Advance(2 * kDay);
    Tick();
    EXPECT_EQ(events.back(), "started");
    EXPECT_EQ(Data().SeasonExperience(), 0);
}

// The design follows from the number of completed seasons, taken round the list of three, so the
// fourth season shows the first design again.
TEST_F(BattlePassRules, SeasonDesignsComeRoundInOrder) {
    std::vector<int> ids;
    for (int season = 0; season < 4; ++season) {
        ids.push_back(BattlePassHelper::GetCurrentSeasonConfig().ID());
        // Ends the season directly in the saved data, which raises the count without the clock or
        // the manager.
        Data().EndSeason();
    }
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 1));
    const BattlePassParameters& p = Global::BattlePassParameters();
    // The lookup goes by a design's id, not its place in the list: id 2 is season_B, whereas index
    // 2 would be season_C. An unknown id gives null, so callers must check.
    ASSERT_NE(p.GetSeasonConfig(2), nullptr);
    EXPECT_EQ(p.GetSeasonConfig(2)->SeasonName(), "season_B");
    EXPECT_EQ(p.GetSeasonConfig(7), nullptr);
}

TEST_F(BattlePassRules, EveryGrantGoesThroughOneEntryAndAnnouncesPassedStagesOnce) {
    // Starts at level 1. Adding 0 changes nothing, so the total below is exactly what this test
    // grants.
    RunningSeasonWith(0);
    // A quest or daily reward of experience passes two stages: one stage event, after the change.
    Rewards::RewardExtensions::Receive(Experience(260));
    EXPECT_THAT(events, ElementsAre("experience", "passed"));
    EXPECT_EQ(BattlePassHelper::GetCurrentLevel(), 3);
    events.clear();
    BattlePassHelper::AddExperience(10); // no stage passed
    BattlePassHelper::AddExperience(0);
    BattlePassHelper::AddExperience(-5);
    Rewards::RewardExtensions::Receive(Experience(0));
    // The one entry belongs to the 10 points. Zero and negative amounts raise no event and leave
    // the total at 260 + 10 = 270.
    EXPECT_THAT(events, ElementsAre("experience"));
    EXPECT_EQ(Data().SeasonExperience(), 270);
}

// The manager keeps a per-level counter apart from the season's experience: a level start resets
// it and cubes add to it.
TEST_F(BattlePassRules, CubesGiveTheLevelsExperienceWhileTheSystemIsOpen) {
    EventBus::LevelStarted.Raise();
    for (int i = 0; i < 4; ++i)
        EventBus::CubeDestroyed.Raise(nullptr);
    // Four cubes at 3 experience. The cube pointer is null, so the count rests on the event alone.
    EXPECT_EQ(M().GainedExperience(), 12) << "counted even before a season runs";
    EXPECT_EQ(Data().SeasonExperience(), 0) << "granted by the result screen, not per cube";
    EventBus::LevelStarted.Raise();
    EXPECT_EQ(M().GainedExperience(), 0);
    Global::PlayerProgress().SetCompletedLevels(0);
    EventBus::CubeDestroyed.Raise(nullptr);
    EXPECT_EQ(M().GainedExperience(), 0) << "nothing while the battle pass is closed";
}

// The claim is written down before payment, so a listener that runs while the rewards are paid
// already finds the row claimed.
TEST_F(BattlePassRules, AClaimIsRecordedBeforeItsRewardsArePaid) {
    RunningSeasonWith(120); // level 2
    // Above the level, or on the premium row that is not bought: refused, nothing saved or raised.
    const std::string before = StoredProgress();
    // 120 experience reaches indexes 0 and 1; index 2 needs 250. A negative index is refused as
    // well.
    EXPECT_FALSE(BattlePassHelper::ClaimStageRewards(2, false));
    EXPECT_FALSE(BattlePassHelper::ClaimStageRewards(-1, false));
    EXPECT_FALSE(BattlePassHelper::ClaimStageRewards(0, true));
    EXPECT_EQ(StoredProgress(), before);
    EXPECT_TRUE(events.empty());

    // Takes one entry per currency change, telling whether the claim was on record at that moment.
    std::vector<bool> recordedAtPayment;
    EventBus::CurrencyAmountChanged.Subscribe(
        this, [&](ECurrencyType) { recordedAtPayment.push_back(Data().ContainsIndex(1, false)); });
    EXPECT_TRUE(BattlePassHelper::ClaimStageRewards(1, false));
    // Stage 2 pays 5 gems and 20 coins as two separate rewards, hence two entries.
    EXPECT_THAT(recordedAtPayment, ElementsAre(true, true)) << "each reward of the row paid, unmerged";
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(Coins(), 20);
    EXPECT_THAT(events, ElementsAre("claimed 2 free"));

    EXPECT_FALSE(BattlePassHelper::ClaimStageRewards(1, false)) << "already claimed";
    EXPECT_EQ(Gems(), 5);
    // The saved list holds stage indexes counted from 0, unlike the number in the claim event, and
    // the refused second claim added no duplicate.
    EXPECT_THAT(Data().FreeRewardReceive(), ElementsAre(1));
}

// The price is the next stage's UnlockPrice times the share of the span still missing, cut to
// whole gems.
TEST_F(BattlePassRules, TheRestOfAStageCostsItsShareOfTheUnlockPrice) {
    RunningSeasonWith(400); // level 3: span 200, 50 missing, stage 4 costs 30
    // 30 x 50 / 200 = 7.5, truncated to 7.
    EXPECT_EQ(BattlePassHelper::GetStagePrice(), 7);

    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 6);
    events.clear();
    EXPECT_FALSE(BattlePassHelper::TryBuyStage()) << "short of gems";
    EXPECT_EQ(Gems(), 6);
    EXPECT_EQ(Data().SeasonExperience(), 400);
    EXPECT_TRUE(events.empty());

    // Brings the balance to 7, exactly the price, which is enough.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1);
    EXPECT_TRUE(BattlePassHelper::TryBuyStage());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Data().SeasonExperience(), 450) << "exactly the next stage";
    EXPECT_THAT(events, ElementsAre("experience", "passed"));
    // A price of 0 alone does not mean a free stage: at the top level the purchase is refused,
    // while below it a price of 0 can be bought.
    EXPECT_EQ(BattlePassHelper::GetStagePrice(), 0) << "nothing to buy at the top level";
    EXPECT_FALSE(BattlePassHelper::TryBuyStage());
}

TEST_F(BattlePassRules, TheRestOfAStageThatIsAlmostReachedMayCostNothing) {
    RunningSeasonWith(449); // 1 missing of 200: 30 x 1/200 = 0.15 gems, truncated
    EXPECT_EQ(BattlePassHelper::GetStagePrice(), 0);
    // With an empty balance the purchase below can succeed only by being free.
    ASSERT_EQ(Gems(), 0);
    EXPECT_TRUE(BattlePassHelper::TryBuyStage());
    EXPECT_EQ(BattlePassHelper::GetCurrentLevel(), 4);
}

// Claims may be made in any order among the reached stages, so the first gap can lie below stages
// that are already claimed.
TEST_F(BattlePassRules, TheLadderFocusesOnTheFirstUnclaimedStageElseTheHighestReached) {
    RunningSeasonWith(300); // level 3
    BattlePassHelper::ClaimStageRewards(0, false);
    BattlePassHelper::ClaimStageRewards(2, false);
    // Starts at a value that is no stage, so the check below proves that the call wrote the index.
    int index = -1;
    EXPECT_TRUE(BattlePassHelper::TryGetFirstIndexNotClaimedReward(index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(BattlePassHelper::GetFocusStageIndex(), 1);
    BattlePassHelper::ClaimStageRewards(1, false);
    EXPECT_FALSE(BattlePassHelper::TryGetFirstIndexNotClaimedReward(index));
    // On failure the out parameter is overwritten with 0, which is also a valid stage index.
    // Callers must go by the returned bool.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(BattlePassHelper::GetFocusStageIndex(), 2);
}

// Has its own fixture because BattlePassRules writes a correct file and initialises the manager
// before a test begins.
class BattlePassParametersTest : public Testing::GameTest {};

// Bad values are reported with their path in the file and replaced by usable ones, so the rest of
// the game can go on.
TEST_F(BattlePassParametersTest, ABrokenFileIsNamedWithItsFieldsAndStillRuns) {
    WriteAsset("Parameters/BattlePassParameters.json", R"({
      "seasonDuration": 0, "intervalBetweenSeasons": -5, "experienceRewardPerCube": -1,
      "seasonConfigs": ["Parameters/BattlePass/Missing"],
      "stages": [{"RequiredExperience": 0}, {"RequiredExperience": 80, "UnlockPrice": -3}, {"RequiredExperience": 80}]
    })");
    // Must exist before the parameters are first asked for, since the messages appear when the
    // file is loaded.
    Engine::Log::Capture log;
    const BattlePassParameters& p = Global::BattlePassParameters();
    // Paths count stages from 0: /stages/2 is the third stage, reported because its 80 does not
    // exceed the 80 of the stage before it.
    for (const char* field : {"/seasonDuration", "/intervalBetweenSeasons", "/experienceRewardPerCube",
                              "/seasonConfigs", "/stages/1/UnlockPrice", "/stages/2/RequiredExperience"})
        EXPECT_TRUE(log.Contains(std::string("BattlePassParameters.json: ") + field)) << field;
    EXPECT_EQ(p.SeasonDuration(), BattlePassParameters::DefaultSeasonDuration);
    // A negative pause becomes 0, and so do a negative experience per cube and a negative price;
    // the zero season length above gets the default instead.
    EXPECT_EQ(p.IntervalBetweenSeasons(), 0);
    EXPECT_EQ(p.ExperienceAmountPerResource(), 0);
    EXPECT_EQ(p.Stages()[1].UnlockPrice, 0);
    // A design whose file is absent is left out of the list rather than kept as an empty entry.
    EXPECT_TRUE(p.SeasonConfigs().empty());
    // With no season design the built-in one stands in.
    EXPECT_EQ(BattlePassHelper::GetCurrentSeasonConfig().SeasonName(), "battle_pass_season_name_default");
}

} // namespace
