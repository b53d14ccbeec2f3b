#pragma once
// RenderEnvironment: the background gradient, the hemisphere ambient, reflections, exposure, vignette and
// the bloom settings. The last enabled one is used; with none, the RenderSystem's own settings are. The
// light's fields (direction, colour, shadows) come from a Light, never from here. Game code may change
// any field every frame (glow pulses raise the bloom's diffusion for a moment).
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/RegistrySlot.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

/// Bloom as designers set it; game code may change any field every frame (glow pulses raise diffusion).
struct BloomFields {
    bool enabled = true;
    float intensity = 0.75f;
    /// Linear brightness above which pixels glow; softKnee (0..1) softens the edge.
    float threshold = 1.15f;
    float softKnee = 0.45f;
    /// Extent of the glow, 1..10.
    float diffusion = 4.0f;
    float clamp = 30.0f;
    Color tint = Color::White();

    static void Describe(Fields<BloomFields>& f) {
        f.Field("enabled", &BloomFields::enabled)
            .Field("intensity", &BloomFields::intensity)
            .Field("threshold", &BloomFields::threshold)
            .Field("softKnee", &BloomFields::softKnee)
            .Field("diffusion", &BloomFields::diffusion)
            .Field("clamp", &BloomFields::clamp)
            .Field("tint", &BloomFields::tint);
    }
    Render::BloomSettings ToSettings() const;
};

class RenderEnvironment final : public Component {
    ENGINE_COMPONENT(RenderEnvironment)
public:
    /// Screen background: a vertical gradient.
    Color backgroundTop{0.10f, 0.09f, 0.22f, 1.0f};
    Color backgroundBottom{0.03f, 0.03f, 0.08f, 1.0f};
    /// Hemisphere ambient: from above, at the horizon, from below.
    Color ambientSky{0.42f, 0.46f, 0.70f, 1.0f};
    Color ambientEquator{0.30f, 0.28f, 0.42f, 1.0f};
    Color ambientGround{0.16f, 0.13f, 0.20f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    float exposure = 1.0f;
    /// Darkening of the picture's corners, 0..1.
    float vignette = 0.25f;
    BloomFields bloom;

    static void Describe(Fields<RenderEnvironment>& f) {
        f.Field("backgroundTop", &RenderEnvironment::backgroundTop)
            .Field("backgroundBottom", &RenderEnvironment::backgroundBottom)
            .Field("ambientSky", &RenderEnvironment::ambientSky)
            .Field("ambientEquator", &RenderEnvironment::ambientEquator)
            .Field("ambientGround", &RenderEnvironment::ambientGround)
            .Field("ambientIntensity", &RenderEnvironment::ambientIntensity)
            .Field("reflectionIntensity", &RenderEnvironment::reflectionIntensity)
            .Field("exposure", &RenderEnvironment::exposure)
            .Field("vignette", &RenderEnvironment::vignette)
            .Field("bloom", &RenderEnvironment::bloom);
    }

    /// The environment in use (the last enabled), or nullptr.
    static RenderEnvironment* Current();
    /// Writes these settings over the renderer's (light fields untouched).
    void ApplyTo(Render::Environment& env, Render::BloomSettings& bloomOut) const;

    void OnEnable() override;
    void OnDisable() override;
    ~RenderEnvironment() override;

private:
    Detail::RegistrySlot slot;
};

} // namespace Engine
