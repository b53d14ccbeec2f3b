/*
 * Carries a cube's hit points from their start to its death and keeps the label, the colour, the
 * pool and the level's bookkeeping in step with them. Awake prepares the hit points and joins the
 * pool, Start registers with the level, and ball hits then go through DealDamage, which calls Die
 * at zero. Later changes of currentHealth end in UpdateHealth, which rewrites label and colour.
 * isDead blocks a second death, and unregistered keeps the level from being told twice that the
 * cube has left.
 */
#include "game/gameplay/Cube.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundConfig.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/ObjectPool.h"
#include "game/core/Saturating.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/DangerZone.h"
#include "game/gameplay/FeelParameters.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/IPlayerShip.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/effects/CameraController.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::Cube);

namespace Orvane::Gameplay {

void Cube::Awake() {
    if (health < 1) {
        // A cube without hit points would be a cube no ball needs to touch: a data error.
        const auto& source = GetGameObject().SourceTemplate();
        Engine::Log::Error("{}: cube \"{}\": health must be at least 1, found {}; it takes 1",
                           source ? source->File() : std::string("<made in code>"), GetGameObject().Name(),
                           health);
        // Written back to the designed field, so the factor below works on 1 rather than on zero
        // or a negative number.
        health = 1;
    }
    const CreativesParameters& creative = Global::CreativesParameters();
    // With health 5, a factor of 0.5 gives 2.5, shown as 3; a factor of 0.1 gives 0.5, which the
    // minimum lifts to 1.
    const float m = creative.CreativeMode() ? creative.CubesHealthMultiplier() : 1.0f;
    // Fractions stay (the face rounds up, a hit of 1 takes one shown point); one hit point at least.
    currentHealth = std::max(static_cast<float>(health) * m, 1.0f);
    level = GetGameObject().GetComponentInParent<Levels::Level>();
    // The body's resting size, to which Flash returns before each punch.
    if (Engine::MeshRenderer* r = body.Get()) bodyScale = r->GetTransform().LocalScale();
    UpdateHealth();
    ObjectPool<Cube>::Add(this);
    inPool = true;
}

void Cube::Start() {
    if (Levels::Level* l = GetLevel()) {
        l->RegisterCube(this);
        registered = true;
    }
    InitBackground();
}

void Cube::OnDestroy() {
    if (inPool) ObjectPool<Cube>::Remove(this);
    inPool = false;
    // Destroyed with its parent's tree (a cube inside a cube that died) rather than through Die or
    // Destroy: the level must not keep it among its live cubes. A level going away with the scene
    // takes its cubes along and counts nothing.
    if (registered) {
        Levels::Level* l = GetLevel();
        if (l && !l->GetGameObject().IsDestroying()) Unregister();
    }
    flashTween.Kill();
    punchTween.Kill();
}

Levels::Level* Cube::GetLevel() const {
    return level.Get();
}

void Cube::UpdateHealth() {
    // Rounding up keeps a live cube from showing 0: 0.2 left reads 1. The saturating conversion
    // matters because a plain cast of a value beyond the int32_t range is undefined.
    const int32_t shown = TruncateSaturated<int32_t>(std::ceil(static_cast<double>(currentHealth)));
    SetLabel(IntegerFormatter::FormatToShort(shown));
    RefreshColor();
}

void Cube::SetDifficulty(float value) {
    currentHealth = value;
    UpdateHealth();
}

void Cube::IncreaseDifficulty(float multiplier) {
    currentHealth *= multiplier;
    UpdateHealth();
}

void Cube::DealDamage(float value, std::optional<glm::vec3> hitPosition, bool isExplosive) {
    if (isDead) return;
    // Kept for the event below: a hit of 10 on 3 hit points is clamped to 0 and reports 3, not 10.
    const float before = currentHealth;
    if (hitPosition) {
        const GeneralParameters& general = Global::GeneralParameters();
        const FeelParameters& feel = Global::FeelParameters();
        PlayEffect(hitVFX, *hitPosition, isExplosive ? ExplosionScale : 1.0f);
        if (isExplosive) general.BallExplosionSound().Play();
        general.HitSound().Play();
        if (feel.HitFlash()) Flash(feel);
        if (CameraController* camera = Global::CameraController(); camera && feel.HitGlow())
            camera->ShakeDiffusion(true);
    }
    currentHealth -= value;
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        Die(true);
    }
    // Also reached after a killing hit. Die only schedules the destruction, so the members can
    // still be read here.
    EventBus::CubeDamageReceived.Raise(before - currentHealth);
    UpdateHealth();
}

void Cube::Die(bool sendEvent) {
    if (isDead) return;
    // Set before the event and the level calls below, so a handler that hits or kills this cube
    // again returns at once.
    isDead = true;
    const FeelParameters& feel = Global::FeelParameters();
    const bool last = IsLastCube();
    // The last cube's burst replaces the ordinary one; with LastCubeBurst off, the last cube falls
    // through to DestroyBurst like the others.
    if (last && feel.LastCubeBurst()) {
        PlayEffect(destroyVFX, GetTransform().Position(), feel.LastCubeBurstScale());
        feel.LastCubeSound().Play();
    } else if (feel.DestroyBurst()) {
        PlayEffect(destroyVFX, GetTransform().Position(), feel.DestroyBurstScale());
    }
    Global::GeneralParameters().DestroySound().Play();
    if (CameraController* camera = Global::CameraController(); camera && feel.DestroyGlow())
        camera->ShakeDiffusion(false);
    if (Engine::GameObject* tile = background.Get()) {
        tile->SetActive(true);
        tile->GetTransform().SetParent(GetTransform().Parent(), true);
        if (Levels::Level* l = GetLevel()) l->RegisterCubeBackground(tile);
    }
    if (sendEvent) EventBus::CubeDestroyed.Raise(this);
    Unregister();
    Engine::Destroy(&GetGameObject());
}

