// The level flow: preparation and starter perks, coins, the perk choice, the win and the loss and
// their race, exits with and without coins, leaving.
#include "FlowFixture.h"

#include "engine/core/Time.h"
#include "game/core/GameMode.h"
#include "game/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Orvane;
using Orvane::Gameplay::Cube;
using Orvane::Levels::ELevelCompletionStatus;
using Orvane::Levels::ELevelFailReason;

namespace {

// Drives whole level attempts through the controller and checks what comes out of them. A test
// writes a campaign, builds the battle scene, launches the level, then damages cubes, raises
// damage events directly or exits. Event bus subscriptions turn the outcome into an ordered text
// journal and a list of displayed coin totals, while the recording screens and game controller
// keep the results, calls and leave requests. These recorders belong to the fixture, so they
// outlive a battle scene, and a test that plays several attempts has to clear them itself. Player
// progress also carries over between attempts, which is how a later attempt reaches the next
// level.
class LevelFlow : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The completed count is read while the event is being raised, so the journal text also
        // proves that the win was stored before it was announced.
        EventBus::LevelCompleted.Subscribe(this, [this] {
            journal.push_back("completed " + std::to_string(Global::PlayerProgress().CompletedLevels()));
        });
        EventBus::LevelFailed.Subscribe(this, [this](ELevelFailReason r) {
            // Every reason other than Death is journalled as a leave.
            journal.push_back(r == ELevelFailReason::Death ? "failed death" : "failed leave");
        });
        EventBus::LevelCleared.Subscribe(this, [this] { journal.push_back("cleared"); });
        // Holds the totals sent to the counter, which can differ from the rounded amount the
        // controller reports as earned.
        EventBus::LevelCurrencyAmountChanged.Subscribe(this,
                                                       [this](int coins) { shownCoins.push_back(coins); });
    }
    /// Drops the battle scene (the next MakeBattle is a fresh attempt).
    void EndScene() {
        Engine::DestroyImmediate(battle);
        battle = nullptr;
        Step(1);
    }
    // Indexes the live cube list. A destroyed cube drops out and the rest move up, so repeated
    // calls with index 0 hit successive cubes. The index is not checked.
    Cube* CubeAt(size_t i) const { return TheLevel()->GetCubes()[i]; }

    RecordingScreens screens;
    RecordingGameController game;
    std::vector<std::string> journal;
    std::vector<int> shownCoins;
};

TEST_F(LevelFlow, CoinsArePerHitPointRemovedTimesTheTalentsAndThePerks) {
    BuyTalents(2); // coins +0.2
    WriteCampaign({{{{0, 20, 20}, {2, 20, 5}}, {}}});
    MakeBattle();
    PlayLevel();
    EXPECT_FLOAT_EQ(controller->TalentsRewardMultiplier(), 1.2f);
    Global::PerksManager().ApplyPerk(Perk(5)); // coins +0.5
    CubeAt(0)->DealDamage(100.0f);             // removes its 20
    // Half a coin per hit point, and the two bonuses multiply: 20 * 0.5 * 1.2 * 1.5 = 18. Adding
    // them instead would give 20 * 0.5 * 1.7 = 17. The 80 points of damage beyond the cube's
    // health pay nothing.
    EXPECT_EQ(controller->EarnedSoftCurrency(), 18);
    EXPECT_EQ(shownCoins, std::vector<int>{18});
    // Cubes that die in the danger zone earn nothing.
    cannon->DealDamage(1.0f);
    // If this death paid, the cube's 5 hit points would add 4.5 coins to the 18.
    CubeAt(0)->Die(false);
    EXPECT_EQ(controller->EarnedSoftCurrency(), 18);
}

TEST_F(LevelFlow, EarnedCoinsRoundHalvesToTheEvenNeighbour) {
    WriteCampaign({{{{0, 20, 5}}, {}}});
    MakeBattle();
    PlayLevel();
    // The event is raised without touching a cube, so exact fractions can be fed in. The
    // controller keeps the unrounded sum and rounds only when asked: 12.5 gives 12, but 13.5 gives
    // 14, since both go to the even neighbour.
    EventBus::CubeDamageReceived.Raise(25.0f); // 12.5 coins
    EXPECT_EQ(controller->EarnedSoftCurrency(), 12);
    EventBus::CubeDamageReceived.Raise(2.0f); // 13.5
    EXPECT_EQ(controller->EarnedSoftCurrency(), 14);
    EventBus::CubeDamageReceived.Raise(0.4f); // 13.7
    EXPECT_EQ(controller->EarnedSoftCurrency(), 14);
    EXPECT_EQ(shownCoins, (std::vector<int>{12, 13, 13})); // the counter truncates
}

