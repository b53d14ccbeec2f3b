/*
 * Carries out what happens when a perk is taken and makes the effect classes known by name. At
 * start-up a static initialiser registers a factory for each effect class under its type name.
 * Apply then reaches its target through shared access points looked up on each call: the ball
 * registry, the current cannon, or the current level controller and its level. A missing target
 * turns that part of the effect into a no-op. No Apply changes its own object, so one instance can
 * be applied repeatedly.
 */
#include "game/gameplay/perks/PerkParameters.h"

#include "game/core/Extensions.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"

#include <memory>
#include <string>

namespace Orvane::Perks {

namespace {

/// Every live ball, queued or flying (a copy: effects never change the registry, but stay safe).
template <class F> void ForEveryBall(F&& apply) {
    const std::vector<Balls::Ball*> balls = ObjectPool<Balls::Ball>::GetList();
    // A ball already being destroyed can still be in the list, so it is skipped rather than
    // changed.
    for (Balls::Ball* ball : balls)
        if (!ball->IsDestroying()) apply(*ball);
}

Gameplay::Cannon* TheCannon() {
    return Gameplay::Cannon::Current();
}

// Null both when there is no controller and when the controller has no level, so callers need a
// single check.
Levels::Level* TheLevel() {
    Flow::LevelController* controller = Flow::LevelController::Current();
    return controller ? controller->CurrentLevel() : nullptr;
}

// The text carries no percent sign: 0.25 gives "25".
std::string Percent(float value) {
    return std::to_string(Extensions::ToPercentages(value));
}

// Registers under the same kTypeName that TypeName() returns, so a written name finds its factory
// again. Each call of the factory makes a new object with the default field values.
template <class T> void Add() {
    PerkParameters::Register(std::string(T::kTypeName), [] { return std::make_shared<T>(); });
}

// Runs during static initialisation; the variable exists only to trigger the calls. A new effect
// class has to be added to this list, or this code registers no factory for it.
[[maybe_unused]] const bool registered = [] {
    Add<AddBallPerkParameters>();
    Add<BallsSpeedPerkParameters>();
    Add<BigBallPerkParameters>();
    Add<BouncyFloorPerkParameters>();
    Add<CoinsPerkParameters>();
    Add<DamagePerkParameters>();
    Add<DoubleShotPerkParameters>();
    Add<ExplosiveBallsPerkParameters>();
    Add<HealthPerkParameters>();
    Add<LongAimPerkParameters>();
    Add<PushLevelPerkParameters>();
    Add<SlowDownLevelPerkParameters>();
    return true;
}();

} // namespace

void AddBallPerkParameters::Apply() const {
    if (Gameplay::Cannon* cannon = TheCannon()) cannon->AddBall();
}

void BallsSpeedPerkParameters::Apply() const {
    ForEveryBall([this](Balls::Ball& ball) { ball.IncreaseSpeed(multiplier); });
}

std::vector<std::string> BallsSpeedPerkParameters::FormattedParameters() const {
    return {Percent(multiplier)};
}

// The size is held in two places, on the live balls and on the cannon, so both are scaled. Without
// a cannon the live balls still grow.
void BigBallPerkParameters::Apply() const {
    ForEveryBall([this](Balls::Ball& ball) { ball.IncreaseScale(scale); });
    if (Gameplay::Cannon* cannon = TheCannon()) cannon->IncreaseBallsScale(scale);
}

void BouncyFloorPerkParameters::Apply() const {
    ForEveryBall([](Balls::Ball& ball) { ball.SetBouncyFloorMode(); });
}

void CoinsPerkParameters::Apply() const {
    if (Flow::LevelController* controller = Flow::LevelController::Current())
        controller->IncreaseRewardMultiplier(multiplier);
}

std::vector<std::string> CoinsPerkParameters::FormattedParameters() const {
    return {Percent(multiplier)};
}

void DamagePerkParameters::Apply() const {
    ForEveryBall([this](Balls::Ball& ball) { ball.AddDamage(value); });
}

std::vector<std::string> DamagePerkParameters::FormattedParameters() const {
    return {Percent(value)};
}

void DoubleShotPerkParameters::Apply() const {
    if (Gameplay::Cannon* cannon = TheCannon()) cannon->EnableDoubleShot(damageMultiplier);
}

void ExplosiveBallsPerkParameters::Apply() const {
    ForEveryBall([this](Balls::Ball& ball) { ball.SetExplosive(range, damageCoefficient); });
}

void HealthPerkParameters::Apply() const {
    if (Gameplay::Cannon* cannon = TheCannon()) cannon->RestoreHealth();
}

void LongAimPerkParameters::Apply() const {
    if (Gameplay::Cannon* cannon = TheCannon()) cannon->ExtendAim(distance);
}

void PushLevelPerkParameters::Apply() const {
    if (Levels::Level* level = TheLevel()) level->Push(distance);
}

void SlowDownLevelPerkParameters::Apply() const {
    if (Levels::Level* level = TheLevel()) level->SlowDown(coefficient);
}

// Shown as a plain factor and not a percentage, so 0.8 reads "0.8".
std::vector<std::string> SlowDownLevelPerkParameters::FormattedParameters() const {
    return {Extensions::ToStringWithDot(coefficient)};
}

} // namespace Orvane::Perks
