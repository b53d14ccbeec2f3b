/*
 * Drives one effect through the id that RenderSystem::SpawnEffect returned, and keeps the
 * component in the particle registry from OnEnable until OnDisable or destruction.
 */
#include "engine/render/components/ParticleEffect.h"

#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(Engine::ParticleEffect);

namespace Engine {

void ParticleEffect::Play() {
    if (RenderSystem::IsEffectAlive(id)) RenderSystem::StopEffect(id);
    // Forget the old id before the empty check, so a Play without an effect name does not leave
    // the component holding the stopped effect.
    id = {};
    if (effect.empty()) return;
    const Transform& t = GetTransform();
    id = RenderSystem::SpawnEffect(effect, t.Position(), t.Rotation(), scale, tint.ToVec4());
}

void ParticleEffect::Stop() {
    RenderSystem::StopEffect(id);
}
bool ParticleEffect::IsPlaying() const {
    return RenderSystem::IsEffectAlive(id);
}

void ParticleEffect::OnEnable() {
    Detail::ParticleEffects().Add(this, slot);
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    Detail::ParticleEffects().Remove(slot);
    if (finishOnDisable)
        RenderSystem::StopEffect(id);
    else
        RenderSystem::KillEffect(id);
}

ParticleEffect::~ParticleEffect() {
    Detail::ParticleEffects().Remove(slot);
}

} // namespace Engine
