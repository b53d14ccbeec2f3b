// The guided tutorials in the shipped start and main scenes, played the way a player plays them: the
// test taps whatever the highlight points at and, in the merge step, drags a ball onto an equal one.
// Switched off (or in creative mode) nothing starts and nothing is recorded; two tutorials that become
// possible together run one after the other in ascending type, after the announcement of the new
// system, and while a highlight is up only the lifted control takes a touch; a tutorial cut short by
// closing the game is not shown again; the balls tutorial never waits for a purchase or a merge that
// cannot happen.
#include "game/startup/StartupFixture.h"

#include "engine/scene/Resources.h"
#include "game/balls/BallsManager.h"
#include "game/balls/BallsParameters.h"
#include "game/core/DebugParameters.h"
#include "game/debug/SpendingRules.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/progress/BallsData.h"
#include "game/progress/Currencies.h"
#include "game/talents/ui/TalentNodeUI.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/NewMetaSystemScreen.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Orvane;
using MetaSystems::EMetaSystemType;
using Tutorials::ETutorialType;

namespace {

using Names = std::vector<std::string>;

class TutorialsTest : public StartSceneTest {
protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        EventBus::TutorialCompleted.Subscribe(this, [this](ETutorialType t) { finished.push_back(t); });
    }
    void TearDown() override {
        EventBus::TutorialCompleted.UnsubscribeAll(this);
        StartSceneTest::TearDown();
    }

    /// A player past the first level with `completed` levels done, to whom `presented` were announced.
    static void Player(int completed, std::vector<EMetaSystemType> presented) {
        Progress::PlayerProgress& progress = Global::PlayerProgress();
        progress.SetFirstLevelFinished();
        progress.SetCompletedLevels(completed);
        for (EMetaSystemType t : presented)
            progress.MetaSystemsData().AddMetaSystem(t);
    }
    /// Lays `levels` on the first cells of the board (the rest empty) and sets the coins.
    static void Board(const std::vector<int>& levels, int coins) {
        Matrix<int32_t>& board = Global::PlayerProgress().BallsData().Balls();
        for (int i = 0; i < board.Width() * board.Height(); ++i)
            board(i % board.Width(), i / board.Width()) = i < static_cast<int>(levels.size()) ? levels[i] : 0;
        const int32_t have = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
        if (have > coins) CurrencyTypeExtensions::Spend(ECurrencyType::Soft, have - coins);
        if (have < coins) CurrencyTypeExtensions::Add(ECurrencyType::Soft, coins - have);
    }
    /// Loads a parameters asset from a file of the test's own instead of the shipped one.
    void OwnParameters(const std::string& name, const std::string& json, const std::function<void()>& load) {
        own.Write("Parameters/" + name + ".json", json);
        const std::filesystem::path shipped = Engine::Resources::Root();
        Engine::Resources::SetRoot(own.Path());
        load();
        Engine::Resources::SetRoot(shipped);
    }

    static UI::UIController* Ui() { return UI::UIController::Instance(); }
    static UI::LobbyScreen* Lobby() { return Ui() ? Ui()->GetScreen<UI::LobbyScreen>() : nullptr; }
    static const Tutorials::TutorialFocus& Focus() { return Global::TutorialsManager().Focus(); }
    static bool LobbyUp() {
        return Lobby() && Lobby()->IsShown() && Ui()->IsLobbyScreenActive() &&
               !Ui()->IsOnScreen<UI::LoadingScreen>();
    }
    static bool LobbyIdle() { return LobbyUp() && Global::LobbyScreenQueueManager().IsIdle(); }
    /// Whether a darkening layer stands anywhere among the screens.
    static bool AnyLayer() {
        std::vector<Engine::UI::Image*> images;
        Ui()->GetGameObject().GetComponentsInChildren(images);
        for (const Engine::UI::Image* image : images)
            if (image->GetGameObject().Name() == "TutorialBackground" &&
                image->GetGameObject().ActiveInHierarchy())
                return true;
        return false;
    }
    static std::string StoredProgress() { return Engine::KeyValueStore::Instance().GetString("Progress"); }
    static std::vector<ETutorialType> Recorded() {
        return Global::PlayerProgress().TutorialsData().CompletedTutorials();
    }

