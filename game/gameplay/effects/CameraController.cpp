/*
 * Raises the bloom's diffusion to a peak at once and lets a routine bring it back to rest along a
 * curve. Awake publishes the controller through the static pointer. Prepare, reached from Start or
 * from an earlier pulse, picks the render environment and reads the rest value before a pulse has
 * changed it. ShakeDiffusion writes the peak and hands over to Fade, while disabling stops the
 * routine and restores the rest value.
 */
#include "game/gameplay/effects/CameraController.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::CameraController);

namespace Orvane {

CameraController* CameraController::instance = nullptr;

CameraController::~CameraController() {
    // Another controller may have taken the pointer in its own Awake; that one must stay
    // published.
    if (instance == this) instance = nullptr;
}

void CameraController::Awake() {
    instance = this;
    diffusionCurve.SortKeys();
}

void CameraController::Start() {
    Prepare();
}

void CameraController::Prepare() {
    if (started) return;
    // A second reading during a fade would store a raised glow as the rest value.
    started = true;
    if (!volume) volume = Engine::RenderEnvironment::Current();
    if (Engine::BloomFields* bloom = Bloom()) initialDiffusion = bloom->diffusion;
}

void CameraController::OnDisable() {
    // A pulse cut off by the routine stopping must not leave the glow raised.
    if (!started) return;
    pulse.Stop();
    if (Engine::BloomFields* bloom = Bloom()) bloom->diffusion = initialDiffusion;
}

void CameraController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Engine::Camera* CameraController::Camera() const {
    if (Engine::Camera* assigned = camera.Get()) return assigned;
    return GetGameObject().GetComponent<Engine::Camera>();
}

Engine::BloomFields* CameraController::Bloom() const {
    Engine::RenderEnvironment* environment = volume.Get();
    return environment ? &environment->bloom : nullptr;
}

float CameraController::Diffusion() const {
    const Engine::BloomFields* bloom = Bloom();
    return bloom ? bloom->diffusion : 0.0f;
}

void CameraController::ShakeDiffusion(bool isLightImpact) {
    if (!IsActiveAndEnabled()) return;
    Prepare(); // a hit in the controller's first frame comes before its Start
    Engine::BloomFields* bloom = Bloom();
    if (!bloom) return;
    const float target = isLightImpact ? LightDiffusion : heavyDiffusion;
    // With the glow at 8 a light pulse (5) is dropped; at 4, or at exactly 5, it restarts the
    // fade.
    if (target < bloom->diffusion) return;
    // Written before the routine starts, because Fade reads its starting value from the bloom.
    bloom->diffusion = target;
    pulse.Stop();
    pulse = StartRoutine(Fade(isLightImpact ? DiffusionLightDuration : DiffusionHeavyDuration));
}

Engine::Routine CameraController::Fade(float duration) {
    const float start = Diffusion();
    float t = 0.0f;
    while (t <= duration) {
        Engine::BloomFields* bloom = Bloom();
        if (!bloom) co_return;
        const float progress = duration > 0.0f ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
        // Curve value 0 gives the start and 1 the rest: from 10 to a rest of 2, a curve value of
        // 0.25 gives 10 + (2 - 10) x 0.25 = 8.
        bloom->diffusion = start + (initialDiffusion - start) * diffusionCurve.Evaluate(progress);
        co_await Engine::Wait::NextFrame();
        t += Engine::Time::DeltaTime();
    }
    // The last step in the loop can stop short of progress 1, and the curve need not end at 1, so
    // the rest value is set outright.
    if (Engine::BloomFields* bloom = Bloom()) bloom->diffusion = initialDiffusion;
}

} // namespace Orvane
