#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine {

Component::~Component() = default;

int Component::IndexOfClass(const std::type_info& type) {
    static std::mutex guard;
    static std::unordered_map<std::type_index, int> indices;
    std::lock_guard lock(guard);
    return indices.try_emplace(std::type_index(type), static_cast<int>(indices.size())).first->second;
}

void Component::SetEnabled(bool value) {
    World::Get().SetComponentEnabled(*this, value);
}

bool Component::IsDestroying() const {
    return destroying || (gameObject && gameObject->IsDestroying());
}

// StartRoutine, StopRoutine and StopAllRoutines are defined by the routines module
// (engine/routines/Routine.cpp), which sits above the scene.

// The base hooks tell the world that this type does not use the list.
void Component::Update() {
    World::Get().DropFromList(*this, World::kUpdate);
}
void Component::FixedUpdate() {
    World::Get().DropFromList(*this, World::kFixed);
}
void Component::LateUpdate() {
    World::Get().DropFromList(*this, World::kLate);
}

} // namespace Engine
