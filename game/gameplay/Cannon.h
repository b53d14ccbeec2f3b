#pragma once
// The player's cannon at the near end of the field: the queue of balls, aiming, firing, health.
//
// One per scene: Cannon::Current() (also Global::Cannon() and, for the cubes, Global::PlayerShip()).
// Hidden from its creation until LevelLaunched, when it pops in with health = shipInitialHealth +
// health talents and one queued ball per ball on the board (board order), and puts its health bar on
// the HUD. From LevelStarted it takes input (CannonInput feeds it; the first press also runs the level):
//
//   press            aiming begins (the aim line shows while balls are queued)
//   each frame       after the drag has left `deadZone` (reference pixels from the press point), the
//                    pointer's horizontal motion of the frame turns the cannon by
//                    dx / (screen width / 1080) x `sensitivity` degrees, within +-`maxAngle`
//   release          the head of the queue flies along the cannon's forward direction (a tap fires
//                    straight along the current direction); nothing when the queue is empty
//
// A returning ball joins the end of the queue. The queue lies behind `ballsPivot` (detached so it
// does not turn): ball i at pivot - z x ((s - 1) x 0.5 + i x ballsInterval x s), s = the ball size
// factor. Double shot: 0.15 s after a shot a copy follows it (none if the level ended meanwhile); the
// ball rejoins the queue after both. Every shot carries the double shot's damage factor.
//
// DealDamage takes health; at 0 the cannon dies once (PlayerShipDestroyed, effect, sound, pop-out).
// The damage sound plays at most once per 0.1 s (scaled time). ResetState drops the aim; with
// clearBalls it also turns back to straight ahead (0.35 s, unscaled) and disables the cannon for the
// rest of the scene. Main thread only.
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundConfig.h"
#include "game/core/SharedEnums.h"
#include "game/gameplay/IPlayerShip.h"
#include "game/gameplay/effects/VFX.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Balls {
class Ball;
}

namespace Orvane::Gameplay {

class IHealthBar;

class Cannon : public Engine::Component, public IPlayerShip {
    ENGINE_COMPONENT(Cannon)
public:
    /// Turn back to straight ahead, seconds.
    static constexpr float ReturnDuration = 0.35f;
    /// Delay of the second shot of a double shot, seconds.
    static constexpr float DoubleShotDelay = 0.15f;
    /// Length of the pop-in and pop-out animations, seconds.
    static constexpr float AppearDuration = 0.25f;
    /// Shortest time between two damage sounds, seconds.
    static constexpr float DamageSoundInterval = 0.1f;

    enum class Phase : int32_t {
        Ready = 0,
        Aiming = 1,
        Waiting = 2,
        Disabled = 3,
    };

    /// Largest turn to either side, degrees of yaw.
    float maxAngle = 70.0f;
    /// Degrees of yaw per reference pixel of horizontal drag.
    float sensitivity = 0.12f;
    /// The aiming guide (at least four points; the fourth is the tip).
    Engine::Ref<Engine::LineRenderer> aimLine;
    /// Where fired balls start.
    Engine::Ref<Engine::Transform> firePivot;
    /// Head of the queue of waiting balls.
    Engine::Ref<Engine::Transform> ballsPivot;
    /// Spacing of queued balls, world units (before the size factor).
    float ballsInterval = 0.55f;
    /// Drag distance before the cannon starts turning, reference pixels.
    float deadZone = 12.0f;
    /// Template of the health bar (its root carries an IHealthBar component); empty for none.
    Engine::Asset<Engine::Template> healthBarPrefab;
    /// World point above which the health bar is placed.
    Engine::Ref<Engine::Transform> healthBarPivot;
    /// Effect played where the cannon is destroyed.
    VFX destroyVFX{"Explosion"};
    Audio::SoundID damageSound;
    Audio::SoundID destroySound;

