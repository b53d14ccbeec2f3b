#pragma once
// The game controller of the start scene: which playable scene is loaded and what comes up after it.
//
// It lives for the whole run (GameController::Instance, Global::GameController through the
// IGameController seam) and listens to GameInitialized from its creation, so the first scene load
// can never be missed. Scene changes go through SceneLoader behind the loading screen:
//   OnGameInitialized     LoadMainScene(none)
//   LoadMainScene(cb)     menu music (not in creative mode), then the main scene; `cb` runs once the
//                         loading screen is shown, OnMainSceneLoaded once the scene is loaded
//   OnMainSceneLoaded     the level controller prepares the next level behind whatever is shown; a
//                         player who has never finished the first level goes straight into it
//                         (StartGame); everyone else gets the lobby, whose start button calls StartGame
//   StartGame             gameplay music, the gameplay screen (its first press runs the level), launch
//   LeaveLevel            hides the gameplay screen and reloads the main scene (the level flow calls it)
//   ReloadLobby           reloads the main scene, destroying every screen but the loading screen
//   LoadContentGameplay   hides the lobby and loads the content scene, whose level is prepared and
//                         started once it is loaded; the menu music plays on until StartGame
// A scene path that is not in the assets is reported and the game stays where it is. Every level
// attempt is played in a freshly loaded scene. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "game/core/IGameController.h"

#include <functional>
#include <string>

namespace Orvane {

class GameController : public Engine::Component, public IGameController {
    ENGINE_COMPONENT(GameController)
public:
    /// Resource path of the main scene (the lobby and the campaign level).
    std::string mainScene = "Scenes/Main";
    /// Resource path of the content scene (picture levels).
    std::string contentScene = "Scenes/Content";

    static void Describe(Engine::Fields<GameController>& f) {
        f.Field("mainScene", &GameController::mainScene).Field("contentScene", &GameController::contentScene);
    }

    /// The live game controller, or nullptr.
    static GameController* Instance() { return instance; }

    /// Switches to the main scene; `onLoadingScreenShown` (may be empty) runs once the loading screen is up.
    void LoadMainScene(std::function<void()> onLoadingScreenShown);
    /// Reloads the main scene, destroying every screen except the loading screen behind it.
    void ReloadLobby() override;
    /// Hides the gameplay screen and reloads the main scene (the level flow's way back).
    void LeaveLevel() override;
    /// Hides the lobby and loads the content scene, whose level is then prepared and started.
    void LoadContentGameplay() override;
    /// Gameplay music, the gameplay screen (its first press runs the level), then the launch.
    void StartGame();
    /// GameInitialized: the first load of the main scene.
    void OnGameInitialized();
    /// The SceneLoaded action of every main-scene load.
    void OnMainSceneLoaded();
    /// Shows the lobby, whose start button (once the lobby has hidden) calls StartGame.
    void ShowLobby();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline GameController* instance = nullptr;
};

} // namespace Orvane
