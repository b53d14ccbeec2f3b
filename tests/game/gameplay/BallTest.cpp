// Balls in flight: damage by level, talents and perks, explosions, the no-hit timer, the bouncy floor,
// copies and clearing. Balls fly for real in the physics world of a closed test field.
#include "FlowFixture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "game/audio/AudioManager.h"
#include "game/audio/HapticPreset.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/effects/CameraController.h"
#include "game/gameplay/perks/PerkParameters.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Orvane;
using Orvane::Balls::Ball;
using Orvane::Gameplay::Cube;

namespace {

class Balls : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        WriteOwnAssets();
        Global::BallsManager().Initialize();
        Global::TalentsManager().Initialize();
        field = Engine::Instantiate(std::string_view("Templates/TestField"));
    }
    /// A level-`level` ball at `position`, queued (kinematic).
    Ball* MakeBall(int level, glm::vec3 position = {0.0f, 0.4f, 0.0f}) {
        Engine::GameObject* o = Engine::Instantiate(std::string_view("Templates/TestBall"));
        Ball* ball = o->GetComponent<Ball>();
        ball->SetLevel(level);
        ball->rigidbody->Teleport(position);
        ball->Returned.Subscribe(this, [this] { ++returns; });
        return ball;
    }
    /// A wall of the field's kind at `position` with `size`.
    void MakeWall(glm::vec3 position, glm::vec3 size) {
        Engine::GameObject* o = Engine::GameObject::Create("Wall");
        o->SetLayer(Gameplay::PhysicsLayers::Wall);
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->size = size;
        box->material = {0.0f, 1.0f, Engine::Physics::CombineMode::Minimum,
                         Engine::Physics::CombineMode::Maximum};
        box->Refresh();
    }
    /// Frames until the ball returns (or `limit`).
    int FramesUntilReturn(int limit) {
        const int before = returns;
        for (int i = 1; i <= limit; ++i) {
            Step(1);
            if (returns > before) return i;
        }
        return -1;
    }

    /// Assets a test case writes before anything reads them.
    virtual void WriteOwnAssets() {}

    Engine::GameObject* field = nullptr;
    int returns = 0;
};

TEST_F(Balls, DamagePerHitFollowsLevelTalentsAndPerksWithAtLeastOnePerHit) {
    struct Case {
        int level;
        bool damageTalent;
        float shotMultiplier;
        float expected;
    };
    // The talent, once bought, stays: its case comes last.
    const Case cases[] = {{1, false, 1.0f, 1.0f},
                          {4, false, 1.0f, 8.0f},
                          {1, false, 0.3f, 1.0f},
                          {3, false, 0.6f, 2.4f},
                          {4, true, 1.0f, 12.0f}};
    float x = -4.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", multiplier " << c.shotMultiplier);
        if (c.damageTalent) BuyTalents(1);
        Orvane::Levels::Level* level = MakeLevel({{x, 4.0f, 100}});
        Cube* cube = level->GetCubes()[0];
        Ball* ball = MakeBall(c.level, {x, 0.4f, 0.0f});
        ball->SetAdditionalDamageMultiplier(c.shotMultiplier);
        std::optional<float> removed;
        EventBus::CubeDamageReceived.Subscribe(this, [&](float v) {
            if (!removed) removed = v;
        });
        ball->Launch({0.0f, 0.0f, 1.0f});
        ASSERT_TRUE(StepUntil([&] { return removed.has_value(); }, 120));
        EXPECT_NEAR(*removed, c.expected, 1e-4f);
        EXPECT_NEAR(cube->CurrentHealth(), 100.0f - c.expected, 1e-4f);
        EventBus::CubeDamageReceived.UnsubscribeAll(this);
        Engine::DestroyImmediate(&ball->GetGameObject());
        x += 2.0f;
    }
}

// Creative mode's factors on a cube of 5 hit points and a level-3 ball (damage 4), through a real hit.
struct CreativeFactorsCase {
    const char* name;
    const char* parameters;
    float startHealth; // the cube's hit points before the hit
    const char* face;  // what its face shows then
    float damage;      // the ball's Damage
    float removed;     // what the hit takes
    const char* log;   // a line the parameters must have logged, or nullptr
};

