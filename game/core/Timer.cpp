#include "game/core/Timer.h"

namespace Orvane {

std::shared_ptr<Timer> Timer::Create(float duration, std::function<void()> onTimerEnd) {
    auto t = std::make_shared<Timer>(duration);
    t->OnEnd = std::move(onTimerEnd);
    t->timer = 0.0f;
    t->Register();
    return t;
}

void Timer::Register() {
    if (std::shared_ptr<Timer> self = weak_from_this().lock())
        UpdateSystem::AddToUpdate(std::shared_ptr<IUpdatable>(self), UpdateLayer::Update);
    else
        UpdateSystem::AddToUpdate(static_cast<IUpdatable*>(this), UpdateLayer::Update);
}

void Timer::Start() {
    timer = 0.0f;
    Register();
}

void Timer::Stop() {
    UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
}

void Timer::UpdateObject(UpdateLayer, float deltaTime) {
    timer += deltaTime;
    if (timer >= interval) {
        // Queued before the call (it only applies at the next pass), so a callback that lets go of a
        // timer it owns never leaves this function touching freed memory.
        UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
        if (OnEnd) OnEnd();
    }
}

} // namespace Orvane
