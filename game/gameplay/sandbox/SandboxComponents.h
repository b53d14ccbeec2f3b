#pragma once
// Small components of the sandbox scene (assets/Scenes/Sandbox.json), a stand-in battle field for
// looking at the rendering and physics together; the real battle components come later.
//
// - ConstantSpeedBall keeps a ball flying flat at one speed: after every physics step its velocity is
//   turned back into the field's plane and scaled to `speed`, so bounces never slow it down. A ball
//   that ends up running almost straight across the field is tipped forward or back a little, so it
//   cannot shuttle between the side walls for ever.
// - SandboxCube is a cube with hit points shown on its label: every ball that hits it takes one, plays
//   the hit effect at the contact and a glow pulse; at zero the cube bursts in its own colour.
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/vec3.hpp>

namespace Orvane::Sandbox {

class ConstantSpeedBall final : public Engine::Component {
    ENGINE_COMPONENT(ConstantSpeedBall)
public:
    /// World units per second.
    float speed = 9.0f;
    /// Direction of the first flight (the field's plane; y is ignored).
    glm::vec3 direction{0.3f, 0.0f, 1.0f};
    /// Smallest share of the speed kept along z (0..0.9).
    float minimumForwardShare = 0.2f;

    static void Describe(Engine::Fields<ConstantSpeedBall>& f) {
        f.Field("speed", &ConstantSpeedBall::speed)
            .Field("direction", &ConstantSpeedBall::direction)
            .Field("minimumForwardShare", &ConstantSpeedBall::minimumForwardShare);
    }

    /// The velocity the ball should fly with, given the one physics left it with (units/s).
    glm::vec3 Corrected(glm::vec3 velocity) const;

    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::Rigidbody> body;
};

class SandboxCube final : public Engine::Component {
    ENGINE_COMPONENT(SandboxCube)
public:
    int health = 10;
    Engine::Ref<Engine::TextLabel3D> label;
    std::string hitEffect = "VFX/Hit";
    std::string destroyEffect = "VFX/CubeDestroy";

    static void Describe(Engine::Fields<SandboxCube>& f) {
        f.Field("health", &SandboxCube::health)
            .Field("label", &SandboxCube::label)
            .Field("hitEffect", &SandboxCube::hitEffect)
            .Field("destroyEffect", &SandboxCube::destroyEffect);
    }

    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void ShowHealth();
};

/// Keeps the width of the field on screen the same on every screen shape (the view of a 9:16 screen),
/// through the camera's projection hook.
class SandboxCameraAspect final : public Engine::Component {
    ENGINE_COMPONENT(SandboxCameraAspect)
public:
    /// Width ÷ height of the screen the view is designed for.
    float referenceAspect = 0.5625f;
    static void Describe(Engine::Fields<SandboxCameraAspect>& f) {
        f.Field("referenceAspect", &SandboxCameraAspect::referenceAspect);
    }

    void OnEnable() override;
    void OnDisable() override;
};

/// Lets the bloom swell for a moment and settle back (hits of balls on cubes).
class SandboxGlow final : public Engine::Component {
    ENGINE_COMPONENT(SandboxGlow)
public:
    float pulseDiffusion = 6.5f;
    /// Seconds to settle back.
    float duration = 0.5f;
    static void Describe(Engine::Fields<SandboxGlow>& f) {
        f.Field("pulseDiffusion", &SandboxGlow::pulseDiffusion).Field("duration", &SandboxGlow::duration);
    }

    static SandboxGlow* Current();
    void Pulse();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float restingDiffusion = -1.0f;
    float from = 0.0f;
    float elapsed = -1.0f;
};

} // namespace Orvane::Sandbox