    static void Describe(Engine::Fields<Cannon>& f) {
        f.Field("maxAngle", &Cannon::maxAngle)
            .Field("sensitivity", &Cannon::sensitivity)
            .Field("aimLine", &Cannon::aimLine)
            .Field("firePivot", &Cannon::firePivot)
            .Field("ballsPivot", &Cannon::ballsPivot)
            .Field("ballsInterval", &Cannon::ballsInterval)
            .Field("deadZone", &Cannon::deadZone)
            .Field("healthBarPrefab", &Cannon::healthBarPrefab)
            .Field("healthBarPivot", &Cannon::healthBarPivot)
            .Field("destroyVFX", &Cannon::destroyVFX)
            .Field("damageSound", &Cannon::damageSound)
            .Field("destroySound", &Cannon::destroySound);
    }

    /// The cannon of the loaded level, or nullptr.
    static Cannon* Current() { return current; }
    /// The same (Global::Cannon).
    static Cannon* Instance() { return current; }

    Phase CurrentPhase() const { return currentPhase; }
    bool IsStarted() const { return isStarted; }
    bool IsAiming() const { return isAiming; }
    bool IsDragging() const { return isDragging; }
    bool IsDoubleShotEnabled() const { return isDoubleShotEnabled; }
    /// Input is ignored while a double shot is pending.
    bool IsInputDisabled() const { return isDisabled; }
    bool IsDead() const override { return isDead; }
    float MaxHealth() const { return maxHealth; }
    float CurrentHealth() const { return currentHealth; }
    /// currentHealth / maxHealth (0 without health).
    float NormalizedHealth() const;
    float BallsScale() const { return ballsScale; }
    float DamageMultiplier() const { return damageMultiplier; }
    /// The queued balls, head first.
    std::vector<Balls::Ball*> Queue() const;
    /// Current yaw in degrees, in (-180, 180].
    float Yaw() const;
    /// The health bar on the HUD, or nullptr.
    IHealthBar* HealthBar() const;
    /// The aim line's shown state.
    bool IsAimLineShown() const;
    /// Horizontal drag in screen pixels that turns the cannon by `degrees` (after the dead zone), for
    /// bots and tests.
    float DragPixelsForTurn(float degrees) const;

    /// Begins aiming (the joystick's press).
    void OnInputPress();
    /// The same as OnInputPress; `delta` is not used (the turn follows the pointer every frame).
    void OnInputMove(float delta);
    /// Fires (the joystick's release).
    void OnInputUp();
    /// Fires the head of the queue, or a copy of `ball` for a double shot; the ball fired, or nullptr.
    Balls::Ball* Fire(bool isDoubleShot, Balls::Ball* ball);
    /// Drops the aim; with clearBalls also turns back and disables the cannon.
    void ResetState(bool clearBalls);
    /// One more ball of the highest level owned, carrying the perks taken so far.
    void AddBall();
    /// Ball size factor x value; the queue is re-laid.
    void IncreaseBallsScale(float value);
    /// Every later shot is followed by a copy; each shot carries `multiplier`.
    void EnableDoubleShot(float multiplier);
    /// The aim line's tip (its fourth point) reaches `distance` further along z.
    void ExtendAim(float distance);
    /// Health back to the maximum; the bar jumps to full.
    void RestoreHealth();
    /// Takes `value` of health (see the header comment).
    void DealDamage(float value) override;
    /// Lays the queue out behind the pivot.
    void UpdateQueue();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelLaunched();
    void OnLevelStarted();
    void OnLevelEnded();
    void OnLevelFailed(Levels::ELevelFailReason reason);
    void InitBalls();
    void CreateHealthBar();
    void Die();
    void ShowAimLine(bool shown);
    void OnBallReturned(Balls::Ball* ball);
    Balls::Ball* CreateBall(int32_t level);
    void Turn();

    static inline Cannon* current = nullptr;

    bool isStarted = false;
    glm::vec3 initialMousePosition{0.0f};
    float lastMouseXPosition = 0.0f;
    Phase currentPhase = Phase::Ready;
    Engine::TweenHandle returnTween;
    std::vector<Engine::Ref<Balls::Ball>> balls;
    bool isDoubleShotEnabled = false;
    bool isDisabled = false;
    bool isAiming = false;
    bool isDragging = false;
    float ballsScale = 1.0f;
    float damageMultiplier = 1.0f;
    Engine::Ref<Engine::Component> healthBar;
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;
    bool isDead = false;
    bool isDamageSoundReady = true;
    bool launched = false;
};

} // namespace Orvane::Gameplay
