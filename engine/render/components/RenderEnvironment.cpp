/*
 * Converts the designer's colours and numbers into the renderer's own settings, and registers the
 * component while it is enabled so that Current can return the registry's newest entry.
 */
#include "engine/render/components/RenderEnvironment.h"

#include "engine/render/RenderRegistry.h"

ENGINE_REGISTER_COMPONENT(Engine::RenderEnvironment);

namespace Engine {

namespace {

// Drops alpha, so the alpha of these colours has no effect on the settings.
glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

} // namespace

Render::BloomSettings BloomFields::ToSettings() const {
    Render::BloomSettings b;
    b.Enabled = enabled;
    b.Intensity = intensity;
    b.Threshold = threshold;
    b.SoftKnee = softKnee;
    b.Diffusion = diffusion;
    b.Clamp = clamp;
    b.Tint = Rgb(tint);
    return b;
}

RenderEnvironment* RenderEnvironment::Current() {
    return Detail::Environments().Newest();
}

// Assigns field by field, not a whole Environment, so whatever else env holds keeps its value.
// bloomOut, by contrast, is replaced completely.
void RenderEnvironment::ApplyTo(Render::Environment& env, Render::BloomSettings& bloomOut) const {
    env.BackgroundTop = Rgb(backgroundTop);
    env.BackgroundBottom = Rgb(backgroundBottom);
    env.AmbientSky = Rgb(ambientSky);
    env.AmbientEquator = Rgb(ambientEquator);
    env.AmbientGround = Rgb(ambientGround);
    env.AmbientIntensity = ambientIntensity;
    env.ReflectionIntensity = reflectionIntensity;
    env.Exposure = exposure;
    env.Vignette = vignette;
    bloomOut = bloom.ToSettings();
}

void RenderEnvironment::OnEnable() {
    Detail::Environments().Add(this, slot);
}
void RenderEnvironment::OnDisable() {
    Detail::Environments().Remove(slot);
}
RenderEnvironment::~RenderEnvironment() {
    Detail::Environments().Remove(slot);
}

} // namespace Engine