    void Tap(glm::vec2 at) {
        Engine::Input::InjectDown(at);
        Step(1);
        Engine::Input::InjectUp(at);
        Step(1);
    }
    void Tap(const Engine::GameObject& o) {
        Tap(Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(o)).ScreenRect().Center());
    }
    void DragBall(glm::vec2 from, glm::vec2 to) {
        Engine::Input::InjectDown(from);
        Step(1);
        for (int i = 1; i <= 8; ++i) {
            Engine::Input::InjectMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            Step(1);
        }
        Engine::Input::InjectUp(to);
        Step(1);
    }

    /// Does what the highlight asks, as a player would; what it did ("merge", or the button's name),
    /// or "" when no highlight is up.
    std::string Answer() {
        const Tutorials::TutorialFocus& focus = Focus();
        if (const UI::ButtonUI* button = focus.button.Get()) {
            const std::string name = button->GetGameObject().Name();
            if (auto* arrow = Ui()->GetGameObject().GetComponentInChildren<Tutorials::TutorialArrow>())
                arrowInverted.push_back(arrow->IsInverted());
            Tap(button->GetGameObject());
            return name;
        }
        if (!focus.mergeBalls) return "";
        const auto merge = Debug::SpendingRules::PairToMerge();
        UI::BallMatrix* matrix = Lobby()->GetBallsPage()->Matrix();
        if (!merge) return "no pair";
        DragBall(matrix->ElementAt(merge->from.x, merge->from.y)->VisualWorldCentre(),
                 matrix->ElementAt(merge->onto.x, merge->onto.y)->VisualWorldCentre());
        return "merge";
    }
    /// Follows every highlight until `count` tutorials have finished; false when that takes too long.
    bool FollowUntilFinished(size_t count, int limit = 3000) {
        for (int frame = 0; frame < limit && finished.size() < count; ++frame) {
            Step(1);
            if (frame % 4 != 0) continue; // a moment between answers, as a player takes
            if (std::string did = Answer(); !did.empty()) answers.push_back(did);
        }
        return finished.size() >= count;
    }

    Testing::TempDir own;
    std::vector<ETutorialType> finished;
    Names answers;
    std::vector<bool> arrowInverted;
};

// ---------------------------------------------------------------------------

struct OffCase {
    const char* name;
    const char* asset;
    const char* json;
    bool debug;
};

