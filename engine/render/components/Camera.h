#pragma once
// Camera: the view the RenderSystem draws. Camera::Main() is the enabled camera with the highest priority
// (the first enabled among equals). Screen points are pixels of the screen with the origin at the bottom
// left, the same pixels as Engine::Input's pointer; the aspect comes from the screen size. The projection
// is the default one from the fields, or a matrix set by code, or what a projection hook returns (a hook
// sees the default projection of the current screen shape every time it is needed). The camera looks
// along its object's forward axis. Main thread only; works headless (the maths needs no GL).
#include "engine/render/Camera.h"
#include "engine/render/components/RegistrySlot.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>

namespace Engine {

class RenderSystem;

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    /// Half the vertical extent of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Camera::Main() is the enabled camera with the highest priority.
    int priority = 0;

    static void Describe(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClip", &Camera::nearClip)
            .Field("farClip", &Camera::farClip)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("priority", &Camera::priority);
    }

    /// The main camera, or nullptr when no camera is enabled.
    static Camera* Main();

    /// Screen size in pixels (Engine::Input's), at least 1 x 1.
    static glm::ivec2 ScreenSize();
    /// Width ÷ height of the screen.
    float Aspect() const;

    /// The projection from the fields and the screen shape, ignoring any custom matrix or hook.
    glm::mat4 DefaultProjectionMatrix() const;
    /// The projection in use: the hook's result, else the matrix set by code, else the default.
    glm::mat4 ProjectionMatrix() const;
    /// Uses `projection` until ResetProjectionMatrix (a hook, when set, still wins).
    void SetProjectionMatrix(const glm::mat4& projection);
    /// Back to the default projection (also clears a matrix set by code).
    void ResetProjectionMatrix() { hasCustomProjection = false; }
    using ProjectionHook = std::function<glm::mat4(const Camera& camera, const glm::mat4& defaultProjection)>;
    /// Computes the projection from the default one each time it is needed (e.g. keeping the field's
    /// width on every screen shape); an empty function removes the hook.
    void SetProjectionHook(ProjectionHook hook) { projectionHook = std::move(hook); }
    bool HasProjectionHook() const { return static_cast<bool>(projectionHook); }

    /// The camera as the renderer sees it, for a target of `size` pixels.
    Render::Camera ToRenderCamera(glm::ivec2 size) const;
    /// The same for the screen.
    Render::Camera ToRenderCamera() const { return ToRenderCamera(ScreenSize()); }

    /// World point to screen point (x, y in pixels from the bottom left; z = depth in world units).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// World point to viewport point (x, y in 0..1; z = depth in world units).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// Screen point in pixels (z = depth in world units) to the world point at that depth.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Viewport point (z = depth in world units) to the world point at that depth.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    /// Ray from the near plane through a screen point in pixels.
    Render::Ray ScreenPointToRay(const glm::vec3& screen) const;
    /// Ray from the near plane through a viewport point (0..1).
    Render::Ray ViewportPointToRay(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    friend class RenderSystem;
    glm::mat4 customProjection{1.0f};
    bool hasCustomProjection = false;
    ProjectionHook projectionHook;
    Detail::RegistrySlot slot;
};

} // namespace Engine
