// Start-up and the scene flow on the shipped start and main scenes: the order of start-up, the first
// run straight into the first level, the first scene change, a change behind a loading screen that is
// already up, leaving a level, picture levels without their scene, and debug mode.
#include "StartupFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/startup/EnterPoint.h"
#include "game/startup/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orvane;

namespace {

TEST_F(StartSceneTest, StartUpRunsItsStepsInTheirOrderBehindTheLoadingScreen) {
    // The full order of start-up; the table holds the steps built so far, each in its place.
    const std::vector<std::string> order = {"TimeManager.RefreshTimeOffset",
                                            "AdsManager.Initialize",
                                            "StoreManager.Initialize",
                                            "PerksManager.Initialize",
                                            "MetaSystemsController.Initialize",
                                            "IAPManager.Initialize",
                                            "DailyRewardsManager.Initialize",
                                            "AchievementsManager.Initialize",
                                            "DailyQuestsManager.Initialize",
                                            "DaysInGameManager.Initialize",
                                            "TutorialsManager.Initialize",
                                            "BallsManager.Initialize",
                                            "LobbyScreenQueueManager.Initialize",
                                            "TalentsManager.Initialize",
                                            "BattlePassManager.Initialize",
                                            "ContentManager.Initialize",
                                            "RanksManager.Initialize",
                                            "DebugMenu",
                                            "AnalyticsDataCollector.Initialize"};
    long last = -1;
    for (const Startup::InitializationStep& step : Startup::EnterPoint::InitializationSteps()) {
        auto at = std::find(order.begin(), order.end(), std::string(step.name));
        ASSERT_NE(at, order.end()) << step.name << " is not a start-up step";
        EXPECT_GT(at - order.begin(), last) << step.name << " is out of order";
        last = at - order.begin();
    }

    Engine::Application::SetTargetFrameRate(-1);
    Engine::Application::SetMultiTouchEnabled(true);
    bool initialisedBehindTheLoadingScreen = false;
    int scenesAtInitialisation = -1, initialisations = 0;
    EventBus::GameInitialized.Subscribe(this, [&] {
        ++initialisations;
        initialisedBehindTheLoadingScreen = Loading() && Loading()->IsShown() && !Loading()->IsHiding();
        scenesAtInitialisation = Engine::SceneManager::SceneCount();
    });
    Boot();
    // Created: the settings, the language and the progress; the managers wait for the loading screen.
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_FALSE(Engine::Application::MultiTouchEnabled());
    EXPECT_EQ(Engine::Localization::CurrentLanguage(), Engine::Localization::SystemLanguageName());
    EXPECT_TRUE(Progress::PlayerProgress::Exists());
    EXPECT_FALSE(Engine::KeyValueStore::Instance().GetString("Progress", "").empty())
        << "a first start saves the new progress";
    EXPECT_EQ(initialisations, 0);
    ASSERT_TRUE(StepUntil([&] { return initialisations > 0; }, 120));
    EXPECT_TRUE(initialisedBehindTheLoadingScreen);
    EXPECT_EQ(scenesAtInitialisation, 1);
    Step(1);
    EXPECT_EQ(StartSceneRoot("EnterPoint"), nullptr) << "the entry object goes after start-up";
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    EXPECT_EQ(initialisations, 1);
}

TEST_F(StartSceneTest, AFirstRunGoesStraightIntoTheFirstLevelAndTheFirstChangeUnloadsNothing) {
    Boot();
    Engine::Scene* start = Engine::SceneManager::GetSceneAt(0);
    Engine::Ref<Engine::GameObject> controller(StartSceneRoot("GameController"));
    ASSERT_TRUE(controller);
    // An asset nothing holds: the release of unused assets at the first change keeps it, as it was
    // asked for during the scene being left.
    std::weak_ptr<const Engine::Template> unused =
        Engine::Resources::Load<Engine::Template>("Scenes/Sandbox");
    ASSERT_FALSE(unused.expired());
    ASSERT_EQ(Engine::SceneManager::SceneCount(), 1);

    ASSERT_TRUE(StepUntil(LevelUp, 300));
    // Only the start scene was there: it stays, the main scene is index 1 and active.
    ASSERT_EQ(Engine::SceneManager::SceneCount(), 2);
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(0), start);
    EXPECT_TRUE(controller);
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(1)->Path(), "Scenes/Main");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene(), Engine::SceneManager::GetSceneAt(1));
    EXPECT_FALSE(unused.expired());

    // A new player: the first level is launched at once, no lobby, with the gameplay music.
    const Flow::LevelController* level = Flow::LevelController::Current();
    EXPECT_EQ(level->LoadingLevelIndex(), 0);
    EXPECT_FALSE(level->IsStarted()) << "the level runs on the first press";
    ASSERT_NE(Gameplay::Cannon::Current(), nullptr);
    EXPECT_TRUE(Gameplay::Cannon::Current()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Global::AudioManager()->LastPlayedMusic().ID(),
              Global::GeneralParameters().GameplayMusic().ID());
    EXPECT_FALSE(Global::PlayerProgress().IsFirstLevelFinished());

    // The gameplay screen is over the field, and a press on the field (through the pointer, as a
    // player's) runs the level.
    ASSERT_TRUE(StepUntil([] { return UI::UIController::Instance()->IsOnScreen<UI::GameplayScreen>(); }, 60));
    Step(30);
    EXPECT_FALSE(level->IsStarted());
    const glm::vec2 field{Engine::Input::ScreenWidth() * 0.5f, Engine::Input::ScreenHeight() * 0.3f};
    Engine::Input::InjectDown(field);
    Step(2);
    Engine::Input::InjectUp(field);
    Step(2);
    EXPECT_TRUE(level->IsStarted());
}