TEST_F(LevelFlow, AnExitBelowOneCoinLeavesAtOnceAndEndsTheAttemptForGood) {
    WriteCampaign({{{{0, 6, 50}, {2, 20, 5}}, {}}});
    MakeBattle();
    PlayLevel();
    // 0.9 would round to 1 coin, yet the exit still counts as below one coin, so the check must
    // not use the rounded amount.
    EventBus::CubeDamageReceived.Raise(1.8f); // 0.9 coins
    controller->ExitLevel();
    // With no result screen to wait for, the failure and the clearing both happen inside the one
    // ExitLevel call.
    EXPECT_EQ(journal, (std::vector<std::string>{"failed leave", "cleared"}));
    EXPECT_EQ(game.leaves, 1);
    EXPECT_TRUE(screens.results.empty());
    EXPECT_TRUE(controller->IsCompleted());
    EXPECT_FALSE(TheLevel()->IsActive());
    EXPECT_EQ(cannon->CurrentPhase(), Gameplay::Cannon::Phase::Disabled);
    // Behind the loading screen nothing of this attempt reports again: not the block (it stands),
    // not a cube that would still break the cannon.
    const float z = TheLevel()->GetTransform().Position().z;
    Step(120);
    EXPECT_FLOAT_EQ(TheLevel()->GetTransform().Position().z, z);
    // A blow like this would normally be a loss by death. The journal must not gain a "failed
    // death" entry, and the repeated exit and leave below must not ask the game to leave a second
    // time.
    cannon->DealDamage(1000.0f);
    controller->ExitLevel();
    controller->LeaveLevel();
    EXPECT_EQ(journal, (std::vector<std::string>{"failed leave", "cleared"}));
    EXPECT_EQ(game.leaves, 1);
}

TEST_F(LevelFlow, AnExitWithCoinsShowsTheFailedResultAndStopsTheBlock) {
    WriteCampaign({{{{0, 6, 50}, {2, 20, 5}}, {}}});
    MakeBattle();
    PlayLevel();
    Step(30);
    EventBus::CubeDamageReceived.Raise(2.4f); // 1.2 coins
    controller->ExitLevel();
    // "cleared" is still absent because the result screen is now open. It follows only when
    // LeaveLevel is called.
    EXPECT_EQ(journal, std::vector<std::string>{"failed leave"});
    ASSERT_EQ(screens.results.size(), 1u);
    const Flow::LevelResult& r = screens.results[0];
    EXPECT_EQ(r.Status, ELevelCompletionStatus::Failed);
    EXPECT_EQ(r.SoftReward, 1);
    EXPECT_EQ(r.HardReward, 0);
    // Progress is the share of cubes still standing, so an untouched level reports 1 and a won one
    // reports 0.
    EXPECT_FLOAT_EQ(r.LevelProgress, 1.0f);
    EXPECT_TRUE(r.IsLeave);
    EXPECT_FALSE(TheLevel()->IsActive());
    EXPECT_TRUE(Global::PlayerProgress().IsFirstLevelFinished());
    EXPECT_EQ(game.leaves, 0);
    // The result screen's continue.
    controller->LeaveLevel();
    EXPECT_EQ(game.leaves, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"failed leave", "cleared"}));
}

