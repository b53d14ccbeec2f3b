/*
 * Moves the block of cubes towards the cannon, scales the cubes' hit points, picks perk cubes and
 * plays the end-of-level animation. Events switch isActive, and Update moves the block and reports
 * the nearest cube only while that flag is set. Push and the finish slide write the same position
 * through tweens, so the block must stand while they run. Tween callbacks hold weak references and
 * check them, because the level or a background can be gone by the time they fire.
 */
#include "game/gameplay/Level.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundConfig.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/gameplay/PhysicsLayers.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ENGINE_REGISTER_COMPONENT(Orvane::Levels::Level);
ENGINE_REGISTER_COMPONENT(Orvane::Levels::LevelEditor);

namespace Orvane::Levels {

using Gameplay::Cube;

namespace {
// The metallic value of a background tile's renderer, and its outline effect.
float BackgroundMetallic(Engine::GameObject& background);
// Declared here and defined at the end of the file, since the finish animation uses these helpers
// before their definitions.
void SetBackgroundMetallic(Engine::GameObject& background, float value);
bool PrepareBackgroundOutline(Engine::GameObject& background);
void SetBackgroundOutline(Engine::GameObject& background, float width, bool white);
} // namespace

// Gives the speed even while the block stands. Update spells out the same product, so a change to
// the formula belongs in both places.
float Level::MovementSpeed() const {
    return initialMovementSpeed * movementSpeedUpgradesMultiplier * movementSpeedMultiplier;
}

// The speed and the talent reduction are read once, so talents gained later do not change a living
// level. A talent sum of 0.2 gives a factor of 0.8. The position stored here is where
// AnimateFinish brings the block back to, so it must be taken before anything moves the block.
void Level::Awake() {
    Gameplay::PhysicsLayers::Configure();
    EventBus::LevelStarted.Subscribe(this, &Level::OnLevelStarted);
    EventBus::LevelCompleted.Subscribe(this, &Level::OnLevelCompleted);
    EventBus::PlayerShipDestroyed.Subscribe(this, &Level::Fail);
    initialMovementSpeed = Global::GeneralParameters().LevelSpeed();
    movementSpeedUpgradesMultiplier =
        1.0f - Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::LevelSpeed);
    initialPosition = GetTransform().Position();
}

// The flag is needed because the difficulty multiplies the hit points in place: switching the
// object off and on again would otherwise multiply them a second time.
void Level::OnEnable() {
    if (difficultyApplied) return;
    difficultyApplied = true;
    CalculateDifficulty(GetCubes());
}

// Mirrors the subscriptions of Awake, so that no event calls a destroyed level, and stops the two
// tweens that move its transform.
void Level::OnDestroy() {
    EventBus::LevelStarted.Unsubscribe(this, &Level::OnLevelStarted);
    EventBus::LevelCompleted.Unsubscribe(this, &Level::OnLevelCompleted);
    EventBus::PlayerShipDestroyed.Unsubscribe(this, &Level::Fail);
    pushTween.Kill();
    finishTween.Kill();
}

// Dead cubes and those already being destroyed are dropped, so they get neither difficulty nor a
// perk. The order of the rest is kept.
std::vector<Cube*> Level::GetCubes() const {
    std::vector<Cube*> cubes;
    GetGameObject().GetComponentsInChildren(cubes, true);
    std::erase_if(cubes, [](Cube* c) { return c->IsDead() || c->IsDestroying(); });
    return cubes;
}

float Level::DifficultyMultiplier(float o, float s, float c, int n, int levelCount) {
    // Integer division counts full passes through the list: 12 completed of 10 levels gives 1, 9
    // of 10 gives 0. An empty list gives 0 instead of a division by zero.
    const int k = levelCount > 0 ? n / levelCount : 0;
    const float fn = static_cast<float>(n);
    const float fk = static_cast<float>(k);
    // The written order, one single-precision step at a time.
    const float perLevel = s * fn + 1.0f;
    const float perCycle = c * fk;
    return o + (perLevel + perCycle);
}

