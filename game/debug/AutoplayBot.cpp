#include "game/debug/AutoplayBot.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Events.h"
#include "game/core/Constants.h"
#include "game/core/Global.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/LevelController.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Debug::AutoplayBot);

namespace Orvane::Debug {

using Gameplay::Cannon;
using Gameplay::Cube;

AutoplayBot* AutoplayBot::Create() {
    if (instance) return instance;
    Engine::GameObject* object = Engine::GameObject::Create("AutoplayBot");
    object->DontDestroyOnLoad();
    return object->AddComponent<AutoplayBot>();
}

void AutoplayBot::Start() {
    if (instance && instance != this) {
        Engine::Log::Warn("autoplay: a second bot was made; the first one plays");
        Engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    Engine::Log::Info("autoplay: the bot plays");
    StartRoutine(Play());
}

void AutoplayBot::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool AutoplayBot::CanShoot() {
    const Flow::LevelController* level = Flow::LevelController::Current();
    const Cannon* cannon = Cannon::Current();
    if (!level || !cannon || !level->IsLaunched() || level->IsCompleted()) return false;
    if (!cannon->GetGameObject().ActiveInHierarchy() || cannon->IsDead() || cannon->IsInputDisabled())
        return false;
    if (cannon->CurrentPhase() == Cannon::Phase::Disabled) return false;
    return !cannon->Queue().empty() && !level->RegisteredCubes().empty();
}

const Cube* AutoplayBot::Target() const {
    const Flow::LevelController* level = Flow::LevelController::Current();
    if (!level) return nullptr;
    const auto& cubes = level->RegisteredCubes();
    if (cubes.empty()) return nullptr;
    // The cube nearest the danger line first, then round the block: a fixed stride through the list
    // spreads the shots so the balls open more than one lane.
    auto nearest = std::min_element(cubes.begin(), cubes.end(), [](const Cube* a, const Cube* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    const size_t index = static_cast<size_t>(nearest - cubes.begin()) + static_cast<size_t>(shots) * 7;
    return cubes[index % cubes.size()];
}

bool AutoplayBot::FindFieldPoint(glm::vec2& point) {
    const float w = static_cast<float>(Engine::Input::ScreenWidth());
    const float h = static_cast<float>(Engine::Input::ScreenHeight());
    // Low on the screen, where a thumb rests; the first spot no UI covers.
    for (float fy : {0.3f, 0.22f, 0.38f, 0.46f, 0.15f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const glm::vec2 p{w * fx, h * fy};
            if (!Engine::UI::EventSystem::Raycast(p).IsValid()) {
                point = p;
                return true;
            }
        }
    return false;
}

bool AutoplayBot::FindButtonToTap(glm::vec2&) {
    return false;
}

Engine::Routine AutoplayBot::Tap(glm::vec2 point) {
    Engine::Input::InjectDown(point);
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectUp(point);
    co_await Engine::Wait::NextFrame();
    ++taps;
}

Engine::Routine AutoplayBot::Shoot(glm::vec3 target) {
    Cannon* cannon = Cannon::Current();
    glm::vec2 press;
    if (!cannon || !FindFieldPoint(press)) co_return;
    const Engine::Ref<Cannon> ref(cannon);
    const glm::vec3 from = cannon->GetTransform().Position();
    const float limit = cannon->maxAngle - 1.0f;
    const float desired =
        std::clamp(glm::degrees(std::atan2(target.x - from.x, target.z - from.z)), -limit, limit);
    const float turn = cannon->DragPixelsForTurn(desired - cannon->Yaw());
    // Leaving the dead zone: away from the side the cannon already leans to, a little past its edge.
    const float out =
        (cannon->deadZone * Constants::ScreenWidthAspect() + 2.0f) * (cannon->Yaw() > 0.0f ? -1.0f : 1.0f);
    Engine::Input::InjectDown(press);
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectMove({press.x + out, press.y});
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectMove({press.x + turn, press.y});
    co_await Engine::Wait::NextFrame();
    Engine::Input::InjectUp({press.x + turn, press.y});
    co_await Engine::Wait::NextFrame();
    if (ref) ++shots;
}

Engine::Routine AutoplayBot::Play() {
    for (;;) {
        co_await Engine::Wait::NextFrame();
        UI::UIController* ui = Global::UIController();
        if (ui && ui->IsOnScreen<UI::LoadingScreen>()) continue;
        glm::vec2 button;
        if (FindButtonToTap(button)) {
            co_await Tap(button);
            continue;
        }
        if (!CanShoot()) continue;
        if (const Cube* target = Target()) {
            co_await Shoot(target->GetTransform().Position());
            for (int i = 0; i < FramesBetweenShots; ++i)
                co_await Engine::Wait::NextFrame();
        }
    }
}

} // namespace Orvane::Debug
