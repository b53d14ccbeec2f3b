#include "game/gameplay/Ball.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/balls/BallsManager.h"
#include "game/balls/BallsParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/core/Timer.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/DangerZone.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/talents/TalentsManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Balls::Ball);

namespace Orvane::Balls {

using Gameplay::Cube;

void Ball::Awake() {
    if (!rigidbody) rigidbody = GetGameObject().GetComponent<Engine::Rigidbody>();
    if (!collider) collider = GetGameObject().GetComponent<Engine::SphereCollider>();
    if (Engine::Rigidbody* rb = rigidbody.Get()) rb->SetKinematic(true);
    if (Engine::SphereCollider* c = collider.Get()) diameter = c->radius * 2.0f;
    if (Engine::LineRenderer* t = trail.Get()) t->SetEnabled(false);
    ObjectPool<Ball>::Add(this);
    inPool = true;
}

void Ball::OnDestroy() {
    if (inPool) ObjectPool<Ball>::Remove(this);
    inPool = false;
    StopTimer();
}

float Ball::Damage() const {
    return damage * additionalDamage * additionalDamageMultiplier;
}

float Ball::HitDamage() const {
    return std::max(Damage(), 1.0f);
}

float Ball::Speed() const {
    return Global::BallsParameters().Speed() * speedMultiplier * upgradesSpeedMultiplier;
}

bool Ball::IsFlying() const {
    const Engine::Rigidbody* rb = rigidbody.Get();
    return !isDestroyed && rb && !rb->isKinematic && GetGameObject().ActiveInHierarchy();
}

Engine::Transform& Ball::Visual() const {
    if (const Engine::MeshRenderer* r = body.Get()) return r->GetTransform();
    return GetTransform();
}

std::optional<float> Ball::NoHitElapsed() const {
    if (!noHitTimer) return std::nullopt;
    return noHitTimer->Elapsed();
}

void Ball::SetLevel(int32_t value) {
    level = value;
    upgradesSpeedMultiplier =
        Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::BallsSpeed) + 1.0f;
    CalculateDamage();
    ApplyLook(value);
}

void Ball::CalculateDamage() {
    const CreativesParameters& creative = Global::CreativesParameters();
    const float m = creative.CreativeMode() ? creative.BallsDamageMultiplier() : 1.0f;
    // 2^(level - 1), kept finite for absurd levels.
    const float worth = std::min(std::ldexp(1.0f, std::clamp(level, -126, 127) - 1), FLT_MAX);
    const float talents = Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::BallsDamage);
    damage = m * (worth * (talents + 1.0f));
}

void Ball::Launch(glm::vec3 direction) {
    isDestroyed = false;
    if (isBouncyFloorMode) isBouncedFromFloor = false;
    trailPositions.clear();
    if (Engine::Rigidbody* rb = rigidbody.Get()) {
        rb->SetKinematic(false);
        rb->SetVelocity(direction * Speed());
    }
    if (Engine::LineRenderer* t = trail.Get()) t->SetEnabled(true);
    RestartTimer();
    EventBus::BallLaunched.Raise();
}

void Ball::IncreaseSpeed(float value) {
    speedMultiplier += value;
    Engine::Rigidbody* rb = rigidbody.Get();
    if (!rb || rb->isKinematic) return;
    const glm::vec3 v = rb->Velocity();
    const float length = glm::length(v);
    if (length > 0.00001f) rb->SetVelocity(v / length * Speed());
}

void Ball::AddDamage(float value) {
    additionalDamage += value;
}

void Ball::SetAdditionalDamageMultiplier(float value) {
    additionalDamageMultiplier = value;
}

void Ball::SetExplosive(float range, float damageCoefficient) {
    isExplosive = true;
    explosionRange = range;
    explosionDamageCoefficient = damageCoefficient;
}

void Ball::SetBouncyFloorMode() {
    isBouncyFloorMode = true;
}

void Ball::IncreaseScale(float value) {
    SetDiameter(diameter * value);
}

