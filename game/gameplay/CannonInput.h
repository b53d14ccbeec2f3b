#pragma once
// The battle's touch area: the engine's pointer drives the cannon.
//
// A press that does not start over the UI (the UI event system's IsPointerOverUI: buttons, screens,
// popups) raises InputPress and then Cannon::OnInputPress, so that whoever starts the level on the
// first press (the gameplay screen's StartGameClicked -> LevelController::RunLevel) has done so before
// the cannon sees the press. While pressed, every frame calls Cannon::OnInputMove with the pointer's
// horizontal movement in pixels, and the release (noticed wherever the pointer is, also in the frame
// of the press) calls Cannon::OnInputUp. ResetState forgets a press (the cannon calls it when it drops
// its aim, so a held pointer no longer counts). A press while the component is disabled or without a
// cannon is ignored. One per scene: CannonInput::Current(). Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Event.h"

#include <glm/vec2.hpp>

namespace Orvane::Gameplay {

class CannonInput : public Engine::Component {
    ENGINE_COMPONENT(CannonInput)
public:
    /// Raised at every accepted press, before the cannon hears it.
    static inline Event<> InputPress;

    /// The touch area of the loaded level, or nullptr.
    static CannonInput* Current() { return current; }

    bool IsPressed() const { return isPressed; }
    /// Forgets the press in progress.
    void ResetState();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline CannonInput* current = nullptr;
    bool isPressed = false;
    glm::vec2 lastMousePosition{0.0f};
};

} // namespace Orvane::Gameplay