void PrintTo(const OffCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialsOff : public TutorialsTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(TutorialsOff, NothingStartsAndNothingIsRecorded) {
    const OffCase& c = GetParam();
    OwnParameters(c.asset, c.json, [&] {
        if (c.debug)
            ASSERT_TRUE(Global::DebugParameters().DisableTutorials());
        else
            ASSERT_TRUE(Global::CreativesParameters().CreativeMode());
    });
    Player(2, {EMetaSystemType::Balls, EMetaSystemType::Upgrades});
    Boot();
    ASSERT_TRUE(StepUntil(LobbyIdle, 900));
    Step(180);
    EXPECT_TRUE(LobbyIdle());
    EXPECT_FALSE(Focus().IsSet());
    EXPECT_FALSE(AnyLayer());
    EXPECT_EQ(Global::TutorialsManager().CurrentTutorial(), nullptr);
    EXPECT_TRUE(Global::TutorialsManager().StartConditions().empty());
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(StoredProgress().find("\"completedTutorials\":[]") != std::string::npos, true)
        << StoredProgress();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialsOff,
    ::testing::Values(OffCase{"switched off", "DebugParameters", R"({"disableTutorials": true})", true},
                      OffCase{"creative mode", "CreativesParameters",
                              R"({"creativeMode": true, "balls": [2, 2, 1, 1]})", false}),
    [](const ::testing::TestParamInfo<OffCase>& info) { return Testing::CaseName(info.param.name); });

TEST_F(TutorialsTest,
       TwoTutorialsMetTogetherRunInAscendingTypeAfterTheAnnouncementAndOnlyTheLiftedControlTakesTouches) {
    // The board and the talent tree are open; the tree's opening has not been announced yet.
    Player(2, {EMetaSystemType::Balls});
    Board({1}, 260); // two balls' worth of coins: a pair to merge
    Boot();
    ASSERT_TRUE(StepUntil(
        [] {
            auto* s = Ui() ? Ui()->GetScreen<UI::NewMetaSystemScreen>() : nullptr;
            return s && s->IsShown();
        },
        900));
    // The announcement (1500) comes first; the balls tutorial waits in the queue behind it.
    EXPECT_TRUE(Recorded().empty());
    EXPECT_FALSE(Focus().IsSet());
    ASSERT_EQ(Global::LobbyScreenQueueManager().Processes().size(), 1u);
    EXPECT_EQ(Global::LobbyScreenQueueManager().Processes().front()->Priority, 1000);
    Tap(*Ui()->GetScreen<UI::NewMetaSystemScreen>()->GetGameObject().Find("Fading/Card/OkButton"));

    ASSERT_TRUE(StepUntil([] { return Focus().IsSet(); }, 600));
    UI::LobbyScreen* lobby = Lobby();
    EXPECT_EQ(Focus().button.Get(), lobby->BallsButton());
    EXPECT_EQ(Recorded(), std::vector<ETutorialType>{ETutorialType::Balls}) << "recorded as it starts";
    const auto& children = lobby->GetTransform().Children();
    EXPECT_EQ(children.back()->GetGameObject().Name(), "TutorialBackground");

    // Under the layer nothing but the highlighted tab answers: not the start button, not another tab.
    Tap(*lobby->BattlePage()->GetGameObject().Find("SafeArea/Start/StartButton"));
    Tap(lobby->StoreTab()->GetGameObject());
    Step(30);
    EXPECT_FALSE(lobby->IsHiding());
    EXPECT_TRUE(lobby->BattleTab()->IsSelected());
    EXPECT_EQ(Focus().button.Get(), lobby->BallsButton());

    ASSERT_TRUE(FollowUntilFinished(2)) << ::testing::PrintToString(answers);
    EXPECT_EQ(finished, (std::vector<ETutorialType>{ETutorialType::Balls, ETutorialType::Talents}));
    EXPECT_EQ(answers, (Names{"Balls", "BuyButton", "merge", "Talents", "TalentNode", "PurchaseButton"}));
    EXPECT_EQ(arrowInverted, (std::vector<bool>{false, false, false, false, true}))
        << "the purchase popup's button is pointed at from below";
    EXPECT_EQ(Recorded(), (std::vector<ETutorialType>{ETutorialType::Balls, ETutorialType::Talents}));
    EXPECT_EQ(Global::PlayerProgress().TalentsData().PurchasedTalents().size(), 1u);
    ASSERT_TRUE(StepUntil(LobbyIdle, 300));
    EXPECT_FALSE(AnyLayer());
    EXPECT_EQ(lobby->BallsButton()->GetGameObject().GetComponent<Engine::UI::Canvas>(), nullptr)
        << "the lift is taken away";
}

TEST_F(TutorialsTest, ATutorialCutShortByClosingTheGameIsNotShownAgain) {
    Player(1, {EMetaSystemType::Balls});
    Boot();
    ASSERT_TRUE(StepUntil([] { return Focus().IsSet(); }, 900));
    EXPECT_NE(StoredProgress().find("\"completedTutorials\":[0]"), std::string::npos) << StoredProgress();

    // The game is closed with the first highlight up and started again.
    app->Shutdown();
    DropGameState();
    app = std::make_unique<Engine::App>(options);
    ASSERT_TRUE(app->Init());
    Boot();
    ASSERT_TRUE(StepUntil(LobbyIdle, 900));
    Step(120);
    EXPECT_TRUE(LobbyIdle());
    EXPECT_FALSE(Focus().IsSet());
    EXPECT_FALSE(AnyLayer());
    EXPECT_EQ(Global::TutorialsManager().StartConditions().count(ETutorialType::Balls), 0u);
    EXPECT_EQ(Recorded(), std::vector<ETutorialType>{ETutorialType::Balls});
}

// A level started from elsewhere (the debug menu's level picker) hides the lobby under a highlight: the
// tutorial ends there and gives the lobby queue back, instead of waiting for a click that cannot come.
TEST_F(TutorialsTest, ATutorialWhoseLobbyHidesEndsAndReleasesTheQueue) {
    Player(1, {EMetaSystemType::Balls});
    Boot();
    ASSERT_TRUE(StepUntil([] { return Focus().IsSet(); }, 900));
    ASSERT_TRUE(AnyLayer());
    Ui()->HideScreen<UI::LobbyScreen>();
    ASSERT_TRUE(StepUntil([this] { return !finished.empty(); }, 300));
    EXPECT_EQ(finished, std::vector<ETutorialType>{ETutorialType::Balls});
    EXPECT_FALSE(Focus().IsSet());
    EXPECT_FALSE(AnyLayer());
    EXPECT_TRUE(Global::LobbyScreenQueueManager().Processes().empty());
    EXPECT_EQ(Recorded(), std::vector<ETutorialType>{ETutorialType::Balls});
}

struct BoardCase {
    const char* name;
    std::vector<int> board;
    int coins;
    Names answers;
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class BallsTutorialBoard : public TutorialsTest, public ::testing::WithParamInterface<BoardCase> {};

// The buy step and the merge step finish at once when what they ask for cannot happen, instead of
// holding the lobby under a layer that takes every touch.
TEST_P(BallsTutorialBoard, NeverWaitsForWhatCannotHappen) {
    const BoardCase& c = GetParam();
    Player(1, {EMetaSystemType::Balls});
    Board(c.board, c.coins);
    Boot();
    ASSERT_TRUE(StepUntil([] { return Focus().IsSet(); }, 900));
    ASSERT_TRUE(FollowUntilFinished(1, 900)) << ::testing::PrintToString(answers);
    EXPECT_EQ(answers, c.answers);
    ASSERT_TRUE(StepUntil(LobbyIdle, 300));
    EXPECT_FALSE(AnyLayer());
    EXPECT_FALSE(Focus().IsSet());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BallsTutorialBoard,
    ::testing::Values(
        BoardCase{"full board without a pair", {1, 2, 3, 4, 5, 6, 7, 8}, 100000, {"Balls"}},
        BoardCase{"full board with a pair", {1, 1, 3, 4, 5, 6, 7, 8}, 100000, {"Balls", "merge"}},
        BoardCase{"too few coins with a pair", {2, 2}, 0, {"Balls", "merge"}},
        BoardCase{"too few coins without a pair", {3}, 0, {"Balls"}},
        BoardCase{"coins for one ball", {1}, 130, {"Balls", "BuyButton", "merge"}},
        BoardCase{"coins for two balls", {1}, 280, {"Balls", "BuyButton", "BuyButton", "merge"}}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return Testing::CaseName(info.param.name); });

} // namespace