void Ball::SetDiameter(float value) {
    diameter = std::max(value, 0.01f);
    if (Engine::MeshRenderer* r = body.Get()) r->GetTransform().SetLocalScale(glm::vec3(diameter));
    if (Engine::SphereCollider* c = collider.Get()) {
        // The collider is sized in code, not by a transform scale, so appear animations of the visible
        // sphere never shrink it.
        const float scale = std::max({std::fabs(GetTransform().LossyScale().x), 1e-4f});
        c->radius = diameter * 0.5f / scale;
        c->Refresh();
    }
    if (Engine::LineRenderer* t = trail.Get()) t->startWidth = diameter * 0.8f;
}

void Ball::WaitForPhantom() {
    isWaitingForPhantom = true;
}

void Ball::SetPhantom(Ball* phantom) {
    if (!phantom) return;
    Engine::Ref<Ball> self(this);
    phantom->Returned.Subscribe(this, [self] {
        Ball* ball = self.Get();
        if (!ball) return;
        ball->isWaitingForPhantom = false;
        // The ball ended first and hides until its copy is back: now both are done.
        if (!ball->GetGameObject().ActiveSelf()) {
            ball->GetGameObject().SetActive(true);
            ball->Returned.Raise();
        }
    });
}

void Ball::CopyStats(const Ball& source) {
    isPhantom = true;
    speedMultiplier = source.speedMultiplier;
    upgradesSpeedMultiplier = source.upgradesSpeedMultiplier;
    if (Engine::Rigidbody* rb = rigidbody.Get(); rb && !rb->isKinematic) {
        const glm::vec3 v = rb->Velocity();
        const float length = glm::length(v);
        if (length > 0.00001f) rb->SetVelocity(v / length * Speed());
    }
    damage = source.damage;
    additionalDamage = source.additionalDamage;
    additionalDamageMultiplier = source.additionalDamageMultiplier;
    isExplosive = source.isExplosive;
    explosionRange = source.explosionRange;
    explosionDamageCoefficient = source.explosionDamageCoefficient;
    isBouncyFloorMode = source.isBouncyFloorMode;
}

void Ball::CopyAppearance(const Ball& source) {
    ApplyLook(source.lookLevel);
    SetDiameter(source.diameter);
}

// ---------------------------------------------------------------------------------------------
// Flight

void Ball::FixedUpdate() {
    if (isDestroyed) return;
    Engine::Rigidbody* rb = rigidbody.Get();
    if (!rb || rb->isKinematic) return;
    const glm::vec3 v = rb->Velocity();
    const float length = glm::length(v);
    rb->SetVelocity(length > 0.00001f ? v / length * Speed() : glm::vec3(0.0f));
}

void Ball::OnCollisionEnter(const Engine::Collision& collision) {
    if (!IsFlying() || !collision.other) return;
    if (Cube* cube = collision.other->GetComponent<Cube>()) {
        const glm::vec3 point =
            collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
        HitCube(*cube, point);
    }
    if (isDestroyed) return; // the hit may have ended the level
    if (collision.other->GetComponent<Gameplay::FloorCollider>()) {
        if (!isBouncyFloorMode || isBouncedFromFloor)
            Return();
        else
            isBouncedFromFloor = true;
    }
}

void Ball::HitCube(Cube& cube, const glm::vec3& point) {
    cube.DealDamage(HitDamage(), point, isExplosive);
    if (isExplosive && !isDestroyed) Explode(cube);
    RestartTimer();
}

void Ball::Explode(const Cube& hit) {
    if (!(explosionRange > 0.0f)) return;
    const glm::vec3 centre = GetTransform().Position();
    // Collected first: a splash may kill cubes (they leave the registry only at the end of the frame,
    // but the level may complete and clear the balls in between).
    struct Target {
        Engine::Ref<Cube> cube;
        float distance;
    };
    std::vector<Target> targets;
    for (Cube* cube : ObjectPool<Cube>::GetList()) {
        if (cube == &hit || cube->IsDead()) continue;
        const float distance = glm::length(cube->GetTransform().Position() - centre);
        if (distance < explosionRange) targets.push_back({Engine::Ref<Cube>(cube), distance});
    }
    const float splash = Damage() * explosionDamageCoefficient;
    for (const Target& t : targets)
        if (Cube* cube = t.cube.Get()) cube->DealDamage((1.0f - t.distance / explosionRange) * splash);
}

