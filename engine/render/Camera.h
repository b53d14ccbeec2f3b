#pragma once
// Camera maths: projection, view, and the conversions between world, viewport and screen space.
// Pure maths, no GL: usable headless and in tests.
//
// Conventions (the game's world): +x is right, +y is up, +z is forward. A camera with identity rotation
// looks along +z with +x to the right of the picture, so a positive yaw turns it to the right.
// Screen points are in pixels with the origin at the bottom left of the render target; viewport points
// are 0..1 across the camera's pixel rectangle. The z of a screen or viewport point is the distance in
// world units along the camera's forward axis (negative: behind the camera).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Render {

/// A rectangle of the render target in pixels, origin at the bottom left.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 540;
    int Height = 960;
};

/// A half-line from Origin along the unit vector Direction.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

    /// The point at `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

/// Intersects a ray with the plane through `pointOnPlane` with normal `normal`. Returns false when the
/// ray is parallel to the plane or the hit lies behind the origin; otherwise `distance` is set.
bool IntersectPlane(const Ray& ray, const glm::vec3& normal, const glm::vec3& pointOnPlane, float& distance);

enum class ProjectionType { Perspective, Orthographic };

class Camera {
public:
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ProjectionType Projection = ProjectionType::Perspective;
    /// Vertical field of view in degrees (perspective).
    float FieldOfView = 60.0f;
    /// Half the vertical extent of the view in world units (orthographic).
    float OrthographicSize = 5.0f;
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    /// The part of the render target this camera draws to; its shape gives the aspect.
    PixelRect Viewport;

    /// Width ÷ height of the pixel rectangle (1 for an empty rectangle).
    float Aspect() const;
    /// Sets the rotation from Euler angles in degrees (applied z, then x, then y).
    void SetEulerDegrees(const glm::vec3& degrees);
    /// Turns the camera so that it looks at `target` with `up` roughly upwards.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    /// World to GL eye space (eye space looks along -z, as GL expects).
    glm::mat4 ViewMatrix() const;
    /// The projection from the type, field of view, size, clip planes and aspect.
    glm::mat4 DefaultProjectionMatrix() const;
    /// The projection in use: a custom one when set, else the default.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    /// Replaces the projection until ResetProjection (e.g. a screen-shape scale of the default).
    void SetCustomProjection(const glm::mat4& projection);
    /// Goes back to the default projection.
    void ResetProjection() { hasCustomProjection = false; }
    bool HasCustomProjection() const { return hasCustomProjection; }

    /// World point to viewport point (x, y in 0..1 inside the view, z = depth in world units).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// World point to screen point (x, y in pixels from the bottom left, z = depth in world units).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// Viewport point (z = depth in world units) to the world point at that depth.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// Screen point in pixels (z = depth in world units) to the world point at that depth.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    /// Ray from the near plane through a viewport point (x, y in 0..1; z is ignored).
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    /// Ray from the near plane through a screen point in pixels (z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;

private:
    glm::mat4 customProjection{1.0f};
    bool hasCustomProjection = false;
};

} // namespace Engine::Render
