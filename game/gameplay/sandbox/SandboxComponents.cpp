/*
 * Runs the sandbox scene's ball, cube, camera and glow behaviour. The ball's velocity is corrected
 * on each fixed update, while cubes react to collisions with objects carrying ConstantSpeedBall. A
 * hit lowers the cube's health, spawns an effect and pulses the currently enabled SandboxGlow,
 * which changes the shared render environment's bloom and eases it back in Update. The camera
 * component works separately, through a projection hook installed while it is enabled.
 */
#include "game/gameplay/sandbox/SandboxComponents.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Sandbox::ConstantSpeedBall);
ENGINE_REGISTER_COMPONENT(Orvane::Sandbox::SandboxCube);
ENGINE_REGISTER_COMPONENT(Orvane::Sandbox::SandboxCameraAspect);
ENGINE_REGISTER_COMPONENT(Orvane::Sandbox::SandboxGlow);

namespace Orvane::Sandbox {

// ---- ConstantSpeedBall ------------------------------------------------------------------------------

void ConstantSpeedBall::Awake() {
    body = GetGameObject().GetComponent<Engine::Rigidbody>();
}

// Worked example with speed 9 and share 0.2: (5, 0, 0.5) has a z share of about 0.1, so it becomes
// (0.98, 0, 0.2) and returns about (8.82, 0, 1.8).
glm::vec3 ConstantSpeedBall::Corrected(glm::vec3 v) const {
    v.y = 0.0f;
    // Falls back to the configured direction, then to +z, so normalize never gets a zero vector.
    // The negated comparison also catches NaN, which a plain "less than" would let through.
    if (!(glm::dot(v, v) > 1e-6f)) v = glm::vec3(direction.x, 0.0f, direction.z);
    if (!(glm::dot(v, v) > 1e-6f)) v = glm::vec3(0.0f, 0.0f, 1.0f);
    v = glm::normalize(v);
    // The upper limit of 0.9 keeps the square root below real and leaves some sideways motion.
    const float share = std::clamp(minimumForwardShare, 0.0f, 0.9f);
    if (std::abs(v.z) < share) {
        // The signs of z and x are kept, so the ball is tipped without being turned round; a z of
        // exactly 0 goes forward.
        const float z = v.z < 0.0f ? -share : share;
        const float x = (v.x < 0.0f ? -1.0f : 1.0f) * std::sqrt(1.0f - share * share);
        v = glm::vec3(x, 0.0f, z);
    }
    return v * std::max(speed, 0.0f);
}

void ConstantSpeedBall::FixedUpdate() {
    Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    rb->SetVelocity(Corrected(rb->Velocity()));
}

// ---- SandboxCube ------------------------------------------------------------------------------------

void SandboxCube::Start() {
    ShowHealth();
}

void SandboxCube::ShowHealth() {
    if (Engine::TextLabel3D* l = label.Get()) l->SetText(std::to_string(std::max(health, 0)));
}

void SandboxCube::OnCollisionEnter(const Engine::Collision& collision) {
    // A cube at zero ignores further hits, so its burst cannot be played twice.
    if (health <= 0 || !collision.other || !collision.other->GetComponent<ConstantSpeedBall>()) return;
    --health;
    // Without contact points the effect appears at the cube's own position.
    glm::vec3 at = collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    Engine::RenderSystem::SpawnEffect(hitEffect, at);
    if (SandboxGlow* glow = SandboxGlow::Current()) glow->Pulse();
    ShowHealth();
    if (health > 0) return;
    // Stays white when the cube has no mesh renderer to take a colour from.
    glm::vec4 tint(1.0f);
    if (auto* r = GetGameObject().GetComponent<Engine::MeshRenderer>()) tint = r->GetColor("_Color");
    Engine::RenderSystem::SpawnEffect(destroyEffect, GetTransform().Position(), glm::quat(1, 0, 0, 0), 1.0f,
                                      tint);
    Engine::Destroy(&GetGameObject());
}

// ---- SandboxCameraAspect ----------------------------------------------------------------------------

void SandboxCameraAspect::OnEnable() {
    auto* cam = GetGameObject().GetComponent<Engine::Camera>();
    if (!cam) return;
    // The hook reads the reference through a handle: it never touches this component once it is gone.
    Engine::Ref<SandboxCameraAspect> self(this);
    cam->SetProjectionHook([self](const Engine::Camera& camera, const glm::mat4& projection) {
        const SandboxCameraAspect* a = self.Get();
        if (!a || !(a->referenceAspect > 0.0f)) return projection;
        // The scale cancels the aspect in the projection's x term, so the visible width stays
        // fixed and the height varies. At aspect 0.75 with reference 0.5625, k is 1.33: x matches
        // the reference view, and y is enlarged by a third, showing less height.
        const float k = camera.Aspect() / a->referenceAspect;
        return glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) * projection;
    });
}

void SandboxCameraAspect::OnDisable() {
    if (auto* cam = GetGameObject().GetComponent<Engine::Camera>()) cam->SetProjectionHook({});
}

// ---- SandboxGlow ------------------------------------------------------------------------------------

namespace {
Engine::Ref<SandboxGlow> gGlow;
}

SandboxGlow* SandboxGlow::Current() {
    return gGlow.Get();
}

void SandboxGlow::OnEnable() {
    // The glow enabled last becomes the current one.
    gGlow = this;
}

void SandboxGlow::OnDisable() {
    // Clears the reference only if it is still this glow, so disabling an older one leaves its
    // successor in place.
    if (gGlow.Get() == this) gGlow.Reset();
    // A negative restingDiffusion means no pulse has recorded a value yet, so there is nothing to
    // restore.
    if (auto* env = Engine::RenderEnvironment::Current(); env && restingDiffusion >= 0.0f)
        env->bloom.diffusion = restingDiffusion;
    elapsed = -1.0f;
}

void SandboxGlow::Pulse() {
    Engine::RenderEnvironment* env = Engine::RenderEnvironment::Current();
    if (!env) return;
    // A negative elapsed means idle. The resting value is taken only then; during a fade the bloom
    // is still swollen, and recording it would make the glow settle too high.
    if (elapsed < 0.0f) restingDiffusion = env->bloom.diffusion;
    if (pulseDiffusion < env->bloom.diffusion) return; // a stronger glow is still fading
    env->bloom.diffusion = pulseDiffusion;
    from = pulseDiffusion;
    elapsed = 0.0f;
}

void SandboxGlow::Update() {
    if (elapsed < 0.0f) return;
    Engine::RenderEnvironment* env = Engine::RenderEnvironment::Current();
    if (!env) return;
    elapsed += Engine::Time::DeltaTime();
    // A duration of zero or less finishes on the first update and avoids the division.
    const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    // Ease out: most of the glow goes at once, the tail lingers.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Fading from 6.5 to a resting 4.5, half the duration gives t 0.5, eased 0.75 and a diffusion
    // of 5.0.
    env->bloom.diffusion = from + (restingDiffusion - from) * eased;
    if (t >= 1.0f) elapsed = -1.0f;
}

} // namespace Orvane::Sandbox