void Level::CalculateDifficulty(const std::vector<Cube*>& cubes) {
    const GeneralParameters& general = Global::GeneralParameters();
    const int completed = Global::PlayerProgress().CompletedLevels();
    const int count = static_cast<int>(Global::LevelsParameters().Levels().size());
    const float multiplier =
        DifficultyMultiplier(general.InitialDifficultyOffset(), general.DifficultyStepPerLevel(),
                             general.DifficultyStepPerCycle(), completed, count);
    // The maximum is taken in a pass of its own, before any cube is changed, because CurrentHealth
    // must still be the unscaled value here. Cubes of 10 and 40 hit points with a multiplier of
    // 1.5 give 60. Without cubes it stays 0.
    strongestCubeHealth = 0.0f;
    for (Cube* cube : cubes)
        strongestCubeHealth = std::max(strongestCubeHealth, cube->CurrentHealth() * multiplier);
    for (Cube* cube : cubes)
        cube->IncreaseDifficulty(multiplier);
}

// The move comes before the report, so listeners get this frame's position. A speed of 0.5 with
// factors 0.8 and 0.5 moves the block by 0.004 in a frame of 0.02 s.
void Level::Update() {
    if (!isActive) return;
    Engine::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    p.z -= initialMovementSpeed * movementSpeedUpgradesMultiplier * movementSpeedMultiplier *
           Engine::Time::DeltaTime();
    t.SetPosition(p);
    CheckLose();
}

void Level::CheckLose() {
    // Takes the cubes from the shared pool list, not from this level's children.
    const std::vector<Cube*>& live = ObjectPool<Cube>::GetList();
    Cube* nearest = nullptr;
    float nearestZ = 0.0f;
    for (Cube* cube : live) {
        const float z = cube->GetTransform().Position().z;
        // Nearest is judged by the cube's own position, not by its box. On a tie the first in the
        // list stays.
        if (!nearest || z < nearestZ) {
            nearest = cube;
            nearestZ = z;
        }
    }
    // Without a live cube, or when the nearest one has no box collider, no report is sent in this
    // frame; the next nearest is not tried.
    if (!nearest) return;
    const Engine::BoxCollider* box = nearest->GetGameObject().GetComponent<Engine::BoxCollider>();
    if (!box) return;
    // The corners are used because the box reaches further than the cube's position and may be
    // turned: an unrotated box of size 1 centred at z 3 reports 2.5.
    const auto corners = Extensions::GetVertices(nearest->GetTransform(), box->center, box->size);
    float lowest = corners[0].z;
    for (const glm::vec3& corner : corners)
        lowest = std::min(lowest, corner.z);
    EventBus::LevelPositionChanged.Raise(lowest);
}

void Level::OnLevelStarted() {
    isActive = true;
}

// The push must be stopped too, not just the flag cleared, because its completion callback would
// set the block moving again.
void Level::OnLevelCompleted() {
    isActive = false;
    StopPush();
}

// The block is already standing when Failed is raised, so a listener sees the settled state.
void Level::Fail() {
    isActive = false;
    StopPush();
    Failed.Raise();
}

void Level::Disable() {
    isActive = false;
    StopPush();
}

// Leaves isActive alone; each caller sets it before calling.
void Level::StopPush() {
    pushTween.Kill();
    pushTween = {};
}

void Level::Push(float distance) {
    // Update must not move the block while the tween writes the same position. The old push is
    // stopped before the target is worked out, so the new distance counts from where the block is
    // now: a block at z 4 pushed by 3 goes to 7, and what was left of the earlier push is lost.
    isActive = false;
    StopPush();
    Engine::Transform& t = GetTransform();
    pushTween = Engine::Tweens::Move(&t, t.Position() + glm::vec3(0.0f, 0.0f, 1.0f) * distance, PushDuration)
                    .SetEase(Engine::Ease::OutQuad)
                    .SetTarget(this);
    Engine::Ref<Level> self(this);
    // Runs only when the push reaches its end. The handle is cleared before the block is set
    // advancing again.
    pushTween.OnComplete([self] {
        if (Level* level = self.Get()) {
            level->pushTween = {};
            level->isActive = true;
        }
    });
    Global::GeneralParameters().PushLevelSound().Play();
}