void PrintTo(const CreativeFactorsCase& c, std::ostream* os) {
    *os << c.name;
}

class CreativeFactors : public Balls, public ::testing::WithParamInterface<CreativeFactorsCase> {
protected:
    void WriteOwnAssets() override {
        capture.emplace(); // the parameters load (and report) as the board is made
        WriteAsset("Parameters/CreativesParameters.json", GetParam().parameters);
    }
    std::optional<Engine::Log::Capture> capture;
};

TEST_P(CreativeFactors, ScaleTheCubesHitPointsAndTheBallsDamage) {
    const CreativeFactorsCase& c = GetParam();
    Orvane::Levels::Level* level = MakeLevel({{0.0f, 4.0f, 5}});
    Cube* cube = level->GetCubes()[0];
    EXPECT_FLOAT_EQ(cube->CurrentHealth(), c.startHealth);
    EXPECT_EQ(cube->HealthLabel(), c.face);
    Ball* ball = MakeBall(3);
    EXPECT_FLOAT_EQ(ball->Damage(), c.damage);
    std::optional<float> removed;
    EventBus::CubeDamageReceived.Subscribe(this, [&](float v) {
        if (!removed) removed = v;
    });
    ball->Launch({0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return removed.has_value(); }, 120));
    EXPECT_NEAR(*removed, c.removed, 1e-4f);
    if (c.log) {
        EXPECT_TRUE(capture->Contains(c.log)) << c.log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Creative, CreativeFactors,
    ::testing::Values(
        CreativeFactorsCase{"IgnoredWhileTheModeIsOff",
                            R"({"cubesHealthMultiplier": 3, "ballsDamageMultiplier": 2})", 5.0f, "5", 4.0f,
                            4.0f, nullptr},
        CreativeFactorsCase{
            "Doubled", R"({"creativeMode": true, "cubesHealthMultiplier": 2, "ballsDamageMultiplier": 2.5})",
            10.0f, "10", 10.0f, 10.0f, nullptr},
        CreativeFactorsCase{
            "HalvedKeepsTheFractionAndTheFaceRoundsUp",
            R"({"creativeMode": true, "cubesHealthMultiplier": 0.5, "ballsDamageMultiplier": 0.5})", 2.5f,
            "3", 2.0f, 2.0f, nullptr},
        CreativeFactorsCase{
            "TinyFactorsLeaveOneHitPointAndOnePerHit",
            R"({"creativeMode": true, "cubesHealthMultiplier": 0.01, "ballsDamageMultiplier": 0.1})", 1.0f,
            "1", 0.4f, 1.0f, nullptr},
        CreativeFactorsCase{
            "ZeroFallsBackToOne",
            R"({"creativeMode": true, "cubesHealthMultiplier": 0, "ballsDamageMultiplier": 0})", 5.0f, "5",
            4.0f, 4.0f, "CreativesParameters.json: /ballsDamageMultiplier: 0 is not a positive factor"},
        CreativeFactorsCase{
            "NegativeFallsBackToOne",
            R"({"creativeMode": true, "cubesHealthMultiplier": -2, "ballsDamageMultiplier": 3})", 5.0f, "5",
            12.0f, 5.0f, "CreativesParameters.json: /cubesHealthMultiplier: -2 is not a positive factor"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Balls, DamagePerksAddUpAndSpeedPerksKeepTheDirection) {
    Ball* queued = MakeBall(2, {-3.0f, 0.4f, 0.0f});
    Ball* flying = MakeBall(2, {3.0f, 0.4f, 0.0f});
    flying->Launch(glm::normalize(glm::vec3(1.0f, 0.0f, 2.0f)));
    Step(2);
    const glm::vec3 before = glm::normalize(flying->rigidbody->Velocity());
    Perks::DamagePerkParameters damage;
    damage.value = 0.25f;
    damage.Apply();
    damage.Apply();
    Perks::BallsSpeedPerkParameters speed;
    speed.multiplier = 0.5f;
    speed.Apply();
    for (Ball* b : {queued, flying}) {
        EXPECT_FLOAT_EQ(b->AdditionalDamage(), 1.5f);
        EXPECT_FLOAT_EQ(b->Damage(), 3.0f);
        EXPECT_FLOAT_EQ(b->Speed(), 18.0f);
    }
    const glm::vec3 v = flying->rigidbody->Velocity();
    EXPECT_NEAR(glm::length(v), 18.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), before), 1.0f, 1e-5f);
    EXPECT_EQ(queued->rigidbody->Velocity(), glm::vec3(0.0f));
}

