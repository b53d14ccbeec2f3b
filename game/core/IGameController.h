#pragma once
// What the battle, the content packs and the debug menu ask of the game controller of the start scene:
// going back to the lobby, loading the scene of a picture level, and reloading the lobby.
//
// The game controller implements this and publishes itself with SetInstance when it is created (and
// ClearInstance when destroyed); Global::GameController() returns it, or nullptr while none lives
// (tests, tools). LevelController::LeaveLevel calls LeaveLevel, which hides the gameplay screen and
// reloads the main scene behind the loading screen; the level flow raises LevelCleared itself right
// after the call. Main thread only.

namespace Orvane {

class IGameController {
public:
    virtual ~IGameController() = default;
    /// Hides the gameplay screen and reloads the main scene (the lobby comes up).
    virtual void LeaveLevel() = 0;
    /// Hides the lobby and loads the content scene, whose picture level is prepared and started.
    virtual void LoadContentGameplay() = 0;
    /// Reloads the main scene from the lobby (the debug menu after a level pick).
    virtual void ReloadLobby() = 0;

    /// The live game controller, or nullptr.
    static IGameController* Instance() { return instance; }
    /// Publishes the game controller (nullptr withdraws it).
    static void SetInstance(IGameController* controller) { instance = controller; }
    /// Withdraws `controller` if it is the published one.
    static void ClearInstance(const IGameController* controller) {
        if (instance == controller) instance = nullptr;
    }

private:
    static inline IGameController* instance = nullptr;
};

} // namespace Orvane
