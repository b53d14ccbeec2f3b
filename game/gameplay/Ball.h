#pragma once
// One shot of the cannon: a ball that flies at constant speed, takes hit points from every cube it
// touches and comes back to the cannon's queue.
//
// Every live ball is in ObjectPool<Ball> from its creation to its destruction (perks and the end of a
// level reach balls through it, queued or flying). A ball waits kinematic in the queue; Launch gives
// it the velocity direction x Speed, where
//     Speed  = BallsParameters.speed x speedMultiplier x upgradesSpeedMultiplier      (units/s)
//     Damage = damage x additionalDamage x additionalDamageMultiplier
//     damage = m x 2^(level - 1) x (1 + ball-damage talents)      (m: creative-mode factor, else 1)
// and every physics step turns the velocity back to that speed, so bounces change only the direction.
//
// A cube contact deals max(Damage, 1) at the first contact point; an explosive ball also deals every
// other live cube closer than explosionRange (in registry order) (1 - distance / range) x Damage x
// explosionDamageCoefficient, without a minimum or a hit point. Each cube contact restarts the no-hit
// timer: a fresh ActionDuration (3.5 s, scaled time) timer every time, so a ball that touches no cube
// for 3.5 s after its launch or its last cube ends its flight. The floor behind the cannon ends the
// flight, except for the first floor contact of a flight in bouncy-floor mode, which bounces.
// Contacts of a queued (kinematic) or ended ball are ignored.
//
// End of flight (Return): the destroy effect, the body stops (kinematic); a ball whose double-shot
// copy still flies hides and waits for it, any other raises Returned (the cannon takes it back).
// The ball of a double shot rejoins the queue once, after both it and its copy have ended.
// Clearing (Destroy, end of level): copies and added balls (phantoms) are destroyed, the others hide
// and raise Returned. The timer needs the game's update dispatcher (UpdateSystem). Main thread only.
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Event.h"
#include "game/gameplay/effects/VFX.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {
class Timer;
}
namespace Orvane::Gameplay {
class Cube;
}

namespace Orvane::Balls {

class Ball : public Engine::Component {
    ENGINE_COMPONENT(Ball)
public:
    /// Longest flight without touching a cube, seconds.
    static constexpr float ActionDuration = 3.5f;

    /// Raised when the flight has ended and the ball may rejoin the queue.
    Event<> Returned;

    /// The ball's physics body.
    Engine::Ref<Engine::Rigidbody> rigidbody;
    /// Its sphere collider (its radius follows the ball's size).
    Engine::Ref<Engine::SphereCollider> collider;
    /// The visible ball: a unit-diameter sphere scaled to the ball's diameter.
    Engine::Ref<Engine::MeshRenderer> body;
    /// Optional streak behind a flying ball (world-space points).
    Engine::Ref<Engine::LineRenderer> trail;
    /// Positions the streak keeps (one per frame).
    int32_t trailPoints = 7;
    /// Effect where a flight ends (tinted with the ball's glow colour).
    VFX destroyVFX{"BallReturn"};

    static void Describe(Engine::Fields<Ball>& f) {
        f.Field("rigidbody", &Ball::rigidbody)
            .Field("collider", &Ball::collider)
            .Field("body", &Ball::body)
            .Field("trail", &Ball::trail)
            .Field("trailPoints", &Ball::trailPoints)
            .Field("destroyVFX", &Ball::destroyVFX);
    }

    int32_t Level() const { return level; }
    /// damage x additionalDamage x additionalDamageMultiplier.
    float Damage() const;
    /// What one direct hit removes: max(Damage, 1).
    float HitDamage() const;
    /// World units per second.
    float Speed() const;
    float BaseDamage() const { return damage; }
    float AdditionalDamage() const { return additionalDamage; }
    float AdditionalDamageMultiplier() const { return additionalDamageMultiplier; }
    float SpeedMultiplier() const { return speedMultiplier; }
    float UpgradesSpeedMultiplier() const { return upgradesSpeedMultiplier; }
    bool IsExplosive() const { return isExplosive; }
    float ExplosionRange() const { return explosionRange; }
    float ExplosionDamageCoefficient() const { return explosionDamageCoefficient; }
    bool IsPhantom() const { return isPhantom; }
    bool IsDestroyed() const { return isDestroyed; }
    bool IsBouncyFloorMode() const { return isBouncyFloorMode; }
    bool IsBouncedFromFloor() const { return isBouncedFromFloor; }
    bool IsWaitingForPhantom() const { return isWaitingForPhantom; }
    /// Launched and not yet ended.
    bool IsFlying() const;
    /// Diameter in world units (the visible sphere's scale).
    float Diameter() const { return diameter; }
    /// The visible part's transform (what appear animations scale); the ball's own when it has none.
    Engine::Transform& Visual() const;
    /// Seconds counted by the running no-hit timer; none when no timer runs.
    std::optional<float> NoHitElapsed() const;

    /// Sets the level: speed talents, damage, and the level's look (colour, glow, size).
    void SetLevel(int32_t value);
    /// damage = m x 2^(level - 1) x (1 + ball-damage talents).
    void CalculateDamage();
    /// Starts a flight along `direction` (a unit vector).
    void Launch(glm::vec3 direction);
    /// speedMultiplier += value; a flying ball keeps its direction at the new speed.
    void IncreaseSpeed(float value);
    /// additionalDamage += value.
    void AddDamage(float value);
    /// additionalDamageMultiplier = value (set by the cannon at each shot).
    void SetAdditionalDamageMultiplier(float value);
    /// Makes the ball explosive with this splash.
    void SetExplosive(float range, float damageCoefficient);
    /// One floor bounce per flight.
    void SetBouncyFloorMode();
    /// Size x value.
    void IncreaseScale(float value);
    /// Sets the diameter (world units).
    void SetDiameter(float value);
    /// This ball's double-shot copy is still flying.
    void WaitForPhantom();
    /// Ties this ball to its double-shot copy: the ball rejoins the queue after both have ended.
    void SetPhantom(Ball* phantom);
    /// Becomes a phantom with the source's speed, damage, explosion and floor settings.
    void CopyStats(const Ball& source);
    /// Takes the source's look and size (a double-shot copy looks like its ball).
    void CopyAppearance(const Ball& source);
    /// Ends the flight (floor, no-hit time-out).
    void Return();
    /// Clears the ball at the end of a level.
    void Destroy();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void HitCube(Gameplay::Cube& cube, const glm::vec3& point);
    void Explode(const Gameplay::Cube& hit);
    void RestartTimer();
    void StopTimer();
    void ApplyLook(int32_t lookLevel);
    void ClearTrail();
    void PlayDestroyEffect() const;

    int32_t level = 0;
    float damage = 0.0f;
    float additionalDamage = 1.0f;
    float additionalDamageMultiplier = 1.0f;
    float speedMultiplier = 1.0f;
    float upgradesSpeedMultiplier = 1.0f;
    bool isExplosive = false;
    float explosionRange = 0.0f;
    float explosionDamageCoefficient = 0.0f;
    bool isWaitingForPhantom = false;
    bool isPhantom = false;
    bool isDestroyed = false;
    bool isBouncyFloorMode = false;
    bool isBouncedFromFloor = false;
    bool inPool = false;

    std::shared_ptr<Timer> noHitTimer;
    uint32_t timerGeneration = 0;
    float diameter = 1.0f;
    int32_t lookLevel = 0;
    glm::vec4 glowColor{1.0f};
    std::vector<glm::vec3> trailPositions;
};

} // namespace Orvane::Balls
