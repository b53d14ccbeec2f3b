#include "game/startup/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/BattleSeams.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ui/BattleScreens.h"
#include "game/progress/PlayerProgress.h"
#include "game/startup/SceneLoader.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"

ENGINE_REGISTER_COMPONENT(Orvane::GameController);

namespace Orvane {

namespace {

void RunCurrentLevel() {
    if (Flow::LevelController* level = Flow::LevelController::Current()) level->RunLevel();
}

} // namespace

void GameController::Awake() {
    instance = this;
    IGameController::SetInstance(this);
    // From creation rather than from Start: the loading screen of start-up may report itself shown
    // before this object's first frame (a screen without animation), and the first load must not be lost.
    EventBus::GameInitialized.Subscribe(this, &GameController::OnGameInitialized);
}

void GameController::OnDestroy() {
    EventBus::GameInitialized.Unsubscribe(this, &GameController::OnGameInitialized);
    Gameplay::CannonInput::InputPress.UnsubscribeAll(this);
    IGameController::ClearInstance(this);
    if (instance == this) instance = nullptr;
}

void GameController::OnGameInitialized() {
    LoadMainScene({});
}

void GameController::LoadMainScene(std::function<void()> onLoadingScreenShown) {
    if (Audio::AudioManager* audio = Global::AudioManager()) audio->PlayMainMusic();
    LoadSceneParameters parameters;
    parameters.LoadingScreenShown = [callback = std::move(onLoadingScreenShown)] {
        if (callback) callback();
    };
    Engine::Ref<GameController> self(this);
    parameters.SceneLoaded = [self] {
        if (GameController* controller = self.Get()) controller->OnMainSceneLoaded();
    };
    Scenes::SceneLoader::LoadScene(mainScene, std::move(parameters));
}

void GameController::ReloadLobby() {
    LoadMainScene([] {
        if (UI::UIController* ui = Global::UIController()) ui->DestroyAllScreens();
    });
}

void GameController::LeaveLevel() {
    if (Flow::IBattleScreens* screens = Flow::IBattleScreens::Instance()) screens->HideGameplayScreen({});
    LoadMainScene({});
}

void GameController::LoadContentGameplay() {
    // Checked before the lobby goes, so a missing scene leaves the player where they are.
    Engine::Asset<Engine::Template> scene = Engine::Resources::Load<Engine::Template>(contentScene);
    if (!scene || !scene->IsScene()) {
        Engine::Log::Error("picture level: the content scene \"{}\" is not in the assets; staying in the "
                           "main scene",
                           contentScene);
        return;
    }
    if (UI::UIController* ui = Global::UIController()) ui->HideScreen<UI::LobbyScreen>();
    LoadSceneParameters parameters;
    Engine::Ref<GameController> self(this);
    parameters.SceneLoaded = [self] {
        GameController* controller = self.Get();
        Flow::LevelController* level = Flow::LevelController::Current();
        if (!controller || !level) {
            Engine::Log::Error("picture level: the content scene has no level controller");
            return;
        }
        level->PrepareLevel();
        controller->StartGame();
    };
    Scenes::SceneLoader::LoadScene(contentScene, std::move(parameters));
}

void GameController::OnMainSceneLoaded() {
    if (Engine::Time::TimeScale() == 0.0f) {
        // A pause that outlived its level would freeze the new one.
        Engine::Log::Warn("main scene loaded while the game was paused; the new level runs");
        GamePause::Unpause();
    }
    Flow::LevelController* level = Flow::LevelController::Current();
    if (!level) {
        Engine::Log::Error("{}: the main scene has no level controller; no level to play", mainScene);
        return;
    }
    level->PrepareLevel();
    // A new player goes straight into the first level, until it has been finished once.
    if (!Global::PlayerProgress().IsFirstLevelFinished()) {
        StartGame();
        return;
    }
    ShowLobby();
}

void GameController::ShowLobby() {
    UI::UIController* ui = Global::UIController();
    if (!ui) {
        Engine::Log::Error("lobby: no screen manager in the start scene; the next level starts at once");
        StartGame();
        return;
    }
    auto parameters = std::make_shared<UI::LobbyScreen::Parameters>();
    Engine::Ref<GameController> self(this);
    parameters->OnStartGame = [self] {
        if (GameController* controller = self.Get()) controller->StartGame();
    };
    ui->ShowScreen<UI::LobbyScreen>(std::move(parameters));
}

void GameController::StartGame() {
    Flow::LevelController* level = Flow::LevelController::Current();
    if (!level) {
        Engine::Log::Error("start game: no level controller in the loaded scene");
        return;
    }
    if (Audio::AudioManager* audio = Global::AudioManager()) audio->PlayGameplayMusic();
    // The first press on the field runs the level, before the cannon hears it: the gameplay screen's
    // StartGameClicked, or the touch area itself when no battle screens are published (core tests).
    Gameplay::CannonInput::InputPress.UnsubscribeAll(this);
    if (auto* screens = dynamic_cast<UI::BattleScreens*>(Flow::IBattleScreens::Instance()))
        screens->ShowGameplayScreen([] { RunCurrentLevel(); });
    else
        Gameplay::CannonInput::InputPress.Subscribe(this, [] { RunCurrentLevel(); });
    level->StartLevel();
}

} // namespace Orvane
