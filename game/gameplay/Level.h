#pragma once
// The root of every level template: the block of cubes that advances towards the cannon.
//
// Created: subscribes to LevelStarted (advance), LevelCompleted and PlayerShipDestroyed (stop; the
// latter also raises Failed); the speed is GeneralParameters.levelSpeed x (1 - level-speed talents) x
// the slow-down perks taken. First activation: every cube's hit points are multiplied by
//     o + ((s x n + 1) + c x k)       (single precision, in this order)
// with o, s, c the difficulty numbers of GeneralParameters, n the completed levels and k the cycle.
//
// While advancing (scaled time, so a paused game stands still) the block moves along -z and reports
// the lowest world z of the nearest live cube's collider box with LevelPositionChanged; the danger zone
// decides what that means. Push moves it back along +z over 1 s, replacing a running push, and the
// block advances again when the push ends (even if it stood before). ApplyPerks marks the perk cubes:
// the designer's on a first playing, else a random choice that favours the middle of the cube list
// and keeps perk cubes at least 3 units apart (relaxing the distance by 10 % after 100 failed draws).
// AnimateFinish slides the block home and lights up the left-behind cube backgrounds from the centre
// outwards over 0.75 s, then calls back.
//
// The level flow keeps its list of live cubes through CubeRegistered / CubeUnregistered: every cube
// registers on its first frame and unregisters when it dies or is removed (the level may be completed
// inside that call). Main thread only.
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/core/Event.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Orvane::Gameplay {
class Cube;
}

namespace Orvane::Levels {

class Level : public Engine::Component {
    ENGINE_COMPONENT(Level)
public:
    static constexpr float PushDuration = 1.0f;
    static constexpr float BackgroundHighlightMetallic = 0.35f;
    static constexpr float BackgroundsHighlightDuration = 0.75f;
    static constexpr float MinDistanceBetweenPerks = 3.0f;
    /// Width the lit backgrounds' outlines grow to, reference pixels.
    static constexpr float BackgroundOutlineWidth = 5.0f;
    /// Pause after the last background has lit, before the finish callback.
    static constexpr float FinishDelay = 0.3f;

    /// Raised when the level is lost because the cannon was destroyed.
    Event<> Failed;
    /// A cube of this level has had its first frame / has died or been removed.
    Event<Gameplay::Cube*> CubeRegistered;
    Event<Gameplay::Cube*> CubeUnregistered;

    /// Advance speed, world units per second.
    float MovementSpeed() const;
    bool IsActive() const { return isActive; }
    bool IsPushing() const { return pushTween.IsActive(); }
    float MovementSpeedMultiplier() const { return movementSpeedMultiplier; }
    glm::vec3 InitialPosition() const { return initialPosition; }
    const std::vector<Engine::Ref<Engine::GameObject>>& RegisteredCubeBackgrounds() const {
        return registeredCubeBackgrounds;
    }
    /// Hit points of the strongest cube after the difficulty was applied (the top of the palette).
    float StrongestCubeHealth() const { return strongestCubeHealth; }

    /// Marks the perk cubes (designer's when `useStarterPerks` and some are marked, else random).
    void ApplyPerks(bool useStarterPerks);
    /// Moves the block back (+z) by `distance` over PushDuration, replacing a running push.
    void Push(float distance);
    /// Multiplies the advance speed by `coefficient`.
    void SlowDown(float coefficient);
    /// Stops the block for good (a running push stops where it is).
    void Disable();
    /// Slides home, lights up the backgrounds, then calls `onFinish`.
    void AnimateFinish(std::function<void()> onFinish);
    /// Adds a background left behind by a destroyed cube.
    void RegisterCubeBackground(Engine::GameObject* background);
    /// Scales the hit points of the cubes by the difficulty multiplier.
    virtual void CalculateDifficulty(const std::vector<Gameplay::Cube*>& cubes);

    /// Called by a cube on its first frame.
    void RegisterCube(Gameplay::Cube* cube);
    /// Called by a cube that dies or is removed.
    void UnregisterCube(Gameplay::Cube* cube);
    /// Every Cube among the level's children, in child order.
    std::vector<Gameplay::Cube*> GetCubes() const;

    /// o + ((s x n + 1) + c x k), k = n / levelCount (0 without levels), single precision.
    static float DifficultyMultiplier(float o, float s, float c, int n, int levelCount);
    /// The random perk-cube choice; `generator` is a fresh unseeded one in the game.
    static std::vector<Gameplay::Cube*> GetNormalRandomCubes(const std::vector<Gameplay::Cube*>& cubes,
                                                             int amount, Engine::RandomGenerator& generator);
    /// A normally distributed index (mean max/2, deviation max/6) clamped into [0, max - 1].
    static int GetGaussianRandomIndex(int max, Engine::RandomGenerator& generator);
    /// Every selected cube is at least `minDistance` from the candidate.
    static bool IsPointSparse(const Gameplay::Cube& candidate, const std::vector<Gameplay::Cube*>& selected,
                              float minDistance);
    /// The delay of the i-th of n backgrounds' light-ups, seconds (0 for a single background).
    static float LightUpDelay(int index, int count);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelStarted();
    void OnLevelCompleted();
    void Fail();
    void StopPush();
    /// Raises LevelPositionChanged with the nearest cube's lowest collider corner.
    void CheckLose();
    void AnimateCubeBackgrounds(std::function<void()> onFinish);

    bool isActive = false;
    float initialMovementSpeed = 0.0f;
    float movementSpeedMultiplier = 1.0f;
    float movementSpeedUpgradesMultiplier = 1.0f;
    Engine::TweenHandle pushTween;
    Engine::TweenHandle finishTween;
    glm::vec3 initialPosition{0.0f};
    std::vector<Engine::Ref<Engine::GameObject>> registeredCubeBackgrounds;
    bool difficultyApplied = false;
    float strongestCubeHealth = 0.0f;
};

/// Marks a level being laid out in the designers' level builder; it does nothing while the game runs.
class LevelEditor : public Engine::Component {
    ENGINE_COMPONENT(LevelEditor)
};

} // namespace Orvane::Levels
