/*
 * Builds the camera's matrices and converts points and rays between world, viewport and screen
 * space. Going out, a world point passes through the view-projection matrix to the viewport, then
 * through the pixel rectangle to the screen. Coming back, the inverse matrix gives a ray, which is
 * followed to the wanted depth. Matrices are rebuilt from the current fields on each call, so a
 * changed field takes effect at once. Depth is measured along Forward(), so it stays in world
 * units even with a custom projection.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Engine::Render {

bool IntersectPlane(const Ray& ray, const glm::vec3& normal, const glm::vec3& pointOnPlane, float& distance) {
    float denom = glm::dot(ray.Direction, normal);
    if (std::abs(denom) < 1e-6f) return false;
    // Solves dot(Origin + t * Direction - pointOnPlane, normal) = 0; the normal may face either
    // way and need not have unit length.
    float t = glm::dot(pointOnPlane - ray.Origin, normal) / denom;
    // An origin lying on the plane counts as a miss too, and distance is left untouched.
    if (t <= 0.0f) return false;
    distance = t;
    return true;
}

float Camera::Aspect() const {
    if (Viewport.Width <= 0 || Viewport.Height <= 0) return 1.0f;
    return static_cast<float>(Viewport.Width) / static_cast<float>(Viewport.Height);
}

void Camera::SetEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. With y last, yaw turns about the world's vertical axis
    // whatever the pitch.
    Rotation = qy * qx * qz;
}

void Camera::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - Position;
    // A target at the camera's own position gives no direction, so the rotation is kept.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to the view. Looking straight down with the
    // default up, world z steps in: right becomes +x and the picture's top faces +z.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // Columns are where local x (right), y (up) and z (forward) go.
    glm::mat3 basis(r, u, f);
    Rotation = glm::normalize(glm::quat_cast(basis));
}

glm::vec3 Camera::Forward() const {
    return Rotation * glm::vec3(0, 0, 1);
}
glm::vec3 Camera::Right() const {
    return Rotation * glm::vec3(1, 0, 0);
}
glm::vec3 Camera::Up() const {
    return Rotation * glm::vec3(0, 1, 0);
}

glm::mat4 Camera::ViewMatrix() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), Position) * glm::mat4_cast(Rotation);
    // Our cameras look along local +z; GL eye space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::DefaultProjectionMatrix() const {
    float aspect = Aspect();
    float nearClip = std::max(NearClip, 1e-4f);
    // Both projections divide by farClip - nearClip, so the two must differ.
    float farClip = std::max(FarClip, nearClip + 1e-3f);
    if (Projection == ProjectionType::Orthographic) {
        float h = OrthographicSize;
        // The width follows the aspect: size 5 on 540 by 960 pixels spans 5 units up and 2.8125 to
        // each side.
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    float fov = glm::clamp(FieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return hasCustomProjection ? customProjection : DefaultProjectionMatrix();
}

void Camera::SetCustomProjection(const glm::mat4& projection) {
    customProjection = projection;
    hasCustomProjection = true;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    float depth = glm::dot(world - Position, Forward());
    float w = clip.w;
    // In perspective, w is zero for points level with the camera; the nudge avoids the division by
    // zero and keeps the sign. Points behind have negative w, which mirrors x and y, so callers
    // should check z.
    if (std::abs(w) < 1e-12f) w = w < 0.0f ? -1e-12f : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return glm::vec3(ndc * 0.5f + 0.5f, depth);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return glm::vec3(Viewport.X + viewport.x * Viewport.Width, Viewport.Y + viewport.y * Viewport.Height,
                     viewport.z);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    float w = Viewport.Width > 0 ? static_cast<float>(Viewport.Width) : 1.0f;
    float h = Viewport.Height > 0 ? static_cast<float>(Viewport.Height) : 1.0f;
    return glm::vec3((screen.x - Viewport.X) / w, (screen.y - Viewport.Y) / h, screen.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::mat4 inv = glm::inverse(ViewProjectionMatrix());
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // NDC z of -1 and 1 are the near and far planes. Unprojecting both works for perspective,
    // orthographic and custom projections alike.
    glm::vec4 n = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 f = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 nearPoint = glm::vec3(n) / n.w;
    glm::vec3 farPoint = glm::vec3(f) / f.w;
    glm::vec3 dir = farPoint - nearPoint;
    float len = glm::length(dir);
    Ray ray;
    ray.Origin = nearPoint;
    ray.Direction = len > 1e-12f ? dir / len : Forward();
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    Ray ray = ViewportPointToRay(viewport);
    glm::vec3 fwd = Forward();
    float along = glm::dot(ray.Direction, fwd);
    if (std::abs(along) < 1e-12f) return ray.Origin;
    // The ray starts on the near plane and may be slanted, so the remaining depth is divided by
    // the depth gained per unit. For depth 10, origin depth 0.3 and along 0.8, t is 9.7 / 0.8 =
    // 12.125.
    float t = (viewport.z - glm::dot(ray.Origin - Position, fwd)) / along;
    return ray.GetPoint(t);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace Engine::Render
