#include "game/gameplay/effects/CameraAspect.h"

#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

ENGINE_REGISTER_COMPONENT(Orvane::Cameras::CameraAspect);

namespace Orvane::Cameras {

Engine::Camera* CameraAspect::Cam() const {
    if (Engine::Camera* assigned = cam.Get()) return assigned;
    return GetGameObject().GetComponent<Engine::Camera>();
}

void CameraAspect::OnEnable() {
    Engine::Camera* camera = Cam();
    if (!camera) return;
    camera->ResetProjectionMatrix();
    camera->SetProjectionHook([](const Engine::Camera& c, const glm::mat4& projection) {
        const float k = ScaleFor(c.Aspect());
        return glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) * projection;
    });
    hooked = camera;
}

void CameraAspect::OnDisable() {
    if (Engine::Camera* camera = hooked.Get()) {
        camera->SetProjectionHook({});
        camera->ResetProjectionMatrix();
    }
    hooked.Reset();
}

} // namespace Orvane::Cameras