// Factors build up: two calls with 0.9 leave 0.81 of the speed. It applies from the next Update.
void Level::SlowDown(float coefficient) {
    movementSpeedMultiplier *= coefficient;
}

// Null is ignored. The reference is weak, so a background destroyed before the end is skipped by
// the finish animation.
void Level::RegisterCubeBackground(Engine::GameObject* background) {
    if (background) registeredCubeBackgrounds.emplace_back(background);
}

// Listeners run inside this call, before it returns to the cube.
void Level::RegisterCube(Cube* cube) {
    CubeRegistered.Raise(cube);
}

void Level::UnregisterCube(Cube* cube) {
    CubeUnregistered.Raise(cube);
}

// ---------------------------------------------------------------------------------------------
// Perk cubes

void Level::ApplyPerks(bool useStarterPerks) {
    const CreativesParameters& creative = Global::CreativesParameters();
    // In creative mode with level perks switched off, no cube is marked at all, not even the
    // designer's.
    if (creative.CreativeMode() && !creative.UseLevelPerks()) return;
    const std::vector<Cube*> cubes = GetCubes();
    std::vector<Cube*> chosen;
    if (useStarterPerks)
        for (Cube* cube : cubes)
            if (cube->InitialPerk()) chosen.push_back(cube);
    // Also reached when starter perks were asked for but no living cube has one.
    if (chosen.empty()) {
        const float extra = Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::AddPerk);
        // A fractional talent sum is rounded up: 3 perks and a sum of 1.2 give 3 + 2 = 5.
        const int amount = Global::GeneralParameters().PerksNumber() + static_cast<int>(std::ceil(extra));
        Engine::RandomGenerator generator;
        chosen = GetNormalRandomCubes(cubes, amount, generator);
    }
    for (Cube* cube : chosen)
        cube->SetPerk();
}

std::vector<Cube*> Level::GetNormalRandomCubes(const std::vector<Cube*>& cubes, int amount,
                                               Engine::RandomGenerator& generator) {
    if (cubes.empty() || amount <= 0) return {};
    // Asking for as many cubes as exist, or more, returns them all and skips the search, which
    // could not find that many different cubes.
    if (amount >= static_cast<int>(cubes.size())) return cubes;
    const int count = static_cast<int>(cubes.size());
    std::vector<Cube*> selected;
    // The first pick is uniform over the list; only the later ones favour its middle.
    selected.push_back(cubes[static_cast<size_t>(generator.Next(count))]);
    float minDistance = MinDistanceBetweenPerks;
    int failures = 0;
    while (static_cast<int>(selected.size()) < amount) {
        Cube* candidate = cubes[static_cast<size_t>(GetGaussianRandomIndex(count, generator))];
        // A cube already chosen lies at distance 0 from itself and is rejected while minDistance
        // is above 0, so no separate check for duplicates is made.
        if (IsPointSparse(*candidate, selected, minDistance)) {
            selected.push_back(candidate);
            // Only failures in a row count; one accepted cube starts the count afresh.
            failures = 0;
        } else if (++failures >= 100) {
            // Lets the search end when the cubes stand too close together: 3 becomes 2.7, then
            // 2.43. The shorter distance stays in force for the remaining picks.
            minDistance *= 0.9f;
            failures = 0;
        }
    }
    return selected;
}

