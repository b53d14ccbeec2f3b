// The lobby in the scene flow of the shipped start and main scenes: a second start opens in the lobby
// over the prepared level and announces what has opened, the start button runs the level only once the
// lobby has hidden (its field stays in view meanwhile), the result screen leads back to the lobby, the
// screen manager and the coin animator outlive every scene change, and the bot goes through the lobby
// as a player does.
#include "StartupFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/debug/AutoplayBot.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/gameplay/ui/LevelCompletedScreen.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/NewMetaSystemScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvane;
using MetaSystems::EMetaSystemType;

namespace {

class LobbyFlowTest : public StartSceneTest {
protected:
    void TearDown() override {
        Debug::AutoplayBot::SetEnabled(false);
        StartSceneTest::TearDown();
    }
    /// A player who has finished the first level and completed `completed` levels.
    static void ReturningPlayer(int completed) {
        Progress::PlayerProgress& progress = Global::PlayerProgress();
        progress.SetFirstLevelFinished();
        // Past the guided tutorials, so none holds the lobby.
        for (auto t : {Tutorials::ETutorialType::Balls, Tutorials::ETutorialType::Talents,
                       Tutorials::ETutorialType::Content})
            progress.TutorialsData().CompleteTutorial(t);
        progress.SetCompletedLevels(completed);
    }
    static UI::UIController* Ui() { return UI::UIController::Instance(); }
    static UI::LobbyScreen* Lobby() { return Ui() ? Ui()->GetScreen<UI::LobbyScreen>() : nullptr; }
    /// The lobby is up, fully shown and on top, with nothing left in its queue.
    static bool LobbyReady() {
        const UI::LobbyScreen* lobby = Lobby();
        return lobby && lobby->IsShown() && !lobby->IsHiding() && Ui()->IsLobbyScreenActive() &&
               !Ui()->IsOnScreen<UI::LoadingScreen>() && Global::LobbyScreenQueueManager().IsIdle();
    }
    void Tap(const Engine::GameObject& object) {
        const glm::vec2 at =
            Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(object)).ScreenRect().Center();
        Engine::Input::InjectDown(at);
        Step(1);
        Engine::Input::InjectUp(at);
        Step(1);
    }
    static Engine::GameObject* LevelObject() {
        Flow::LevelController* level = Flow::LevelController::Current();
        return level && level->CurrentLevel() ? &level->CurrentLevel()->GetGameObject() : nullptr;
    }
};

TEST_F(LobbyFlowTest, ASecondStartOpensTheLobbyOverThePreparedLevelAndAnnouncesWhatHasOpened) {
    ReturningPlayer(1);
    Boot();
    ASSERT_TRUE(
        StepUntil([] { return Lobby() && Lobby()->IsShown() && !Ui()->IsOnScreen<UI::LoadingScreen>(); }));
    const Flow::LevelController* level = Flow::LevelController::Current();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LoadingLevelIndex(), 1);
    EXPECT_FALSE(level->IsLaunched()) << "the level waits for the start button";
    ASSERT_NE(LevelObject(), nullptr);
    EXPECT_TRUE(LevelObject()->ActiveInHierarchy()) << "the field stands behind the battle page";
    EXPECT_FALSE(Ui()->IsOnScreen<UI::GameplayScreen>());
    EXPECT_EQ(Global::AudioManager()->LastPlayedMusic().ID(), Global::GeneralParameters().MainMusic().ID());

    // The ball board is open from the start: its announcement comes up over the lobby.
    ASSERT_TRUE(StepUntil([] {
        auto* s = Ui()->GetScreen<UI::NewMetaSystemScreen>();
        return s && s->IsShown();
    }));
    auto* announcement = Ui()->GetScreen<UI::NewMetaSystemScreen>();
    ASSERT_NE(announcement->MetaSystem(), nullptr);
    EXPECT_EQ(announcement->MetaSystem()->type, EMetaSystemType::Balls);
    EXPECT_FALSE(Ui()->IsLobbyScreenActive());
    // OK sends the icon to the balls tab at once; the screen goes when it lands.
    Tap(*announcement->GetGameObject().Find("Fading/Card/OkButton"));
    EXPECT_TRUE(announcement->IsFlying());
    const glm::vec3 target = Lobby()->BallsButton()->GetTransform().Position();
    const glm::vec3 from = announcement->Icon()->GetTransform().Position();
    Engine::Ref<UI::NewMetaSystemScreen> ref(announcement);
    Step(40);
    ASSERT_TRUE(ref);
    const glm::vec3 halfway = announcement->Icon()->GetTransform().Position();
    EXPECT_LT(glm::distance(halfway, target), 0.7f * glm::distance(from, target)) << "on its way to the tab";
    ASSERT_TRUE(StepUntil([&] { return !ref; }, 200));
    ASSERT_TRUE(StepUntil(LobbyReady, 60));
    EXPECT_EQ(Global::PlayerProgress().MetaSystemsData().PresentedMetaSystems(),
              std::vector<EMetaSystemType>{EMetaSystemType::Balls});
}