TEST_F(LevelFlow, TheLastCubeWinsUnlessItsImpactDestroysTheCannon) {
    // The first level's last cube leaves the cannon standing; the second's breaks it.
    WriteCampaign({{{{0, 2, 30}}, {}}, {{{0, 2, 150}}, {}}});
    // The order matters: the win in the first pass raises the completed count to 1, and that makes
    // the second pass load the second level.
    for (const bool survives : {true, false}) {
        SCOPED_TRACE(survives ? "the cannon survives" : "the cannon breaks");
        journal.clear();
        screens.results.clear();
        screens.calls.clear();
        MakeBattle();
        PlayLevel();
        ASSERT_TRUE(StepUntil([&] { return controller->IsCompleted(); }, 200));
        if (survives) {
            // Counted before it is announced.
            EXPECT_EQ(journal, std::vector<std::string>{"completed 1"});
            EXPECT_TRUE(screens.results.empty()); // after the finish animation
            ASSERT_TRUE(StepUntil([&] { return !screens.results.empty(); }, 300));
            EXPECT_EQ(screens.results[0].Status, ELevelCompletionStatus::Success);
            EXPECT_EQ(screens.results[0].HardReward, 5);
            // The cube died by ramming the cannon and not by shots, so its 30 hit points earn no
            // coins.
            EXPECT_EQ(screens.results[0].SoftReward, 0);
            EXPECT_FLOAT_EQ(screens.results[0].LevelProgress, 0.0f);
        } else {
            EXPECT_EQ(journal, std::vector<std::string>{"failed death"});
            EXPECT_EQ(Global::PlayerProgress().CompletedLevels(), 1);
            ASSERT_EQ(screens.results.size(), 1u);
            EXPECT_EQ(screens.results[0].Status, ELevelCompletionStatus::Failed);
            EXPECT_FALSE(screens.results[0].IsLeave);
            // The same impact also removed the last cube. The extra steps give a late win time to
            // show up, and none may follow the loss.
            Step(200);
            EXPECT_EQ(journal, std::vector<std::string>{"failed death"});
        }
        EXPECT_TRUE(Global::PlayerProgress().IsFirstLevelFinished());
        EXPECT_EQ(cannon->CurrentPhase(), Gameplay::Cannon::Phase::Disabled);
        EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "hide gameplay"), 1);
        EndScene();
    }
}

TEST_F(LevelFlow, APerkCubePausesAndOffersTheStarterPerksFirstButTheLastCubeOffersNothing) {
    WriteCampaign({{{{-2, 20, 5, true}, {0, 20, 5}, {2, 20, 5, true}}, {6, 1}}});
    MakeBattle();
    PlayLevel();
    ASSERT_TRUE(CubeAt(0)->HasPerk());
    ASSERT_TRUE(CubeAt(2)->HasPerk());
    EXPECT_FALSE(CubeAt(1)->HasPerk());
    CubeAt(0)->DealDamage(10.0f);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"show perks"});
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    ASSERT_EQ(screens.offer.size(), 3u);
    // The level's starter perks fill the first places in their configured order, and the remaining
    // place goes to a perk that is not already offered.
    EXPECT_EQ(screens.offer[0], &Perk(6));
    EXPECT_EQ(screens.offer[1], &Perk(1));
    EXPECT_NE(screens.offer[2], &Perk(6));
    EXPECT_NE(screens.offer[2], &Perk(1));
    // Showing the offer uses up the starter list, before the player has chosen anything.
    EXPECT_TRUE(controller->StarterPerks().empty());
    screens.Choose(0);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Global::PerksManager().SelectedPerks(), std::vector<const Perks::PerkConfig*>{&Perk(6)});
    for (Balls::Ball* b : cannon->Queue())
        EXPECT_FLOAT_EQ(b->AdditionalDamage(), 1.25f);
    CubeAt(0)->DealDamage(10.0f); // the plain cube
    CubeAt(0)->DealDamage(10.0f); // the last cube carries a perk but only wins
    // One "show perks" from the first cube and one "hide gameplay" from the win. A second offer
    // would make three calls and pause a level that is already over.
    EXPECT_EQ(screens.calls.size(), 2u);
    EXPECT_EQ(screens.calls[1], "hide gameplay");
    EXPECT_EQ(journal, std::vector<std::string>{"completed 1"});
}