TEST_F(Balls, AnExplosionSplashesCubesInRangeWithLinearFalloff) {
    // The ball meets the face of A (z 3.5) with its centre near z 3.25; B sits 2 units to the side of
    // that point, C is out of range.
    Orvane::Levels::Level* level = MakeLevel({{0.0f, 4.0f, 100}, {2.0f, 3.25f, 100}, {-4.5f, 3.25f, 100}});
    const auto cubes = level->GetCubes();
    Ball* ball = MakeBall(1);
    ball->AddDamage(9.0f); // damage 10
    ball->SetExplosive(4.0f, 0.5f);
    std::optional<glm::vec3> at;
    EventBus::CubeDamageReceived.Subscribe(this, [&](float) {
        if (!at) at = ball->GetTransform().Position();
    });
    ball->Launch({0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return at.has_value(); }, 120));
    EXPECT_FLOAT_EQ(cubes[0]->CurrentHealth(), 90.0f);
    const float d = glm::length(cubes[1]->GetTransform().Position() - *at);
    EXPECT_NEAR(d, 2.0f, 0.1f);
    EXPECT_NEAR(100.0f - cubes[1]->CurrentHealth(), (1.0f - d / 4.0f) * 5.0f, 1e-4f);
    EXPECT_NEAR(100.0f - cubes[1]->CurrentHealth(), 2.5f, 0.15f);
    EXPECT_FLOAT_EQ(cubes[2]->CurrentHealth(), 100.0f);
}

TEST_F(Balls, TheNoHitTimerRunsFreshFromTheLastCubeContactOrLaunch) {
    // Between the side walls, touching nothing else: 3.5 s after the launch (210 frames).
    Ball* ball = MakeBall(1, {0.0f, 0.4f, 10.0f});
    ball->Launch({1.0f, 0.0f, 0.0f});
    int frames = FramesUntilReturn(400);
    EXPECT_NEAR(frames, 210, 2);
    EXPECT_TRUE(ball->IsDestroyed());
    EXPECT_FALSE(ball->NoHitElapsed().has_value());
    // A pause holds the timer.
    ball->Launch({1.0f, 0.0f, 0.0f});
    Step(60);
    Engine::Time::SetTimeScale(0.0f);
    Step(300);
    EXPECT_EQ(returns, 1);
    Engine::Time::SetTimeScale(1.0f);
    frames = FramesUntilReturn(400);
    EXPECT_NEAR(frames, 150, 2);

    // Shuttling between a cube and the left wall: every contact starts the 3.5 s again, and many
    // restarts do not make the timer run faster.
    Orvane::Levels::Level* level = MakeLevel({{3.0f, 10.0f, 100000}});
    Cube* cube = level->GetCubes()[0];
    int frame = 0, lastContact = 0, contacts = 0;
    EventBus::CubeDamageReceived.Subscribe(this, [&](float) {
        lastContact = frame;
        ++contacts;
    });
    ball->rigidbody->Teleport({0.0f, 0.4f, 10.0f});
    ball->Launch({1.0f, 0.0f, 0.0f});
    for (; frame < 600; ++frame)
        Step(1);
    EXPECT_GE(contacts, 5);
    EXPECT_EQ(returns, 2);
    cube->Die(false);
    int returnedAt = -1;
    for (; frame < 1200 && returnedAt < 0; ++frame) {
        Step(1);
        if (returns == 3) returnedAt = frame;
    }
    EXPECT_NEAR(returnedAt - lastContact, 210, 3);
}

