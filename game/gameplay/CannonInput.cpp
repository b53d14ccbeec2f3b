/*
 * Polls the engine's pointer once per frame and turns it into press, move and release calls on the
 * current cannon. isPressed decides which half of Update runs and may be cleared from outside,
 * even by a handler of the press itself.
 */
#include "game/gameplay/CannonInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Events.h"
#include "game/gameplay/Cannon.h"

ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::CannonInput);

namespace Orvane::Gameplay {

void CannonInput::Awake() {
    current = this;
}

void CannonInput::OnDisable() {
    isPressed = false;
}

void CannonInput::OnDestroy() {
    if (current == this) current = nullptr;
}

void CannonInput::ResetState() {
    isPressed = false;
}

void CannonInput::Update() {
    const glm::vec2 position = Engine::Input::PointerPosition();
    if (!isPressed) {
        if (!Engine::Input::GetPointerDown() || Engine::UI::EventSystem::IsPointerOverUI()) return;
        isPressed = true;
        // Taken at the press so that the first movement is not measured from where an earlier drag
        // ended.
        lastMousePosition = position;
        InputPress.Raise();
        if (Cannon* cannon = Cannon::Current()) cannon->OnInputPress();
        // A tap may go down and up within one frame.
        if (!isPressed || !Engine::Input::GetPointerUp()) return;
    }
    Cannon* cannon = Cannon::Current();
    if (Engine::Input::GetPointerUp() || !Engine::Input::GetPointer()) {
        isPressed = false;
        if (cannon) cannon->OnInputUp();
        return;
    }
    const float movement = position.x - lastMousePosition.x;
    lastMousePosition = position;
    if (cannon) cannon->OnInputMove(movement);
}

} // namespace Orvane::Gameplay