int Level::GetGaussianRandomIndex(int max, Engine::RandomGenerator& generator) {
    // The Box-Muller transform turns two uniform draws into one normal value z. The order of the
    // draws matters for repeating a choice with the same seed.
    const double u1 = generator.NextDouble();
    const double u2 = generator.NextDouble();
    const double z = std::sqrt(-2.0 * std::log(1.0 - u1)) * std::cos(2.0 * std::numbers::pi * (1.0 - u2));
    // Maps z from -3..3 onto 0..max. With max 20, z = 0 gives 10 and z = 1 gives 13.33, which
    // becomes index 13.
    const double value = (z + 3.0) / 6.0 * static_cast<double>(max);
    // Truncate towards zero; a value far outside the range is clamped before the conversion.
    const double clamped = std::clamp(value, -1.0, static_cast<double>(max));
    const int index = static_cast<int>(clamped);
    // With max 20, z = 3 gives 20, one past the end, and is brought back to 19. For max 0 the
    // result is 0, which is no valid index into an empty list.
    return std::clamp(index, 0, std::max(max - 1, 0));
}

// One cube that is too near is enough to refuse the candidate. A distance of exactly minDistance
// is accepted, and so is any candidate when nothing is selected yet.
bool Level::IsPointSparse(const Cube& candidate, const std::vector<Cube*>& selected, float minDistance) {
    const glm::vec3 p = candidate.GetTransform().Position();
    for (const Cube* other : selected) {
        const glm::vec3 d = p - other->GetTransform().Position();
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < minDistance) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// End of level

float Level::LightUpDelay(int index, int count) {
    // One background lights at once; n backgrounds spread over the stagger time.
    if (count <= 1 || index <= 0) return 0.0f;
    // With 4 backgrounds the step is 0.25 s and the delays are 0, 0.25, 0.5 and 0.75 s. Dividing
    // by count - 1 puts the last one exactly at the end of the stagger time; the early return
    // above keeps that divisor from being zero.
    const float step = BackgroundsHighlightDuration / static_cast<float>(count - 1);
    float delay = 0.0f;
    // Adds the step up rather than multiplying, which can differ in the last bits.
    for (int i = 0; i < index; ++i)
        delay += step;
    return delay;
}

void Level::AnimateFinish(std::function<void()> onFinish) {
    // A second call replaces a slide still under way, and the callback of the first is then not
    // passed on. The block should already be standing, or Update would work against the slide.
    finishTween.Kill();
    Engine::Ref<Level> self(this);
    finishTween = Engine::Tweens::Move(&GetTransform(), initialPosition, 1.0f)
                      .SetEase(Engine::Ease::OutQuad)
                      .SetTarget(this)
                      .OnComplete([self, onFinish = std::move(onFinish)]() mutable {
                          // The callback is moved out of the lambda, which is why the lambda is
                          // mutable. If the level is gone, the chain ends here and onFinish is not
                          // called.
                          if (Level* level = self.Get()) level->AnimateCubeBackgrounds(std::move(onFinish));
                      });
}

void Level::AnimateCubeBackgrounds(std::function<void()> onFinish) {
    std::vector<Engine::GameObject*> backgrounds;
    // Copies out only the backgrounds that still exist, so the count and the delays below match
    // what is lit.
    for (const auto& ref : registeredCubeBackgrounds)
        if (Engine::GameObject* b = ref.Get()) backgrounds.push_back(b);
    std::vector<glm::vec3> points;
    for (Engine::GameObject* b : backgrounds)
        points.push_back(b->GetTransform().Position());
    const glm::vec3 centre = Extensions::CalculateCentroid(points);
    // The squared distance gives the same order as the distance and saves the root.
    auto distance = [&](Engine::GameObject* b) {
        const glm::vec3 d = b->GetTransform().Position() - centre;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    // A stable sort keeps backgrounds at equal distance in the order they were registered.
    std::stable_sort(backgrounds.begin(), backgrounds.end(),
                     [&](Engine::GameObject* a, Engine::GameObject* b) { return distance(a) < distance(b); });

    Engine::Ref<Level> self(this);
    // Waits FinishDelay before calling back, and checks the level both before and after the wait.
    // An empty onFinish is allowed.
    auto finish = [self, onFinish = std::move(onFinish)] {
        if (!self.Get()) return;
        Engine::Tweens::Wait(FinishDelay).SetTarget(self.Get()).OnComplete([self, onFinish] {
            if (self.Get() && onFinish) onFinish();
        });
    };
    // With nothing to light, the callback must still come, after the pause alone; the sound is
    // skipped.
    if (backgrounds.empty()) {
        finish();
        return;
    }
    const int n = static_cast<int>(backgrounds.size());
    std::vector<Engine::GameObject*> outlined;
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* b = backgrounds[static_cast<size_t>(i)];
        Engine::Ref<Engine::GameObject> target(b);
        // Starts from each background's present value, so there is no jump. OutBack overshoots, so
        // the value passes 0.35 for a moment before it settles.
        auto light = Engine::Tweens::Value(BackgroundMetallic(*b), BackgroundHighlightMetallic,
                                           BackgroundsHighlightDuration,
                                           [target](float v) {
                                               if (Engine::GameObject* o = target.Get())
                                                   SetBackgroundMetallic(*o, v);
                                           })
                         .SetEase(Engine::Ease::OutBack)
                         .SetDelay(LightUpDelay(i, n))
                         .SetTarget(b);
        // All fades last equally long and the last has the longest delay, so it ends last. With
        // several backgrounds that is 0.75 + 0.75 = 1.5 s after the start, with one 0.75 s.
        if (i == n - 1) light.OnComplete(finish);
        if (PrepareBackgroundOutline(*b)) outlined.push_back(b);
    }
    if (!outlined.empty()) {
        std::vector<Engine::Ref<Engine::GameObject>> refs(outlined.begin(), outlined.end());
        // The outlines are switched on clear and at zero width first; the white colour and the
        // growth follow only when this zero-length wait completes. Unlike the metallic fades, all
        // outlines grow together, without stagger.
        Engine::Tweens::Wait(0.0f).SetTarget(this).OnComplete([refs] {
            for (const auto& r : refs)
                if (Engine::GameObject* o = r.Get()) SetBackgroundOutline(*o, 0.0f, true);
            Engine::Tweens::Value(0.0f, BackgroundOutlineWidth, BackgroundsHighlightDuration,
                                  [refs](float w) {
                                      for (const auto& r : refs)
                                          if (Engine::GameObject* o = r.Get())
                                              SetBackgroundOutline(*o, w, true);
                                  });
        });
    }
    Global::GeneralParameters().LevelAnimationSound().Play();
}

namespace {
// A background without a mesh renderer counts as 0, and the setter below ignores it, so its fade
// still runs and can still trigger the finish.
float BackgroundMetallic(Engine::GameObject& background) {
    const Engine::MeshRenderer* r = background.GetComponent<Engine::MeshRenderer>();
    return r ? r->GetFloat("_Metallic") : 0.0f;
}
void SetBackgroundMetallic(Engine::GameObject& background, float value) {
    if (Engine::MeshRenderer* r = background.GetComponent<Engine::MeshRenderer>())
        r->SetFloat("_Metallic", value);
}
// Returns false for a background without an outline, which keeps it off the list to be grown.
bool PrepareBackgroundOutline(Engine::GameObject& background) {
    Engine::Outline* outline = background.GetComponent<Engine::Outline>();
    if (!outline) return false;
    outline->width = 0.0f;
    outline->color = Engine::Color::Clear();
    outline->SetEnabled(true);
    return true;
}
// Looks the component up on each call, so an outline removed during the animation is simply
// skipped.
void SetBackgroundOutline(Engine::GameObject& background, float width, bool white) {
    if (Engine::Outline* outline = background.GetComponent<Engine::Outline>()) {
        outline->color = white ? Engine::Color::White() : Engine::Color::Clear();
        outline->width = width;
    }
}
} // namespace

} // namespace Orvane::Levels
