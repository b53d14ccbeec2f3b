#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine::Physics;

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr uint32_t WallLayer = 1u << 0;
constexpr uint32_t BallLayer = 1u << 1;

// A world without gravity plus the events of every step taken, in order.
struct Scene {
    PhysicsWorld world{WorldSettings{.Gravity = glm::vec3(0.0f)}};
    std::vector<ContactEvent> events;

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.Step(Dt);
            events.insert(events.end(), world.Events().begin(), world.Events().end());
        }
    }

    BodyHandle Box(BodyType type, glm::vec3 pos, glm::vec3 size, uint64_t user,
                   PhysicsMaterial material = PhysicsMaterial::Bouncy(), bool trigger = false) {
        BodyDesc d;
        d.Type = type;
        d.Position = pos;
        d.Group = WallLayer;
        d.UserValue = user;
        BodyHandle b = world.CreateBody(d);
        ColliderDesc c = ColliderDesc::Box(size);
        c.Material = material;
        c.IsTrigger = trigger;
        c.UserValue = user;
        world.AddCollider(b, c);
        return b;
    }

    BodyHandle Ball(glm::vec3 pos, glm::vec3 velocity, uint64_t user, float radius = 0.25f,
                    PhysicsMaterial material = PhysicsMaterial::Bouncy()) {
        BodyDesc d;
        d.Position = pos;
        d.LinearVelocity = velocity;
        d.UseGravity = false;
        d.Continuous = true;
        d.AngularFactor = glm::vec3(0.0f);
        d.Group = BallLayer;
        d.Mask = ~BallLayer;
        d.UserValue = user;
        BodyHandle b = world.CreateBody(d);
        ColliderDesc c = ColliderDesc::Sphere(radius);
        c.Material = material;
        c.UserValue = user;
        world.AddCollider(b, c);
        return b;
    }

    // Six static slabs around the inner box |x| < half.x, |y| < half.y, |z| < half.z.
    void ClosedBox(glm::vec3 half, float thickness) {
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 pos(0.0f), size = 2.0f * half + glm::vec3(2.0f * thickness);
                pos[axis] = side * (half[axis] + 0.5f * thickness);
                size[axis] = thickness;
                Box(BodyType::Static, pos, size, 900 + axis);
            }
    }

    int Count(ContactEventType type, uint64_t user = 0) const {
        int n = 0;
        for (const ContactEvent& e : events)
            if (e.Type == type && (user == 0 || e.UserValueA == user || e.UserValueB == user)) ++n;
        return n;
    }

    // The event seen from the collider carrying `user` (A = that collider).
    static ContactEvent From(const ContactEvent& e, uint64_t user) {
        return e.UserValueA == user ? e : e.Flipped();
    }
};

glm::vec3 RandomDirection(std::mt19937& rng, bool planar) {
    std::normal_distribution<float> n;
    glm::vec3 d(n(rng), planar ? 0.0f : n(rng), n(rng));
    return glm::normalize(d);
}

} // namespace

// A ball launched at a wall touches it once: one enter with a point on the face it hit, one exit as it
// leaves. The fastest case flies a full unit per step and relies on continuous collision.
class SphereAtBox : public testing::TestWithParam<float> {};

