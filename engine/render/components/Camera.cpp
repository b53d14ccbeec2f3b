/*
 * Picks the main camera from the registry of enabled ones and turns a camera component into the
 * Render::Camera that does the projection maths. Every conversion between world, screen and
 * viewport builds a fresh Render::Camera from the current fields, transform and screen size, so no
 * cached matrix can go stale. Enabling and disabling keep the registry in step.
 */
#include "engine/render/components/Camera.h"

#include "engine/input/Input.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Engine::Camera);

namespace Engine {

Camera* Camera::Main() {
    auto& list = Detail::Cameras();
    Camera* best = nullptr;
    uint64_t bestOrder = 0;
    for (size_t i = 0; i < list.Items().size(); ++i) {
        Camera* c = list.Items()[i];
        uint64_t order = list.OrderOf(i);
        // Equal priorities go to the lower order number, not the earlier place in the list. With
        // (priority, order) of (0, 5), (2, 9) and (2, 7), the last one wins.
        if (!best || c->priority > best->priority || (c->priority == best->priority && order < bestOrder)) {
            best = c;
            bestOrder = order;
        }
    }
    return best;
}

glm::ivec2 Camera::ScreenSize() {
    // At least 1 each way, so Aspect can't divide by zero.
    return {std::max(Input::ScreenWidth(), 1), std::max(Input::ScreenHeight(), 1)};
}

float Camera::Aspect() const {
    glm::ivec2 s = ScreenSize();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

Render::Camera Camera::ToRenderCamera(glm::ivec2 size) const {
    Render::Camera c;
    const Transform& t = GetTransform();
    c.Position = t.Position();
    c.Rotation = glm::normalize(t.Rotation());
    c.Projection = orthographic ? Render::ProjectionType::Orthographic : Render::ProjectionType::Perspective;
    c.FieldOfView = fieldOfView;
    c.OrthographicSize = orthographicSize;
    c.NearClip = nearClip;
    c.FarClip = farClip;
    c.Viewport = {0, 0, std::max(size.x, 1), std::max(size.y, 1)};
    // Runs after the fields and viewport are set, because the default matrix handed to the hook
    // depends on them. A hook must work from that argument: calling this camera's projection or
    // conversion methods would come back here and recurse without end.
    if (projectionHook)
        c.SetCustomProjection(projectionHook(*this, c.DefaultProjectionMatrix()));
    else if (hasCustomProjection)
        c.SetCustomProjection(customProjection);
    return c;
}

glm::mat4 Camera::DefaultProjectionMatrix() const {
    return ToRenderCamera().DefaultProjectionMatrix();
}
glm::mat4 Camera::ProjectionMatrix() const {
    return ToRenderCamera().ProjectionMatrix();
}

void Camera::SetProjectionMatrix(const glm::mat4& projection) {
    // Stored as given, so it doesn't follow later changes to the fields or the screen shape.
    customProjection = projection;
    hasCustomProjection = true;
}

// For many points, build one Render::Camera with ToRenderCamera and reuse it, as each call here
// builds its own and runs any hook.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p) const {
    return ToRenderCamera().WorldToScreenPoint(p);
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& p) const {
    return ToRenderCamera().WorldToViewportPoint(p);
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
    return ToRenderCamera().ScreenToWorldPoint(p);
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& p) const {
    return ToRenderCamera().ViewportToWorldPoint(p);
}
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& p) const {
    return ToRenderCamera().ScreenToViewportPoint(p);
}
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& p) const {
    return ToRenderCamera().ViewportToScreenPoint(p);
}
Render::Ray Camera::ScreenPointToRay(const glm::vec3& p) const {
    return ToRenderCamera().ScreenPointToRay(p);
}
Render::Ray Camera::ViewportPointToRay(const glm::vec3& p) const {
    return ToRenderCamera().ViewportPointToRay(p);
}

void Camera::OnEnable() {
    Detail::Cameras().Add(this, slot);
}
void Camera::OnDisable() {
    Detail::Cameras().Remove(slot);
}
Camera::~Camera() {
    // Usually follows OnDisable, so Remove has to accept a slot that is already released.
    Detail::Cameras().Remove(slot);
}

} // namespace Engine
