/*
 * Registers lights while they are enabled and reports the newest as the current one, with its
 * direction read live from the transform.
 */
#include "engine/render/components/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(Engine::Light);

namespace Engine {

Light* Light::Current() {
    return Detail::Lights().Newest();
}
glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}
void Light::OnEnable() {
    Detail::Lights().Add(this, slot);
}
void Light::OnDisable() {
    Detail::Lights().Remove(slot);
}
Light::~Light() {
    Detail::Lights().Remove(slot);
}

} // namespace Engine