TEST_F(Balls, TheBouncyFloorBouncesOncePerFlight) {
    MakeWall({0.0f, 0.4f, -2.0f}, {12.0f, 2.0f, 0.4f});
    Ball* ball = MakeBall(1, {0.0f, 0.4f, -4.0f});
    ball->SetBouncyFloorMode();
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        ball->rigidbody->Teleport({0.0f, 0.4f, -4.0f});
        ball->Launch({0.0f, 0.0f, -1.0f});
        EXPECT_FALSE(ball->IsBouncedFromFloor());
        ASSERT_TRUE(StepUntil([&] { return ball->IsBouncedFromFloor(); }, 60));
        EXPECT_TRUE(ball->IsFlying());
        Step(5);
        EXPECT_NEAR(glm::length(ball->rigidbody->Velocity()), ball->Speed(), 1e-3f);
        EXPECT_GT(ball->rigidbody->Velocity().z, 0.0f);
        const int before = returns;
        ASSERT_TRUE(StepUntil([&] { return returns > before; }, 120));
        EXPECT_FALSE(ball->IsFlying());
    }
    // Without the perk the first floor contact ends the flight.
    Ball* plain = MakeBall(1, {1.0f, 0.4f, -4.0f});
    plain->Launch({0.0f, 0.0f, -1.0f});
    const int before = returns;
    ASSERT_TRUE(StepUntil([&] { return returns > before; }, 60));
    EXPECT_FALSE(plain->IsBouncedFromFloor());
}

TEST_F(Balls, ACopyTakesTheStatsButNotTheLevelAndClearingDestroysOnlyCopies) {
    Ball* source = MakeBall(3);
    source->AddDamage(0.5f);
    source->SetAdditionalDamageMultiplier(0.6f);
    source->IncreaseSpeed(0.25f);
    source->SetExplosive(2.0f, 0.75f);
    source->SetBouncyFloorMode();
    source->IncreaseScale(1.5f);
    Ball* copy = MakeBall(1, {2.0f, 0.4f, 0.0f});
    copy->Launch({0.0f, 0.0f, 1.0f});
    copy->CopyStats(*source);
    EXPECT_TRUE(copy->IsPhantom());
    EXPECT_EQ(copy->Level(), 1);
    EXPECT_FLOAT_EQ(copy->Damage(), source->Damage());
    EXPECT_FLOAT_EQ(copy->Speed(), source->Speed());
    EXPECT_NEAR(glm::length(copy->rigidbody->Velocity()), source->Speed(), 1e-3f);
    EXPECT_TRUE(copy->IsExplosive());
    EXPECT_FLOAT_EQ(copy->ExplosionRange(), 2.0f);
    EXPECT_FLOAT_EQ(copy->ExplosionDamageCoefficient(), 0.75f);
    EXPECT_TRUE(copy->IsBouncyFloorMode());
    EXPECT_FLOAT_EQ(copy->Diameter(), 0.5f);
    EXPECT_FLOAT_EQ(source->Diameter(), 0.75f);
    EXPECT_FLOAT_EQ(source->collider->radius, 0.375f);

    Engine::Ref<Ball> copyRef(copy);
    source->Destroy();
    copy->Destroy();
    EXPECT_EQ(returns, 1); // the source only
    EXPECT_FALSE(source->GetGameObject().ActiveSelf());
    EXPECT_TRUE(source->IsDestroyed());
    Step(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(ObjectPool<Ball>::GetList().size(), 1u);
}

} // namespace

