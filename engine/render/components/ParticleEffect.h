#pragma once
// ParticleEffect: plays a named effect ("VFX/Hit") where its object is, optionally following it. The
// effect runs in the RenderSystem's particle world (simulated headless too); a missing effect gives the
// effect library's log line once per name and plays nothing. On disable the particles finish, or go at
// once when finishOnDisable is false.
#include "engine/core/Color.h"
#include "engine/render/Particles.h"
#include "engine/render/components/RegistrySlot.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

namespace Engine {

class RenderSystem;

class ParticleEffect final : public Component {
    ENGINE_COMPONENT(ParticleEffect)
public:
    /// Resource path of the effect ("VFX/Hit").
    std::string effect;
    bool playOnEnable = true;
    /// Emits from where the object is every frame (particles already flying stay in the world).
    bool follow = true;
    float scale = 1.0f;
    Color tint = Color::White();
    /// On disable: true lets the particles finish, false removes them at once.
    bool finishOnDisable = true;

    static void Describe(Fields<ParticleEffect>& f) {
        f.Field("effect", &ParticleEffect::effect)
            .Field("playOnEnable", &ParticleEffect::playOnEnable)
            .Field("follow", &ParticleEffect::follow)
            .Field("scale", &ParticleEffect::scale)
            .Field("tint", &ParticleEffect::tint)
            .Field("finishOnDisable", &ParticleEffect::finishOnDisable);
    }

    /// Starts the effect at the object (stopping one this component already plays).
    void Play();
    /// Stops emitting; the particles finish.
    void Stop();
    /// True while the effect has particles or is still emitting.
    bool IsPlaying() const;
    Render::EffectId Id() const { return id; }

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleEffect() override;

private:
    friend class RenderSystem;
    Render::EffectId id;
    Detail::RegistrySlot slot;
};

} // namespace Engine
