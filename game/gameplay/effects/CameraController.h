#pragma once
// The battle's main camera and its glow pulses. One per loaded scene: CameraController::Instance() (also
// Global::CameraController) is the live one and Global::Camera its camera; both are none while no
// controller exists (the pointer is cleared when the scene that held it goes).
//
// ShakeDiffusion pulses the bloom's diffusion (its glow radius): a light pulse (every ball hit) raises
// it to LightDiffusion and fades it back over DiffusionLightDuration seconds, a heavy pulse (every cube
// destroyed) to heavyDiffusion over DiffusionHeavyDuration. A pulse weaker than the glow already on
// screen does nothing, so a heavy glow still fading is never cut short by hits. The fade follows the
// designer curve `diffusionCurve` over normalised time (0 = the pulse's peak, 1 = back at rest) and is
// counted in scaled time, so it holds while the game is paused; it always ends exactly at the rest
// value taken when the controller started. The bloom is the one of the `volume` render environment
// (or the scene's current one); without one, pulses do nothing.
#include "engine/render/RenderComponents.h"
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/effects/AnimationCurve.h"

namespace Orvane {

class CameraController : public Engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    /// Glow strength of a light pulse.
    static constexpr float LightDiffusion = 5.0f;
    /// Fade-out time of a light pulse, seconds.
    static constexpr float DiffusionLightDuration = 0.5f;
    /// Fade-out time of a heavy pulse, seconds.
    static constexpr float DiffusionHeavyDuration = 1.0f;

    ~CameraController() override;

    /// The live controller, or nullptr.
    static CameraController* Instance() { return instance; }
    /// The main camera (the `camera` field, else the camera on this object), or nullptr.
    Engine::Camera* Camera() const;

    /// A glow pulse: light on a ball hit, heavy on a cube destruction.
    void ShakeDiffusion(bool isLightImpact);
    /// The bloom's diffusion now (0 without a bloom).
    float Diffusion() const;
    /// The diffusion at rest, taken when the controller started.
    float InitialDiffusion() const { return initialDiffusion; }
    /// True while a fade-out runs.
    bool IsPulsing() const { return pulse.IsRunning(); }
    float HeavyDiffusion() const { return heavyDiffusion; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Engine::Fields<CameraController>& f) {
        f.Field("camera", &CameraController::camera)
            .Field("volume", &CameraController::volume)
            .Field("heavyDiffusion", &CameraController::heavyDiffusion)
            .Field("diffusionCurve", &CameraController::diffusionCurve);
    }

private:
    /// Finds the bloom and takes its rest value (once).
    void Prepare();
    /// The bloom settings pulsed, or nullptr.
    Engine::BloomFields* Bloom() const;
    Engine::Routine Fade(float duration);

    static CameraController* instance;

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::RenderEnvironment> volume;
    float heavyDiffusion = 10.0f;
    AnimationCurve diffusionCurve;
    float initialDiffusion = 0.0f;
    bool started = false;
    Engine::RoutineHandle pulse;
};

} // namespace Orvane