namespace {

// The feel of breaking cubes, driven by real balls: the glow pulses, the flash, the last cube's burst.
class Feel : public Balls {
protected:
    void SetUp() override {
        Balls::SetUp();
        // The last cube's sound: a heavy haptic without a clip.
        WriteAsset(
            "DataBanks/SoundBank.json",
            R"({"items": [{"id": 32, "name": "Last", "soundList": [], "useHaptic": true, "hapticPreset": "heavy"}]})");
        environment = Engine::GameObject::Create("Look")->AddComponent<Engine::RenderEnvironment>();
        environment->bloom.diffusion = 4.0f;
        Engine::GameObject* camera = Engine::GameObject::Create("Camera");
        camera->AddComponent<Engine::Camera>();
        controller = camera->AddComponent<CameraController>();
        Engine::GameObject::Create("Audio")->AddComponent<Audio::AudioManager>();
        Global::PlayerProgress().SetVibrationEnabled(true);
        Step(1);
        Audio::HapticFeedback::ResetCounters();
    }
    /// Fires a level-1 ball straight at the cube and runs until the cube has taken its hit.
    void Hit(Cube* cube) {
        const float before = cube->CurrentHealth();
        Ball* ball = MakeBall(1, {cube->GetTransform().Position().x, 0.4f, 0.0f});
        ball->Launch({0.0f, 0.0f, 1.0f});
        // A destroyed cube may be gone by the end of the frame it died in.
        const Engine::Ref<Cube> watched(cube);
        ASSERT_TRUE(StepUntil([&] { return Broken(watched) || watched->CurrentHealth() < before; }, 120));
        Engine::DestroyImmediate(&ball->GetGameObject());
    }
    /// Dead, or already taken off the field.
    static bool Broken(const Engine::Ref<Cube>& cube) { return !cube || cube->IsDead(); }
    float Emission(Cube* cube) const { return cube->body->GetColor("_EmissionColor").r; }

    Engine::RenderEnvironment* environment = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(Feel, ARealHitPulsesTheGlowAndTheLastCubeBurstsHarder) {
    WriteAsset("Parameters/FeelParameters.json", R"({"lastCubeSound": 32})");
    Orvane::Levels::Level* level = MakeLevel({{-2.0f, 4.0f, 50}, {2.0f, 4.0f, 1}});
    Step(1);
    Cube* strong = level->GetCubes()[0];
    Cube* weak = level->GetCubes()[1];
    const Engine::Ref<Cube> strongRef(strong), weakRef(weak);

    Hit(strong);
    EXPECT_FLOAT_EQ(controller->Diffusion(), CameraController::LightDiffusion);
    EXPECT_TRUE(controller->IsPulsing());
    EXPECT_GT(Emission(strong), 0.0f);
    Step(90); // the pulse and the flash are over
    EXPECT_FLOAT_EQ(controller->Diffusion(), 4.0f);

    Hit(weak); // destroyed, but not the last: the heavy pulse, no last-cube burst
    EXPECT_TRUE(Broken(weakRef));
    EXPECT_FLOAT_EQ(controller->Diffusion(), controller->HeavyDiffusion());
    EXPECT_EQ(Audio::HapticFeedback::FiredCount(), 0);
    Step(90);

    strong->SetDifficulty(1.0f);
    Hit(strong); // the last cube
    EXPECT_TRUE(Broken(strongRef));
    EXPECT_EQ(Audio::HapticFeedback::FiredCount(), 1);
    EXPECT_EQ(Audio::HapticFeedback::LastFired(), Audio::EHapticPreset::HeavyImpact);
}

TEST_F(Feel, EveryEffectHasItsSwitch) {
    WriteAsset("Parameters/FeelParameters.json",
               R"({"hitFlash": false, "hitGlow": false, "destroyBurst": false,
        "destroyGlow": false, "lastCubeBurst": false, "lastCubeSound": 32})");
    Orvane::Levels::Level* level = MakeLevel({{0.0f, 4.0f, 2}});
    Step(1);
    Cube* cube = level->GetCubes()[0];
    const Engine::Ref<Cube> cubeRef(cube);
    Hit(cube);
    EXPECT_FALSE(cube->IsDead());
    EXPECT_FLOAT_EQ(Emission(cube), 0.0f);
    EXPECT_FALSE(controller->IsPulsing());
    Hit(cube); // the last cube, destroyed
    EXPECT_TRUE(Broken(cubeRef));
    EXPECT_FALSE(controller->IsPulsing());
    EXPECT_FLOAT_EQ(controller->Diffusion(), 4.0f);
    EXPECT_EQ(Audio::HapticFeedback::FiredCount(), 0);
}

} // namespace