TEST_F(LevelFlow, TwoPerkCubesInOneBlastOfferOnceAndTheSecondTakesItsStarterPerks) {
    WriteCampaign({{{{-2, 20, 5, true}, {-1, 20, 5, true}, {2, 20, 5}}, {6, 1, 2, 3, 11}}});
    MakeBattle();
    PlayLevel();
    CubeAt(0)->DealDamage(10.0f);
    CubeAt(0)->DealDamage(10.0f);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"show perks"});
    // The first cube takes three of the five starter perks. The second takes the remaining 3 and
    // 11, which are dropped because an offer is already open.
    EXPECT_EQ(screens.starters, (std::vector<const Perks::PerkConfig*>{&Perk(6), &Perk(1), &Perk(2)}));
    EXPECT_TRUE(controller->StarterPerks().empty());
    screens.Choose(1);
    // A single choice must release the pause. If the second cube had added its own, time would
    // stay stopped with no offer left to answer.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(LevelFlow, StarterPerksAreUsedOnlyOnTheFirstAttemptOfALevelOfTheFirstPass) {
    WriteCampaign({{{{0, 20, 5, true}, {2, 20, 5}}, {6}}, {{{0, 20, 5, true}, {2, 20, 5}}, {7, 4}}});
    // Plays one attempt and returns the starter perk ids, or {-1} when the attempt does not use
    // them, which keeps that case apart from an empty list. With run false the level is launched
    // but gets no first press.
    auto attempt = [&](bool run) {
        MakeBattle();
        PlayLevel(run);
        std::vector<int> ids;
        for (const Perks::PerkConfig* p : controller->StarterPerks())
            ids.push_back(p->ID());
        const bool used = controller->UseStarterPerks();
        if (used) {
            EXPECT_TRUE(CubeAt(0)->HasPerk()); // the designer's perk cube
        }
        EndScene();
        return used ? ids : std::vector<int>{-1};
    };
    // Picture levels never use them.
    GameMode::Set(EGameMode::Content);
    EXPECT_EQ(attempt(true), std::vector<int>{-1});
    GameMode::Set(EGameMode::Main);
    // The picture-level attempt before this one did not use up the level's first attempt, so perk
    // 6 is still available.
    EXPECT_EQ(attempt(true), std::vector<int>{6});
    // The stored value counts levels from 1, so it is 1 while no level has been completed.
    EXPECT_EQ(Global::PlayerProgress().StarterPerksUsingLevel(), 1);
    EXPECT_EQ(attempt(true), std::vector<int>{-1}); // a retry after a loss
    Global::PlayerProgress().SetCompletedLevels(1);
    // The level is marked as used at the first press and not at launch, so the next attempt gets
    // the same perks again.
    EXPECT_EQ(attempt(false), (std::vector<int>{7, 4})); // launched but left before the first press
    EXPECT_EQ(attempt(true), (std::vector<int>{7, 4}));
    EXPECT_EQ(attempt(true), std::vector<int>{-1});
    // The campaign has two levels, so a count of 2 leads back to the first one, whose starter
    // perks are not given again.
    Global::PlayerProgress().SetCompletedLevels(2); // the second pass through the campaign
    EXPECT_EQ(attempt(true), std::vector<int>{-1});
}

TEST_F(LevelFlow, TheProgressBarShowsTheShareOfCubesStanding) {
    TestHealthBar* bar = Engine::GameObject::Create("Bar")->AddComponent<TestHealthBar>();
    screens.progressBar = bar;
    WriteCampaign({{{{0, 20, 5}, {2, 20, 5}}, {}}});
    MakeBattle();
    PlayLevel();
    ASSERT_FALSE(bar->values.empty());
    EXPECT_FLOAT_EQ(bar->values.back().current, 100.0f);
    // The opening value is set at once, while later changes such as the drop to 50 are not. The
    // bar takes percent, whereas NormalizedProgress runs from 0 to 1.
    EXPECT_TRUE(bar->values.back().immediately);
    CubeAt(0)->DealDamage(10.0f);
    EXPECT_FLOAT_EQ(bar->values.back().current, 50.0f);
    EXPECT_FALSE(bar->values.back().immediately);
    EXPECT_FLOAT_EQ(controller->NormalizedProgress(), 0.5f);
}

} // namespace