TEST_F(StartSceneTest, AChangeWhileTheLoadingScreenIsUpTakesNoNewShowAnimation) {
    Boot();
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    int loadingShows = 0;
    EventBus::ScreenShow.Subscribe(this, [&](UI::ScreenBase* s) {
        if (dynamic_cast<UI::LoadingScreen*>(s)) ++loadingShows;
    });

    // With no loading screen up, the change waits for its show animation.
    int shown = 0, loaded = 0, hidden = 0;
    bool coveredAtLoad = false;
    LoadSceneParameters parameters;
    parameters.LoadingScreenShown = [&] { ++shown; };
    parameters.SceneLoaded = [&] {
        ++loaded;
        coveredAtLoad = Loading() && Loading()->IsShown() && !Loading()->IsHiding();
    };
    parameters.LoadingScreenHidden = [&] { ++hidden; };
    Scenes::SceneLoader::LoadScene("Scenes/Main", parameters);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(loadingShows, 1);
    ASSERT_TRUE(StepUntil([&] { return shown == 1; }, 120));
    // The loading screen covers the whole change: shown before the unload, hiding after SceneLoaded.
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2) << "nothing is unloaded before the screen is shown";
    ASSERT_TRUE(StepUntil([&] { return loaded == 1; }, 120));
    EXPECT_TRUE(coveredAtLoad);
    EXPECT_TRUE(Loading()->IsHiding()) << "it hides once the scene is loaded";

    // Up again and fully shown: a change now goes on at once, without a second show.
    UI::UIController::Instance()->ShowLoadingScreen();
    ASSERT_TRUE(StepUntil([&] { return hidden == 1; }, 120));
    int shownAgain = 0;
    LoadSceneParameters again;
    again.LoadingScreenShown = [&] { ++shownAgain; };
    Scenes::SceneLoader::LoadScene("Scenes/Main", again);
    EXPECT_EQ(shownAgain, 1) << "the shown-callback runs inside the call";
    EXPECT_EQ(loadingShows, 2);
    ASSERT_TRUE(StepUntil([] { return !Scenes::SceneLoader::IsLoading(); }, 120));
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
}