TEST_F(LobbyFlowTest, StartRunsTheLevelOnlyOnceTheLobbyHasHiddenAndItsFieldStaysInViewMeanwhile) {
    ReturningPlayer(1);
    Global::PlayerProgress().MetaSystemsData().AddMetaSystem(EMetaSystemType::Balls);
    Boot();
    ASSERT_TRUE(StepUntil(LobbyReady));
    UI::LobbyScreen* lobby = Lobby();
    // Another tab hides the field; the battle tab brings it back.
    Tap(lobby->BallsTab()->GetGameObject());
    EXPECT_FALSE(LevelObject()->ActiveSelf());
    Tap(lobby->BattleTab()->GetGameObject());
    EXPECT_TRUE(LevelObject()->ActiveSelf());

    const Flow::LevelController* level = Flow::LevelController::Current();
    Engine::Ref<UI::LobbyScreen> ref(lobby);
    Tap(*lobby->BattlePage()->GetGameObject().Find("SafeArea/Start/StartButton"));
    ASSERT_TRUE(lobby->IsHiding());
    int checked = 0;
    while (ref && !ref->GetGameObject().IsDestroying() && checked < 120) {
        EXPECT_FALSE(level->IsLaunched()) << "frame " << checked << " of the hide animation";
        EXPECT_TRUE(LevelObject()->ActiveInHierarchy()) << "frame " << checked;
        Step(1);
        ++checked;
    }
    EXPECT_GT(checked, 3);
    ASSERT_TRUE(StepUntil(LevelUp, 60));
    EXPECT_TRUE(LevelObject()->ActiveInHierarchy());
    EXPECT_TRUE(Ui()->IsOnScreen<UI::GameplayScreen>());
    EXPECT_EQ(Global::AudioManager()->LastPlayedMusic().ID(),
              Global::GeneralParameters().GameplayMusic().ID());
}

TEST_F(LobbyFlowTest, TheResultScreenLeadsBackToTheLobbyAndTheScreenManagerOutlivesTheSceneChange) {
    Boot();
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    UI::UIController* ui = Ui();
    UI::CurrencyAnimator* animator = Global::CurrencyAnimator();
    ASSERT_NE(animator, nullptr);
    Engine::Ref<Engine::GameObject> canvas(&ui->GetGameObject());
    // The first level won: every cube gone while it runs.
    Flow::LevelController* level = Flow::LevelController::Current();
    level->RunLevel();
    Step(2);
    const std::vector<Gameplay::Cube*> cubes = level->RegisteredCubes();
    for (Gameplay::Cube* cube : cubes)
        level->UnregisterCube(cube);
    ASSERT_TRUE(StepUntil(
        [&] {
            auto* s = ui->GetScreen<UI::LevelCompletedScreen>();
            return s && s->AreContinueButtonsShown() &&
                   s->ContinueButton()->GetGameObject().ActiveInHierarchy();
        },
        600));
    Step(30);
    Tap(ui->GetScreen<UI::LevelCompletedScreen>()->ContinueButton()->GetGameObject());
    ASSERT_TRUE(StepUntil(
        [] { return Lobby() && Lobby()->IsShown() && !Ui()->IsOnScreen<UI::LoadingScreen>(); }, 600));
    EXPECT_EQ(Global::PlayerProgress().CompletedLevels(), 1);
    EXPECT_EQ(Flow::LevelController::Current()->LoadingLevelIndex(), 1) << "the next level, behind the lobby";
    EXPECT_FALSE(Flow::LevelController::Current()->IsLaunched());
    // The start scene's canvas, with the screen manager and the coin animator, is the same one.
    EXPECT_TRUE(canvas);
    EXPECT_EQ(Ui(), ui);
    EXPECT_EQ(Global::CurrencyAnimator(), animator);
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
}

TEST_F(LobbyFlowTest, TheBotClosesTheAnnouncementAndStartsTheNextLevelFromTheLobby) {
    ReturningPlayer(2); // the ball board and the talents are open: two announcements
    Debug::AutoplayBot::SetEnabled(true);
    Boot();
    ASSERT_TRUE(StepUntil(LevelUp, 3000));
    const Debug::AutoplayBot* bot = Debug::AutoplayBot::Instance();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(Global::PlayerProgress().MetaSystemsData().PresentedMetaSystems(),
              (std::vector<EMetaSystemType>{EMetaSystemType::Balls, EMetaSystemType::Upgrades}));
    EXPECT_GE(bot->Taps(), 3) << "two OKs and the start button";
    EXPECT_EQ(Flow::LevelController::Current()->LoadingLevelIndex(), 2);
}

} // namespace