namespace {

TEST_F(LevelFlow, CreativeModeTakesItsPerksShortlyAfterTheLaunchAndMarksNoPerkCubes) {
    WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": true, "perks": [6, 10, 99]})");
    WriteCampaign({{{{0, 20, 5, true}, {2, 20, 5}}, {6}}});
    MakeBattle();
    Engine::Log::Capture capture;
    PlayLevel(false);
    EXPECT_FALSE(CubeAt(0)->HasPerk());
    EXPECT_FALSE(CubeAt(1)->HasPerk());
    // The perks are not there right after the launch. They arrive a little later and need no first
    // press, since the level was launched without one.
    EXPECT_TRUE(Global::PerksManager().SelectedPerks().empty());
    Step(20); // 0.3 s after the launch
    // The unknown id 99 is reported and skipped without losing the valid perks around it.
    EXPECT_EQ(Global::PerksManager().SelectedPerks(),
              (std::vector<const Perks::PerkConfig*>{&Perk(6), &Perk(10)}));
    EXPECT_FLOAT_EQ(cannon->aimLine->GetPosition(3).z, 7.0f);
    EXPECT_TRUE(std::any_of(capture.Lines().begin(), capture.Lines().end(), [](const std::string& line) {
        return line.find("CreativesParameters: perks: no perk with id 99") != std::string::npos;
    }));
}

TEST_F(LevelFlow, UnplayableLevelsAreReportedAndPassedOverAndTheWinCountsThemAsPassed) {
    // No cube, no template, a broken file; the fourth level plays.
    WriteCampaign({{{}, {}}, {{{0, 20, 5}}, {}}, {{{0, 20, 5}}, {}}, {{{0, 20, 5}}, {}}, {{{0, 20, 5}}, {}}});
    WriteAsset("Levels/FlowConfig1.json", R"({"title": "t1", "prefab": "Levels/NoSuchLevel"})");
    WriteAsset("Levels/FlowConfig2.json", R"({"title": "t2", "prefab": )");
    MakeBattle();
    Engine::Log::Capture capture;
    // The log capture has to exist before this call, because the unplayable levels are reported
    // while a playable one is being looked for.
    PlayLevel();
    for (const char* line :
         {"level 1 (Levels/FlowConfig0.json) cannot be played: its template", "Flow0.json has no cube",
          "level 2 (Levels/FlowConfig1.json) cannot be played: it has no level template",
          "level 3 (Levels/FlowConfig2.json) cannot be played: its file did not load"})
        EXPECT_TRUE(capture.Contains(line)) << line;
    ASSERT_NE(controller->LevelConfig(), nullptr);
    EXPECT_EQ(controller->LevelConfig()->title, "t3");
    // The index counts from 0 while the log messages count from 1, so this is the fourth level.
    EXPECT_EQ(controller->LoadingLevelIndex(), 3);
    // Only the level played is left in the scene.
    EXPECT_EQ(ObjectPool<Cube>::GetList().size(), 1u);
    CubeAt(0)->DealDamage(100.0f);
    // The count goes from 0 straight to 4: three levels passed over plus the one won. Adding only
    // 1 would bring the player back to the broken levels.
    EXPECT_EQ(journal, std::vector<std::string>{"completed 4"});
}

TEST_F(LevelFlow, AStoredLevelCountAtTheIntLimitStillNumbersTheLevel) {
    WriteCampaign({{{{0, 20, 5}}, {}}, {{{0, 20, 5}}, {}}});
    Global::PlayerProgress().SetCompletedLevels(std::numeric_limits<int32_t>::max());
    MakeBattle();
    PlayLevel();
    // The index stops one below the limit so that the level number, index plus one, still fits in
    // an int.
    EXPECT_EQ(controller->LoadingLevelIndex(), std::numeric_limits<int32_t>::max() - 1);
    // The level is picked from the stored count and not from the lowered index, since 2147483646
    // mod 2 would give "t0".
    EXPECT_EQ(controller->LevelConfig()->title, "t1"); // 2147483647 mod 2
}

TEST_F(LevelFlow, LeavingBeforeTheFirstTouchReportsNoFailedLevel) {
    WriteCampaign({{{{0, 20, 5}}, {}}});
    MakeBattle();
    PlayLevel(false);
    controller->ExitLevel();
    // The attempt counts as started only with the first touch, so the scene is cleared and left
    // without a "failed leave" entry before it.
    EXPECT_EQ(journal, std::vector<std::string>{"cleared"});
    EXPECT_TRUE(screens.results.empty());
    EXPECT_EQ(game.leaves, 1);
}

} // namespace