TEST_F(StartSceneTest, LeavingWithNoCoinsEndsTheAttemptAndNothingHurtsTheCannonBehindTheLoadingScreen) {
    Boot();
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    Flow::LevelController* level = Flow::LevelController::Current();
    Gameplay::Cannon* cannon = Gameplay::Cannon::Current();
    level->RunLevel();
    Step(2);
    // The block one step short of the danger zone: moving on for a moment more would hurt the cannon.
    Levels::Level* block = level->CurrentLevel();
    float nearest = 1e9f;
    for (const Gameplay::Cube* cube : level->RegisteredCubes())
        nearest = std::min(nearest, cube->GetTransform().Position().z - 0.5f);
    block->GetTransform().SetPosition(block->GetTransform().Position() +
                                      glm::vec3(0.0f, 0.0f, 0.2f - nearest));
    int failures = 0, destroyed = 0, cleared = 0;
    EventBus::LevelFailed.Subscribe(this, [&](Levels::ELevelFailReason reason) {
        ++failures;
        EXPECT_EQ(reason, Levels::ELevelFailReason::Leave);
    });
    EventBus::PlayerShipDestroyed.Subscribe(this, [&] { ++destroyed; });
    EventBus::LevelCleared.Subscribe(this, [&] { ++cleared; });
    // One hit point left: a cube that still reached the cannon would destroy it and fail the attempt
    // a second time, behind the loading screen.
    cannon->DealDamage(cannon->CurrentHealth() - 1.0f);
    const float health = cannon->CurrentHealth();
    ASSERT_EQ(health, 1.0f);
    const glm::vec3 where = block->GetTransform().Position();
    Engine::Ref<Gameplay::Cannon> oldCannon(cannon);
    Engine::Ref<Flow::LevelController> oldLevel(level);

    level->ExitLevel();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(level->IsCompleted());
    // Behind the loading screen the old scene still runs, standing still.
    ASSERT_TRUE(StepUntil([] { return Loading() && Loading()->IsShown(); }, 120));
    ASSERT_TRUE(oldCannon);
    EXPECT_EQ(block->GetTransform().Position(), where);
    EXPECT_EQ(oldCannon->CurrentHealth(), health);
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    EXPECT_FALSE(oldCannon) << "a fresh scene for the next attempt";
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(Global::PlayerProgress().CompletedLevels(), 0);
}

TEST_F(StartSceneTest, APictureLevelWithoutItsSceneIsReportedAndTheGameStaysPut) {
    Boot();
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    Flow::LevelController* level = Flow::LevelController::Current();
    Engine::Log::Capture capture;
    GameController::Instance()->contentScene = "Scenes/NoSuchScene";
    GameController::Instance()->LoadContentGameplay();
    Step(30);
    EXPECT_TRUE(capture.Contains("Scenes/NoSuchScene")) << "the missing scene is named";
    EXPECT_EQ(Flow::LevelController::Current(), level);
    EXPECT_FALSE(Scenes::SceneLoader::IsLoading());

    // The loader itself refuses a path that is no scene before it unloads anything.
    bool loaded = false, hidden = false;
    LoadSceneParameters parameters;
    parameters.SceneLoaded = [&] { loaded = true; };
    parameters.LoadingScreenHidden = [&] { hidden = true; };
    Scenes::SceneLoader::LoadScene("Scenes/NoSuchScene", parameters);
    ASSERT_TRUE(StepUntil([&] { return hidden; }, 200));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Flow::LevelController::Current(), level);
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
}

TEST_F(StartSceneTest, APictureLevelKeepsTheMenuMusicUntilItsLevelStarts) {
    Boot();
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    // The main scene stands in for the content scene: it has a level controller too.
    GameController::Instance()->contentScene = "Scenes/Main";
    Global::AudioManager()->PlayMainMusic();
    const Flow::LevelController* before = Flow::LevelController::Current();
    GameController::Instance()->LoadContentGameplay();
    ASSERT_TRUE(StepUntil([&] { return Flow::LevelController::Current() != before; }, 200));
    EXPECT_EQ(Global::AudioManager()->LastPlayedMusic().ID(), Global::GeneralParameters().MainMusic().ID());
    ASSERT_TRUE(StepUntil(LevelUp, 300));
    EXPECT_EQ(Global::AudioManager()->LastPlayedMusic().ID(),
              Global::GeneralParameters().GameplayMusic().ID());
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
}

} // namespace