void Cube::Destroy() {
    // Done at once rather than left to OnDestroy, so the level's list is right before the object
    // goes.
    Unregister();
    Engine::Destroy(&GetGameObject());
}

void Cube::Unregister() {
    // Clearing this tells OnDestroy that nothing is left to do. Both flags change before the level
    // is called, so a call back into this cube cannot unregister it twice.
    registered = false;
    if (unregistered) return;
    unregistered = true;
    if (Levels::Level* l = GetLevel()) l->UnregisterCube(this);
}

void Cube::SetPerk() {
    hasPerk = true;
    if (Engine::GameObject* marker = perkObject.Get()) {
        marker->SetActive(true);
        Extensions::ScaleAppear(marker->GetTransform(), 0.25f);
    }
}

void Cube::InitBackground() {
    if (Engine::GameObject* tile = background.Get()) tile->SetActive(false);
}

void Cube::OnTriggerEnter(Engine::Collider& other) {
    if (isDead) return;
    if (!other.GetGameObject().GetComponent<DangerZone>()) return;
    IPlayerShip* ship = Global::PlayerShip();
    // With no live ship the cube stays as it is and keeps its hit points; it dies only when there
    // was something to hurt.
    if (!ship || ship->IsDead()) return;
    ship->DealDamage(currentHealth);
    Die(false);
}

void Cube::RefreshColor() {
    Engine::MeshRenderer* renderer = body.Get();
    if (!renderer || palette.empty()) return;
    // Where the cube stands between nothing and the strongest cube of its level.
    const Levels::Level* l = GetLevel();
    const float strongest = l ? l->StrongestCubeHealth() : 0.0f;
    // Example with three colours and a strongest cube of 20: 15 hit points give t = 0.75 and f =
    // 1.5, so the colour is halfway between palette[1] and palette[2]. At full strength i and j
    // both stop at the last entry. Without a known strongest cube t is 1, which picks the last
    // colour.
    const float t = strongest > 0.0f ? std::clamp(currentHealth / strongest, 0.0f, 1.0f) : 1.0f;
    const float f = t * static_cast<float>(palette.size() - 1);
    const size_t i = std::min(static_cast<size_t>(f), palette.size() - 1);
    const size_t j = std::min(i + 1, palette.size() - 1);
    renderer->SetColor("_Color", Engine::Color::Lerp(palette[i], palette[j], f - static_cast<float>(i)));
}

void Cube::PlayEffect(const std::string& effect, const glm::vec3& position, float scale) const {
    if (effect.empty()) return;
    Engine::RenderSystem::SpawnEffect(effect, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), scale);
}

void Cube::Flash(const FeelParameters& feel) {
    Engine::MeshRenderer* renderer = body.Get();
    if (!renderer) return;
    // A white flash of the body that fades out, and a small punch of its size.
    flashTween.Kill();
    // The tween outlives this call, so it holds a Ref and looks the renderer up at each step
    // instead of keeping a raw pointer.
    Engine::Ref<Engine::MeshRenderer> target(renderer);
    const float strength = feel.HitFlashStrength();
    flashTween =
        Engine::Tweens::Value(1.0f, 0.0f, std::max(feel.HitFlashDuration(), 0.0f),
                              [target, strength](float v) {
                                  if (Engine::MeshRenderer* r = target.Get())
                                      r->SetColor("_EmissionColor", glm::vec4(glm::vec3(strength * v), 1.0f));
                              })
            .SetEase(Engine::Ease::OutQuad)
            .SetTarget(renderer);
    punchTween.Kill();
    Engine::Transform& t = renderer->GetTransform();
    // A punch cut short can leave the body at an in-between size; without this reset, quick hits
    // would build on it.
    t.SetLocalScale(bodyScale);
    if (feel.HitPunch() > 0.0f && feel.HitPunchDuration() > 0.0f)
        punchTween = Engine::Tweens::PunchScale(&t, bodyScale * feel.HitPunch(), feel.HitPunchDuration(), 4);
}

bool Cube::IsLastCube() const {
    const Levels::Level* l = GetLevel();
    if (!l) return false;
    // The pool is shared by the cubes of all levels, hence the level test. Cubes that died but are
    // not yet destroyed may still be listed, hence the isDead test.
    for (const Cube* other : ObjectPool<Cube>::GetList())
        if (other != this && !other->isDead && other->GetLevel() == l) return false;
    return true;
}

void Cube::SetLabel(const std::string& text) {
    // Stored first, so HealthLabel() also answers for a cube without a text object.
    healthLabel = text;
    if (Engine::TextLabel3D* label = healthText.Get()) label->SetText(text);
}

} // namespace Orvane::Gameplay