TEST_P(SphereAtBox, ReportsOneEnterWithThePointOnTheFace) {
    const float speed = GetParam();
    Scene s;
    s.Box(BodyType::Static, {5.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, 7); // face at x = 4.5
    BodyHandle ball = s.Ball({0.0f, 0.3f, -0.2f}, {speed, 0.0f, 0.0f}, 3);
    s.Step(240);

    ASSERT_EQ(s.Count(ContactEventType::CollisionEnter), 1);
    EXPECT_EQ(s.Count(ContactEventType::CollisionExit), 1);
    EXPECT_EQ(s.Count(ContactEventType::TriggerEnter), 0);
    const ContactEvent& raw = s.events.front();
    ASSERT_EQ(raw.Type, ContactEventType::CollisionEnter);
    ContactEvent e = Scene::From(raw, 3); // A = ball, B = wall
    EXPECT_EQ(e.UserValueB, 7u);
    EXPECT_EQ(e.BodyA, ball);
    ASSERT_GE(e.PointCount, 1);
    EXPECT_NEAR(e.Points[0].PointOnB.x, 4.5f, 0.02f);
    EXPECT_NEAR(e.Points[0].PointOnB.y, 0.3f, 0.02f);
    EXPECT_NEAR(e.Points[0].PointOnB.z, -0.2f, 0.02f);
    EXPECT_NEAR(e.Points[0].Normal.x, -1.0f, 1e-3f); // from the wall towards the ball
    EXPECT_NEAR(e.RelativeVelocity.x, speed, 1e-3f * speed);
    // Restitution 1, no friction: it comes straight back at full speed.
    EXPECT_NEAR(s.world.GetLinearVelocity(ball).x, -speed, 1e-3f * speed);
    EXPECT_LT(s.world.GetPosition(ball).x, 4.5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SphereAtBox, testing::Values(5.0f, 20.0f, 60.0f),
                         [](const testing::TestParamInfo<float>& i) {
                             return std::to_string(static_cast<int>(i.param)) + "UnitsPerSecond";
                         });

// Trigger pairs report enter once and exit once, never a collision, whichever side moves.
struct TriggerCase {
    const char* name;
    BodyType zoneType;
    bool zoneIsTrigger; // else the mover is the trigger
    BodyType moverType;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerCrossing : public testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerCrossing, EntersOnceAndExitsOnce) {
    const TriggerCase& c = GetParam();
    Scene s;
    s.Box(c.zoneType, {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 1.0f}, 1, PhysicsMaterial{}, c.zoneIsTrigger);
    const glm::vec3 start(0.0f, 0.0f, 5.0f), velocity(0.0f, 0.0f, -3.0f);
    BodyHandle mover;
    if (c.moverType == BodyType::Kinematic) {
        mover = s.Box(BodyType::Kinematic, start, glm::vec3(1.0f), 2, PhysicsMaterial{}, !c.zoneIsTrigger);
    } else {
        mover = s.Ball(start, velocity, 2);
        s.world.SetCollisionFilter(mover, BallLayer, 0xFFFFFFFFu);
    }
    int enterStep = -1, exitStep = -1;
    for (int i = 1; i <= 240; ++i) {
        if (c.moverType == BodyType::Kinematic)
            s.world.MoveKinematic(mover, start + velocity * (Dt * i), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        s.Step();
        for (const ContactEvent& e : s.world.Events()) {
            if (e.Type == ContactEventType::TriggerEnter) enterStep = i;
            if (e.Type == ContactEventType::TriggerExit) exitStep = i;
        }
    }
    EXPECT_EQ(s.Count(ContactEventType::TriggerEnter), 1);
    EXPECT_EQ(s.Count(ContactEventType::TriggerExit), 1);
    EXPECT_EQ(s.Count(ContactEventType::CollisionEnter), 0);
    // The mover's near face meets the zone's far face, and its far face leaves the near one, at 3 units/s.
    const float half = c.moverType == BodyType::Kinematic ? 0.5f : 0.25f;
    EXPECT_NEAR(enterStep, (4.5f - half) / 3.0f * 60.0f, 2.0f);
    EXPECT_NEAR(exitStep, (5.5f + half) / 3.0f * 60.0f, 2.0f);
    const ContactEvent& enter = s.events.front();
    EXPECT_TRUE((enter.UserValueA == 1 && enter.UserValueB == 2) ||
                (enter.UserValueA == 2 && enter.UserValueB == 1));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerCrossing,
    testing::Values(TriggerCase{"KinematicBoxIntoStaticZone", BodyType::Static, true, BodyType::Kinematic},
                    TriggerCase{"BallIntoStaticZone", BodyType::Static, true, BodyType::Dynamic},
                    TriggerCase{"KinematicTriggerThroughStaticWall", BodyType::Static, false,
                                BodyType::Kinematic}),
    [](const testing::TestParamInfo<TriggerCase>& i) { return std::string(i.param.name); });

// A dynamic body may carry a trigger beside its solid collider (a sensor around a ball): the sensor
// travels with the body and reports before the solid touches.
TEST(PhysicsWorld, TriggerColliderTravelsWithItsDynamicBody) {
    Scene s;
    s.Box(BodyType::Static, {5.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, 7);
    BodyHandle ball = s.Ball({0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 3);
    ColliderDesc sensor = ColliderDesc::Sphere(1.0f);
    sensor.IsTrigger = true;
    sensor.UserValue = 4;
    s.world.AddCollider(ball, sensor);
    s.Step(60);
    ASSERT_EQ(s.Count(ContactEventType::TriggerEnter, 4), 1);
    ASSERT_EQ(s.Count(ContactEventType::CollisionEnter, 3), 1);
    EXPECT_EQ(s.events[0].Type, ContactEventType::TriggerEnter);
    EXPECT_EQ(Scene::From(s.events[0], 4).UserValueB, 7u);
    // The sensor left no mark on the bounce.
    EXPECT_NEAR(s.world.GetLinearVelocity(ball).x, -6.0f, 1e-3f);
}

// The block's cubes are kinematic bodies posed from a moving, turning parent every step; a cube that
// reaches a resting ball must push it and report the contact.
TEST(PhysicsWorld, KinematicChildOfAMovingParentPushesABall) {
    Scene s;
    const glm::vec3 localOffset(1.0f, 0.0f, 0.0f);
    auto childPose = [&](int step, glm::vec3& pos, glm::quat& rot) {
        glm::vec3 parentPos(-1.0f, 0.0f, 6.0f - 2.0f * Dt * step); // 2 units/s along -z
        glm::quat parentRot = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        pos = parentPos + parentRot * localOffset;
        rot = parentRot;
    };
    glm::vec3 pos;
    glm::quat rot;
    childPose(0, pos, rot);
    BodyHandle cube = s.Box(BodyType::Kinematic, pos, glm::vec3(0.9f), 5);
    s.world.SetPose(cube, pos, rot);
    BodyHandle ball = s.Ball({pos.x, 0.0f, 0.0f}, glm::vec3(0.0f), 3); // at rest long enough to fall asleep
    for (int i = 1; i <= 240; ++i) {
        childPose(i, pos, rot);
        s.world.MoveKinematic(cube, pos, rot);
        s.Step();
    }
    EXPECT_EQ(s.Count(ContactEventType::CollisionEnter, 5), 1);
    EXPECT_LT(s.world.GetLinearVelocity(ball).z, -1.0f);
    // The ball is ahead of the cube, not inside or behind it.
    EXPECT_LT(s.world.GetPosition(ball).z, s.world.GetPosition(cube).z - 0.45f);
    glm::quat got = s.world.GetRotation(cube);
    EXPECT_NEAR(std::abs(glm::dot(got, rot)), 1.0f, 1e-4f);
}

// A ball at 60 units/s (a full unit per step) bounces for 10,000 steps without leaving its enclosure.
struct TunnelCase {
    const char* name;
    bool cubeField; // planar field walled by unit cubes and split by a moving kinematic cube wall
};

void PrintTo(const TunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class NoTunnelling : public testing::TestWithParam<TunnelCase> {};

TEST_P(NoTunnelling, BallStaysInsideFor10000Steps) {
    const TunnelCase& c = GetParam();
    Scene s;
    std::mt19937 rng(12345);
    const float speed = 60.0f;
    const float r = 0.25f;
    BodyHandle ball;
    std::vector<BodyHandle> row;
    auto rowZ = [](int step) { return 10.0f + std::sin(step * Dt * 1.1f); };
    if (!c.cubeField) {
        s.ClosedBox({5.0f, 3.0f, 10.0f}, 0.1f);
        ball = s.Ball({0.5f, 0.2f, -0.3f}, RandomDirection(rng, false) * speed, 3, r);
    } else {
        for (int i = 0; i < 10; ++i) { // near and far walls, x in [-5, 5]
            s.Box(BodyType::Static, {-4.5f + i, 0.0f, -0.5f}, glm::vec3(1.0f), 800);
            s.Box(BodyType::Static, {-4.5f + i, 0.0f, 20.5f}, glm::vec3(1.0f), 800);
        }
        for (int i = 0; i < 22; ++i) { // side walls, z in [-1, 21]
            s.Box(BodyType::Static, {-5.5f, 0.0f, -0.5f + i}, glm::vec3(1.0f), 801);
            s.Box(BodyType::Static, {5.5f, 0.0f, -0.5f + i}, glm::vec3(1.0f), 801);
        }
        for (int i = 0; i < 10; ++i)
            row.push_back(s.Box(BodyType::Kinematic, {-4.5f + i, 0.0f, rowZ(0)}, glm::vec3(1.0f), 802));
        ball = s.Ball({0.3f, 0.0f, 4.0f}, RandomDirection(rng, true) * speed, 3, r);
        s.world.SetLinearFactor(ball, {1.0f, 0.0f, 1.0f});
    }
    for (int i = 1; i <= 10000; ++i) {
        if (c.cubeField) {
            for (int k = 0; k < 10; ++k)
                s.world.MoveKinematic(row[k], {-4.5f + k, 0.0f, rowZ(i)}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        s.Step();
        glm::vec3 p = s.world.GetPosition(ball);
        if (c.cubeField) {
            // Keep the speed as the game does (a moving wall changes it a little).
            glm::vec3 v = s.world.GetLinearVelocity(ball);
            s.world.SetLinearVelocity(ball, glm::normalize(v) * speed);
            ASSERT_TRUE(std::abs(p.x) < 5.0f && p.z > 0.0f && p.z < rowZ(i) - 0.5f + 0.5f * r)
                << "step " << i << " ball at " << p.x << ", " << p.z << ", wall at " << rowZ(i);
            ASSERT_EQ(p.y, 0.0f);
        } else {
            ASSERT_TRUE(std::abs(p.x) < 5.0f && std::abs(p.y) < 3.0f && std::abs(p.z) < 10.0f)
                << "step " << i << " ball at " << p.x << ", " << p.y << ", " << p.z;
        }
    }
    EXPECT_GT(s.Count(ContactEventType::CollisionEnter, 3), 500);
    if (!c.cubeField) {
        EXPECT_NEAR(glm::length(s.world.GetLinearVelocity(ball)), speed, 0.01f * speed);
    }
}

INSTANTIATE_TEST_SUITE_P(Enclosures, NoTunnelling,
                         testing::Values(TunnelCase{"ThinSlabs3D", false},
                                         TunnelCase{"CubeWallsAndMovingRow", true}),
                         [](const testing::TestParamInfo<TunnelCase>& i) {
                             return std::string(i.param.name);
                         });

// Restitution 1 without friction keeps a ball's speed over hundreds of bounces at any angle, from
// slow balls that sink into walls between steps (discrete contacts) to fast ones stopped by CCD.
TEST(PhysicsWorld, RestitutionOneKeepsSpeed) {
    std::mt19937 rng(7);
    for (float speed : {1.0f, 3.0f, 7.0f, 15.0f, 45.0f, 60.0f}) {
        Scene s;
        s.ClosedBox({2.0f, 1.5f, 3.0f}, 0.5f);
        BodyHandle ball = s.Ball({0.1f, -0.2f, 0.3f}, RandomDirection(rng, false) * speed, 3);
        for (int i = 0; i < 3000; ++i) {
            s.Step();
            ASSERT_NEAR(glm::length(s.world.GetLinearVelocity(ball)), speed, 1e-3f * speed)
                << "speed " << speed << " step " << i;
        }
        EXPECT_GT(s.Count(ContactEventType::CollisionEnter), 20);
    }
}

// How two surfaces combine: the stronger mode of the pair decides.
struct CombineCase {
    CombineMode ballMode, wallMode;
    float expectedBounce; // ball bounciness 1, wall bounciness 0.5
};

const char* CombineName(CombineMode mode) {
    switch (mode) {
    case CombineMode::Average:
        return "Average";
    case CombineMode::Minimum:
        return "Minimum";
    case CombineMode::Multiply:
        return "Multiply";
    case CombineMode::Maximum:
        return "Maximum";
    }
    return "?";
}

std::string CombineCaseName(const CombineCase& c) {
    return std::string("Ball") + CombineName(c.ballMode) + "Wall" + CombineName(c.wallMode);
}

void PrintTo(const CombineCase& c, std::ostream* os) {
    *os << CombineCaseName(c) << " bounces " << c.expectedBounce;
}

class MaterialCombine : public testing::TestWithParam<CombineCase> {};

TEST_P(MaterialCombine, DecidesTheBounce) {
    const CombineCase& c = GetParam();
    Scene s;
    PhysicsMaterial wall{0.0f, 0.5f, CombineMode::Average, c.wallMode};
    PhysicsMaterial ball{0.0f, 1.0f, CombineMode::Average, c.ballMode};
    s.Box(BodyType::Static, {3.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, 7, wall);
    BodyHandle b = s.Ball({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 3, 0.25f, ball);
    s.Step(60);
    EXPECT_NEAR(s.world.GetLinearVelocity(b).x, -10.0f * c.expectedBounce, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Modes, MaterialCombine,
                         testing::Values(CombineCase{CombineMode::Average, CombineMode::Average, 0.75f},
                                         CombineCase{CombineMode::Minimum, CombineMode::Average, 0.5f},
                                         CombineCase{CombineMode::Average, CombineMode::Multiply, 0.5f},
                                         CombineCase{CombineMode::Maximum, CombineMode::Minimum, 1.0f},
                                         CombineCase{CombineMode::Multiply, CombineMode::Maximum, 1.0f}),
                         [](const testing::TestParamInfo<CombineCase>& i) {
                             return CombineCaseName(i.param);
                         });

// A pair that stays in contact reports enter once; separating and touching again reports again.
TEST(PhysicsWorld, EnterOncePerTouch) {
    PhysicsWorld world; // with gravity
    BodyDesc floorDesc;
    floorDesc.Type = BodyType::Static;
    BodyHandle floor = world.CreateBody(floorDesc);
    world.AddCollider(floor, ColliderDesc::Box({10.0f, 1.0f, 10.0f}, {0.0f, -0.5f, 0.0f}));
    BodyDesc ballDesc;
    ballDesc.Position = {0.0f, 1.0f, 0.0f};
    ballDesc.AllowSleep = false;
    BodyHandle ball = world.CreateBody(ballDesc);
    ColliderDesc sphere = ColliderDesc::Sphere(0.25f);
    sphere.Material = {0.5f, 0.0f, CombineMode::Average, CombineMode::Minimum};
    world.AddCollider(ball, sphere);
    int enters = 0, exits = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step(Dt);
        for (const ContactEvent& e : world.Events()) {
            enters += e.Type == ContactEventType::CollisionEnter;
            exits += e.Type == ContactEventType::CollisionExit;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(world.TouchingPairCount(), 1);
    EXPECT_NEAR(world.GetPosition(ball).y, 0.25f, 0.02f);

    // Lifted clear of the floor, it drops and touches again.
    world.SetPosition(ball, {0.0f, 2.0f, 0.0f});
    for (int i = 0; i < 120; ++i) {
        world.Step(Dt);
        for (const ContactEvent& e : world.Events()) {
            enters += e.Type == ContactEventType::CollisionEnter;
            exits += e.Type == ContactEventType::CollisionExit;
        }
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(enters, 2);
}

TEST(PhysicsWorld, DisabledAndDestroyedBodiesStopReporting) {
    Scene s;
    BodyHandle left = s.Box(BodyType::Static, {-3.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, 10);
    BodyHandle right = s.Box(BodyType::Static, {3.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, 11);
    BodyHandle ball = s.Ball({0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, 3);
    s.Step(120);
    EXPECT_GT(s.Count(ContactEventType::CollisionEnter, 10), 3);
    EXPECT_GT(s.Count(ContactEventType::CollisionEnter, 11), 3);

    // Disabled: out of the simulation, frozen where it was, silent.
    s.events.clear();
    s.world.SetEnabled(ball, false);
    glm::vec3 frozen = s.world.GetPosition(ball);
    s.Step(120);
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.world.GetPosition(ball), frozen);
    EXPECT_EQ(s.world.TouchingPairCount(), 0);

    // Enabled again: it carries on and reports again.
    s.world.SetEnabled(ball, true);
    s.Step(120);
    EXPECT_GT(s.Count(ContactEventType::CollisionEnter, 11), 0);

    // The right wall destroyed mid-flight: never named again, and the ball flies out on that side.
    s.Step(10);
    s.world.DestroyBody(right);
    EXPECT_FALSE(s.world.IsValid(right));
    s.events.clear();
    s.Step(240);
    EXPECT_EQ(s.Count(ContactEventType::CollisionEnter, 11), 0);
    EXPECT_EQ(s.Count(ContactEventType::CollisionExit, 11), 0);
    EXPECT_GT(s.world.GetPosition(ball).x, 10.0f);
    EXPECT_EQ(s.world.BodyCount(), 2);

    // A new body takes the freed slot; the old handle stays stale and calls on it do nothing.
    BodyHandle fresh = s.Box(BodyType::Static, {0.0f, 10.0f, 0.0f}, glm::vec3(1.0f), 12);
    EXPECT_EQ(fresh.Index, right.Index);
    EXPECT_NE(fresh, right);
    Engine::Log::Capture log;
    s.world.SetPosition(right, glm::vec3(0.0f));
    s.world.DestroyBody(right);
    EXPECT_EQ(log.Count("null or stale"), 2);
    EXPECT_EQ(s.world.GetPosition(fresh), glm::vec3(0.0f, 10.0f, 0.0f));

    // Destroying the ball and the last wall while events are being read is fine.
    s.Step();
    s.world.DestroyBody(ball);
    s.world.DestroyBody(left);
    s.events.clear();
    s.Step(10);
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.world.BodyCount(), 1);
}

// Removing a collider forgets its pair silently; the rest of the body keeps colliding.
TEST(PhysicsWorld, CompoundBodyReportsWhichColliderWasHit) {
    Scene s;
    BodyDesc d;
    d.Type = BodyType::Kinematic;
    d.Position = {0.0f, 0.0f, 5.0f};
    BodyHandle block = s.world.CreateBody(d);
    ColliderDesc a = ColliderDesc::Box(glm::vec3(0.9f), {-1.0f, 0.0f, 0.0f});
    a.UserValue = 21;
    a.Material = PhysicsMaterial::Bouncy();
    ColliderDesc b = ColliderDesc::Box(glm::vec3(0.9f), {1.0f, 0.0f, 0.0f});
    b.UserValue = 22;
    b.Material = PhysicsMaterial::Bouncy();
    ColliderHandle ha = s.world.AddCollider(block, a);
    s.world.AddCollider(block, b);
    s.Ball({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 3);
    s.Step(60);
    EXPECT_EQ(s.Count(ContactEventType::CollisionEnter, 22), 1);
    EXPECT_EQ(s.Count(ContactEventType::CollisionEnter, 21), 0);

    auto hit = s.world.Raycast({-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 21u);
    EXPECT_EQ(hit->Collider, ha);
    EXPECT_EQ(hit->Body, block);
    EXPECT_NEAR(hit->Distance, 4.55f, 1e-3f);

    s.world.RemoveCollider(ha);
    EXPECT_FALSE(s.world.IsValid(ha));
    hit = s.world.Raycast({-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    EXPECT_FALSE(hit);
    hit = s.world.Raycast({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 22u);
}

TEST(PhysicsWorld, QueriesFindTheFirstSurface) {
    Scene s;
    s.Box(BodyType::Static, {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 1.0f}, 1); // face at z = 4.5
    s.Box(BodyType::Static, {0.0f, 0.0f, 8.0f}, {2.0f, 2.0f, 1.0f}, 2);
    s.Box(BodyType::Static, {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 1.0f}, 3, PhysicsMaterial{}, true); // trigger
    const glm::vec3 o(0.2f, 0.1f, 0.0f), fwd(0.0f, 0.0f, 2.0f); // not normalised on purpose

    auto hit = s.world.Raycast(o, fwd, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 1u);
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->Point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-4f);

    hit = s.world.Raycast(o, fwd, 100.0f, 0xFFFFFFFFu, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 3u);

    EXPECT_FALSE(s.world.Raycast(o, fwd, 4.0f));              // too short
    EXPECT_FALSE(s.world.Raycast(o, fwd, 100.0f, BallLayer)); // walls are not in that layer

    hit = s.world.SphereCast(o, 0.3f, fwd, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 1u);
    EXPECT_NEAR(hit->Distance, 4.2f, 0.01f); // centre stops one radius short of the face
    EXPECT_NEAR(hit->Point.z, 4.5f, 0.01f);
    EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);

    // Starting inside the first box: the ray sees the next one, the sphere reports the overlap.
    const glm::vec3 inside(0.0f, 0.0f, 5.0f);
    hit = s.world.Raycast(inside, fwd, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 2u);
    EXPECT_NEAR(hit->Distance, 2.5f, 1e-3f);
    hit = s.world.SphereCast(inside, 0.3f, fwd, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->UserValue, 1u);
    EXPECT_EQ(hit->Distance, 0.0f);
}

// Layers: balls fly through each other but not through walls.
TEST(PhysicsWorld, LayersKeepBallsApart) {
    for (bool separate : {true, false}) {
        Scene s;
        BodyHandle a = s.Ball({-2.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 1);
        BodyHandle b = s.Ball({2.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 2);
        if (!separate) {
            s.world.SetCollisionFilter(a, BallLayer, 0xFFFFFFFFu);
            s.world.SetCollisionFilter(b, BallLayer, 0xFFFFFFFFu);
        }
        s.Step(60);
        EXPECT_EQ(s.Count(ContactEventType::CollisionEnter), separate ? 0 : 1);
        EXPECT_EQ(s.world.GetPosition(a).x > 0.0f, separate);
    }
}

// A queued ball is kinematic; launching makes it dynamic with a velocity; ending the flight makes it
// kinematic again and it stops where it is.
TEST(PhysicsWorld, KinematicSwitchStartsAndStopsABall) {
    Scene s;
    BodyHandle ball = s.Ball({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), 3);
    s.world.SetKinematic(ball, true);
    s.Step(10);
    EXPECT_EQ(s.world.GetPosition(ball), glm::vec3(0.0f));

    s.world.SetKinematic(ball, false);
    s.world.SetLinearVelocity(ball, {0.0f, 0.0f, 6.0f});
    s.Step(30);
    EXPECT_NEAR(s.world.GetPosition(ball).z, 3.0f, 1e-3f);

    s.world.SetKinematic(ball, true);
    EXPECT_TRUE(s.world.IsKinematic(ball));
    glm::vec3 stopped = s.world.GetPosition(ball);
    s.Step(30);
    EXPECT_EQ(s.world.GetPosition(ball), stopped);
    EXPECT_EQ(s.world.GetLinearVelocity(ball), glm::vec3(0.0f));

    // Teleported to the queue while kinematic: no velocity comes from the jump.
    s.world.SetPose(ball, {0.0f, 0.0f, -1.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    s.Step();
    EXPECT_EQ(s.world.GetLinearVelocity(ball), glm::vec3(0.0f));
}

// Linear factor (1, 0, 1) keeps a ball on its plane whatever its velocity and gravity say.
TEST(PhysicsWorld, LinearFactorKeepsABallOnItsPlane) {
    PhysicsWorld world;
    BodyDesc d;
    d.Position = {0.0f, 0.5f, 0.0f};
    d.LinearFactor = {1.0f, 0.0f, 1.0f};
    d.LinearVelocity = {1.0f, 4.0f, 2.0f};
    BodyHandle ball = world.CreateBody(d);
    world.AddCollider(ball, ColliderDesc::Sphere(0.25f));
    world.SetLinearVelocity(ball, {3.0f, -2.0f, 1.0f});
    for (int i = 0; i < 60; ++i)
        world.Step(Dt);
    EXPECT_FLOAT_EQ(world.GetPosition(ball).y, 0.5f);
    EXPECT_NEAR(world.GetPosition(ball).x, 3.0f, 1e-3f);
}

// Impossible values are refused or replaced with one warning naming the call and the field, and the
// world keeps working.
TEST(PhysicsWorld, BadValuesAreReportedAndReplaced) {
    struct Case {
        const char* expectedLog;
        std::function<void(PhysicsWorld&, BodyHandle)> call;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"CreateBody: mass -2 is not a positive number",
         [](PhysicsWorld& w, BodyHandle) {
             BodyDesc d;
             d.Mass = -2.0f;
             w.AddCollider(w.CreateBody(d), ColliderDesc::Sphere(0.5f));
         }},
        {"AddCollider: sphere radius is nan",
         [&](PhysicsWorld& w, BodyHandle b) { w.AddCollider(b, ColliderDesc::Sphere(nan)); }},
        {"AddCollider: box size y is negative",
         [](PhysicsWorld& w, BodyHandle b) {
             w.AddCollider(b, ColliderDesc::Box({1.0f, -2.0f, 1.0f}));
         }},
        {"AddCollider: bounciness is 3",
         [](PhysicsWorld& w, BodyHandle b) {
             ColliderDesc c = ColliderDesc::Sphere(0.5f);
             c.Material.Bounciness = 3.0f;
             w.AddCollider(b, c);
         }},
        {"SetLinearVelocity: (nan",
         [&](PhysicsWorld& w, BodyHandle b) {
             w.SetLinearVelocity(b, {nan, 0.0f, 0.0f});
         }},
        {"SetPose: position (inf",
         [](PhysicsWorld& w, BodyHandle b) {
             w.SetPose(b, {INFINITY, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
         }},
        {"SetPose: rotation (0, 0, 0, 0) is not a usable quaternion",
         [](PhysicsWorld& w, BodyHandle b) {
             w.SetPose(b, glm::vec3(1.0f), glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
         }},
        {"Step: time step 0 is not a positive number", [](PhysicsWorld& w, BodyHandle) { w.Step(0.0f); }},
        {"Step: time step nan", [&](PhysicsWorld& w, BodyHandle) { w.Step(nan); }},
        {"Raycast: origin",
         [](PhysicsWorld& w, BodyHandle) { w.Raycast(glm::vec3(0.0f), glm::vec3(0.0f), 10.0f); }},
        {"SetLinearVelocity: body 1 is static",
         [](PhysicsWorld& w, BodyHandle) {
             BodyDesc d;
             d.Type = BodyType::Static;
             w.SetLinearVelocity(w.CreateBody(d), glm::vec3(1.0f));
         }},
        {"AddCollider: body handle (0, 0) is null",
         [](PhysicsWorld& w, BodyHandle) {
             EXPECT_TRUE(w.AddCollider(BodyHandle{}, ColliderDesc::Sphere(1.0f)).IsNull());
         }},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodyHandle body = world.CreateBody(BodyDesc{});
        world.AddCollider(body, ColliderDesc::Sphere(0.5f));
        Engine::Log::Capture log;
        c.call(world, body);
        EXPECT_EQ(log.Count(c.expectedLog), 1) << c.expectedLog;
        const float before = world.GetPosition(body).y;
        for (int i = 0; i < 10; ++i)
            world.Step(Dt);
        glm::vec3 p = world.GetPosition(body);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.expectedLog;
        EXPECT_LT(p.y, before - 0.1f) << c.expectedLog; // still falling under gravity
    }
}

// A body that comes to rest inside a trigger falls asleep there; it is still inside.
TEST(PhysicsWorld, SleepingBodyStaysInsideItsTrigger) {
    PhysicsWorld world;
    BodyDesc fixed;
    fixed.Type = BodyType::Static;
    BodyHandle floor = world.CreateBody(fixed);
    world.AddCollider(floor, ColliderDesc::Box({10.0f, 1.0f, 10.0f}, {0.0f, -0.5f, 0.0f}));
    BodyHandle zone = world.CreateBody(fixed);
    ColliderDesc zoneBox = ColliderDesc::Box({4.0f, 4.0f, 4.0f});
    zoneBox.IsTrigger = true;
    world.AddCollider(zone, zoneBox);
    BodyDesc boxDesc;
    boxDesc.Position = {0.0f, 0.6f, 0.0f};
    BodyHandle box = world.CreateBody(boxDesc);
    world.AddCollider(box, ColliderDesc::Box(glm::vec3(1.0f)));
    int enters = 0, exits = 0;
    for (int i = 0; i < 600; ++i) {
        world.Step(Dt);
        for (const ContactEvent& e : world.Events()) {
            enters += e.Type == ContactEventType::TriggerEnter;
            exits += e.Type == ContactEventType::TriggerExit;
        }
    }
    EXPECT_TRUE(world.IsSleeping(box));
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
}