void Ball::Return() {
    PlayDestroyEffect();
    if (Engine::Rigidbody* rb = rigidbody.Get()) rb->SetKinematic(true);
    ClearTrail();
    if (isWaitingForPhantom)
        GetGameObject().SetActive(false);
    else
        Returned.Raise();
    Global::GeneralParameters().DestroyBallSound().Play();
    StopTimer();
    isDestroyed = true;
}

void Ball::Destroy() {
    if (GetGameObject().ActiveInHierarchy()) PlayDestroyEffect();
    ClearTrail();
    if (isPhantom) {
        Engine::Destroy(&GetGameObject());
    } else {
        GetGameObject().SetActive(false);
        if (Engine::Rigidbody* rb = rigidbody.Get()) rb->SetKinematic(true);
        Returned.Raise();
    }
    StopTimer();
    isDestroyed = true;
}

// ---------------------------------------------------------------------------------------------
// Timer, look

void Ball::RestartTimer() {
    StopTimer();
    if (isDestroyed) return;
    // A fresh timer every time: restarting a running one would count it twice per frame.
    const uint32_t generation = ++timerGeneration;
    Engine::Ref<Ball> self(this);
    noHitTimer = Timer::Create(ActionDuration, [self, generation] {
        Ball* ball = self.Get();
        if (!ball || ball->timerGeneration != generation || ball->isDestroyed) return;
        ball->noHitTimer.reset();
        ball->Return();
    });
}

void Ball::StopTimer() {
    ++timerGeneration;
    if (noHitTimer) noHitTimer->Stop();
    noHitTimer.reset();
}

void Ball::ApplyLook(int32_t value) {
    lookLevel = value;
    const BallInfo* info = Global::BallsManager().GetBallInfo(value);
    if (!info) return;
    glowColor = info->GlowColor.ToVec4();
    if (Engine::MeshRenderer* r = body.Get()) {
        r->SetColor("_Color", info->Color);
        const glm::vec3 glow = glm::vec3(glowColor) * std::max(info->Glow, 0.0f);
        r->SetColor("_EmissionColor", glm::vec4(glow, 1.0f));
    }
    if (Engine::LineRenderer* t = trail.Get()) {
        t->startColor = Engine::Color(glowColor.r, glowColor.g, glowColor.b, 0.55f);
        t->endColor = Engine::Color(glowColor.r, glowColor.g, glowColor.b, 0.0f);
        t->intensity = 1.0f + std::max(info->Glow, 0.0f);
    }
    if (info->Size > 0.0f) SetDiameter(info->Size);
}

void Ball::LateUpdate() {
    Engine::LineRenderer* t = trail.Get();
    if (!t || !t->IsEnabled()) return;
    if (!IsFlying()) {
        ClearTrail();
        return;
    }
    const size_t keep = static_cast<size_t>(std::clamp(trailPoints, 2, 64));
    trailPositions.insert(trailPositions.begin(), GetTransform().Position());
    if (trailPositions.size() > keep) trailPositions.resize(keep);
    t->points = trailPositions;
}

void Ball::ClearTrail() {
    trailPositions.clear();
    if (Engine::LineRenderer* t = trail.Get()) {
        t->points.clear();
        t->SetEnabled(false);
    }
}

void Ball::PlayDestroyEffect() const {
    Engine::GameObject* object = destroyVFX.Play(GetTransform().Position());
    if (!object) return;
    // In the ball's own colour and size.
    if (auto* effect = object->GetComponent<Engine::ParticleEffect>()) {
        effect->tint = Engine::Color(glowColor.r, glowColor.g, glowColor.b, 1.0f);
        effect->scale = std::max(diameter * 2.0f, 0.5f);
        effect->Play();
    }
}

} // namespace Orvane::Balls
