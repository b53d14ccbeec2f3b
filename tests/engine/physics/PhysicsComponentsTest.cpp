/*
 * Runs physics components on real game objects and checks what scripts would see: callbacks,
 * velocities, positions and ray hits. Ball and Box build the actors, Listener counts the callbacks
 * on whichever object it is added to, and Step moves the simulation on. Component fields are plain
 * data, so each change to them here is followed by Refresh. The parameterised cases at the end
 * check that a body which stood still for a while still follows a later move.
 */
#include "support/EngineTest.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <string>

using namespace Engine;

namespace {

class Listener : public Component {
    ENGINE_COMPONENT(Listener)
public:
    int enters = 0, exits = 0, triggers = 0;
    std::vector<Collision> collisions;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        // Keeps a copy so the test can read the collision after Step has returned.
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnTriggerEnter(Collider&) override { ++triggers; }
};

class PhysicsComponents : public Testing::EngineTest {
protected:
    // Builds a dynamic ball that floats, stays at its height (linear factor 0 on y) and uses
    // continuous collision. Friction 0 combined by Minimum and bounciness 1 combined by Maximum
    // make it rebound without losing speed, even off a less bouncy box.
    GameObject* Ball(glm::vec3 at, glm::vec3 velocity) {
        GameObject* b = GameObject::Create("ball");
        b->GetTransform().SetPosition(at);
        auto* rb = b->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->continuous = true;
        rb->linearFactor = {1, 0, 1};
        rb->Refresh();
        auto* sc = b->AddComponent<SphereCollider>();
        sc->radius = 0.25f;
        sc->material = {0.0f, 1.0f, Physics::CombineMode::Minimum, Physics::CombineMode::Maximum};
        sc->Refresh();
        // Set last, once the body and its collider have their final settings.
        rb->SetVelocity(velocity);
        return b;
    }
    // Leaves the collider at its default size, a unit cube, and adds no Rigidbody. With a parent
    // given, the cube is carried along when the parent moves.
    GameObject* Box(const char* name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        return o;
    }
};

TEST_F(PhysicsComponents, SphereLaunchedAtABoxHearsOneEnterWithAContactPoint) {
    GameObject* box = Box("box", {0, 0, -5});
    auto* boxEars = box->AddComponent<Listener>();
    GameObject* ball = Ball({0, 0, 0}, {0, 0, -10});
    auto* ballEars = ball->AddComponent<Listener>();
    Step(60);
    EXPECT_EQ(ballEars->enters, 1);
    EXPECT_EQ(boxEars->enters, 1);
    ASSERT_FALSE(ballEars->collisions.empty());
    const Collision& c = ballEars->collisions[0];
    EXPECT_EQ(c.other, box);
    ASSERT_FALSE(c.contacts.empty());
    // The box is centred at z -5 with half size 0.5, so its near face is at -4.5.
    EXPECT_NEAR(c.contacts[0].point.z, -4.5f, 0.1f); // on the near face of the box
    // It bounced back at full speed.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().z, 10.0f, 0.05f);
}

TEST_F(PhysicsComponents, KinematicChildMovedByItsParentCollidesAndTriggersOnce) {
    GameObject* block = GameObject::Create("block");
    GameObject* cube = Box("cube", {0, 0, -6}, &block->GetTransform());
    auto* cubeEars = cube->AddComponent<Listener>();
    GameObject* zone = Box("zone", {0, 0, -2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->GetComponent<BoxCollider>()->Refresh();
    auto* zoneEars = zone->AddComponent<Listener>();
    // The ball rests beyond the zone and is pushed further away from it, so only the cube can set
    // off the zone's trigger.
    GameObject* ball = Ball({0, 0, 2}, {0, 0, 0});
    auto* ballEars = ball->AddComponent<Listener>();
    // The block advances by moving its parent only.
    for (int i = 0; i < 240; ++i) {
        // Over 240 steps this adds up to 16 units, taking the cube from z -6 to 10, through the
        // zone at -2 and into the ball at 2.
        block->GetTransform().Translate({0, 0, 4.0f / 60.0f});
        Step();
    }
    EXPECT_EQ(zoneEars->triggers, 1);
    EXPECT_EQ(cubeEars->triggers, 1);
    // At least one, because the advancing cube may catch up with the ball and touch it again.
    EXPECT_GE(ballEars->enters, 1);
    EXPECT_GT(ball->GetTransform().Position().z, 2.0f); // pushed along
}

TEST_F(PhysicsComponents, BodiesFollowActiveStateAndDieWithTheirObjects) {
    GameObject* box = Box("box", {0, 0, -3});
    auto* ears = box->AddComponent<Listener>();
    box->SetActive(false);
    GameObject* ball = Ball({0, 0, 0}, {0, 0, -10});
    Step(30);
    EXPECT_EQ(ears->enters, 0);
    // The box spans z -3.5 to -2.5, so being past -3.5 means the ball came out on the far side.
    EXPECT_LT(ball->GetTransform().Position().z, -3.5f); // flew through the inactive box
    // Removed, with a step to let that take effect, so only the second ball can reach the box once
    // it is active.
    Destroy(ball);
    Step();
    box->SetActive(true);
    Ball({0, 0, 0}, {0, 0, -10});
    Step(30);
    EXPECT_EQ(ears->enters, 1);
}

TEST_F(PhysicsComponents, FastBallStaysInsideACubeWallOver10000Steps) {
    // A closed box of unit cubes 9 wide and 15 deep, one layer high; the ball at the game's top speed.
    for (int x = -5; x <= 5; ++x) {
        Box("wall", {float(x), 0, -8});
        Box("wall", {float(x), 0, 8});
    }
    // Completes the ring. Inner faces lie at x ±4.5 and z ±7.5, so a ball of radius 0.25 should
    // keep its centre within about 4.25 and 7.25.
    for (int z = -7; z <= 7; ++z) {
        Box("wall", {-5, 0, float(z)});
        Box("wall", {5, 0, float(z)});
    }
    // At 60 units a second a step of 1/60 s covers a whole unit, the thickness of a wall, so
    // checking end positions alone could miss it.
    GameObject* ball = Ball({0, 0, 0}, glm::normalize(glm::vec3(0.37f, 0, -1)) * 60.0f);
    for (int i = 0; i < 10000; ++i) {
        Step();
        glm::vec3 p = ball->GetTransform().Position();
        // The limits sit 0.1 past the inner faces. ASSERT stops at the first bad step instead of
        // reporting thousands.
        ASSERT_LT(std::fabs(p.x), 4.6f) << "step " << i;
        ASSERT_LT(std::fabs(p.z), 7.6f) << "step " << i;
    }
}

} // namespace

namespace {

TEST_F(PhysicsComponents, FastBallsMeetAWallWhoseColliderIsOffsetFromItsObject) {
    // A wall drawn low with its collider raised by `center`, like the field's walls: every fast ball
    // that hits it reports the contact and bounces back, from straight on and from the sides.
    GameObject* wall = GameObject::Create("wall");
    wall->GetTransform().SetPosition({0, 0.3f, -6});
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {12.8f, 2, 0.5f};
    // The object is at y 0.3, so the collider is centred at y 1.0 and spans 0 to 2. Its near face
    // is at z -5.75.
    box->center = {0, 0.7f, 0};
    box->Refresh();
    auto* ears = wall->AddComponent<Listener>();
    int expected = 0;
    for (float x : {-3.0f, 0.0f, 2.5f})
        for (float dx : {-0.3f, 0.0f, 0.3f}) {
            GameObject* ball = Ball({x, 0.4f, 2.0f}, glm::normalize(glm::vec3(dx, 0, -1)) * 24.0f);
            // Ball has already built a sphere of radius 0.25, so the new radius needs its own
            // Refresh.
            ball->GetComponent<SphereCollider>()->radius = 0.18f;
            ball->GetComponent<SphereCollider>()->Refresh();
            Step(40);
            ++expected;
            // The wall's count runs on across all nine balls, so one missed or doubled contact
            // shows at the ball that caused it.
            EXPECT_EQ(ears->enters, expected) << "x " << x << " dx " << dx;
            // A slanted ball has less speed along z: 24 / sqrt(1.09) is about 23, still above the
            // limit.
            EXPECT_GT(ball->GetComponent<Rigidbody>()->Velocity().z, 20.0f) << "x " << x << " dx " << dx;
            // Removed at once so that the next ball cannot meet this one.
            DestroyImmediate(ball);
        }
}

// The sync leaves still bodies alone; each way of moving a body after a long stand must still reach the
// world. The scene: a cube under a block (a kinematic body of its own), a static wall, and a kinematic
// Rigidbody; the case moves one of them to x = 3 and says where a ray from above must now hit.
struct MoveAfterStanding {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<void(GameObject* block, GameObject* cube, GameObject* wall, GameObject* mover)> move;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the struct.
void PrintTo(const MoveAfterStanding& c, std::ostream* os) {
    *os << c.name;
}

class BodiesMoveAfterStanding : public PhysicsComponents,
                                public testing::WithParamInterface<MoveAfterStanding> {};

TEST_P(BodiesMoveAfterStanding, AndTheWorldSeesTheNewPlace) {
    GameObject* block = GameObject::Create("block");
    block->GetTransform().SetPosition({0, 0, 0});
    GameObject* cube = Box("cube", {0, 0, 0}, &block->GetTransform());
    GameObject* wall = Box("wall", {0, 0, 4});
    GameObject* mover = Box("mover", {0, 0, 8});
    mover->AddComponent<Rigidbody>()->SetKinematic(true);
    Step(10); // long enough for every body to be posed and then left alone
    GetParam().move(block, cube, wall, mover);
    Step();
    PhysicsSystem& physics = *PhysicsSystem::Current();
    int hits = 0;
    // Each body has a lane of its own: the cube at z 0, the wall at 4, the mover at 8. The rays
    // drop from y 5 to -5, at the new x 3 and the old x 0.
    for (float z : {0.0f, 4.0f, 8.0f}) {
        auto there = physics.Raycast({3, 5, z}, {0, -1, 0}, 10);
        auto before = physics.Raycast({0, 5, z}, {0, -1, 0}, 10);
        if (there) {
            ++hits;
            // Checked only in the lane that was hit, since the two bodies that did not move still
            // belong at x 0.
            EXPECT_FALSE(before) << "still at its old place at z " << z;
        }
    }
    EXPECT_EQ(hits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodiesMoveAfterStanding,
    testing::Values(MoveAfterStanding{"ParentMoves",
                                      [](GameObject* block, GameObject*, GameObject*, GameObject*) {
                                          block->GetTransform().SetPosition({3, 0, 0});
                                      }},
                    MoveAfterStanding{"CubeMovesInItsParent",
                                      [](GameObject*, GameObject* cube, GameObject*, GameObject*) {
                                          cube->GetTransform().SetLocalPosition({3, 0, 0});
                                      }},
                    MoveAfterStanding{"CentreMovesAndIsRefreshed",
                                      [](GameObject*, GameObject* cube, GameObject*, GameObject*) {
                                          // No transform changes in this case, so Refresh is the
                                          // only sign that the shape has moved.
                                          auto* box = cube->GetComponent<BoxCollider>();
                                          box->center = {3, 0, 0};
                                          box->Refresh();
                                      }},
                    MoveAfterStanding{"ParentMovesWhileTheCubeIsHidden",
                                      [](GameObject* block, GameObject* cube, GameObject*, GameObject*) {
                                          cube->SetActive(false);
                                          // This frame lets the cube's body go inactive before the
                                          // parent moves. Once shown again, the cube must appear
                                          // at x 3, not where it was hidden.
                                          App::Current()->Frame();
                                          block->GetTransform().SetPosition({3, 0, 0});
                                          App::Current()->Frame();
                                          cube->SetActive(true);
                                      }},
                    MoveAfterStanding{"StaticWallIsMoved",
                                      [](GameObject*, GameObject*, GameObject* wall, GameObject*) {
                                          wall->GetTransform().SetPosition({3, 0, 4});
                                      }},
                    MoveAfterStanding{"KinematicBodyIsMoved",
                                      [](GameObject*, GameObject*, GameObject*, GameObject* mover) {
                                          mover->GetTransform().SetPosition({3, 0, 8});
                                      }},
                    MoveAfterStanding{"KinematicBodyIsTeleportedThenSetBackBeforeTheStep",
                                      [](GameObject*, GameObject*, GameObject*, GameObject* mover) {
                                          // Its transform ends where the body was last moved to, but the body
                                          // is elsewhere after the teleport.
                                          mover->GetTransform().SetPosition({3, 0, 8});
                                          // This frame brings the body to x 3. Teleport then puts
                                          // it at 0, and the transform returns to the 3 it had at
                                          // the last sync, so comparing transforms alone would
                                          // find nothing to do.
                                          App::Current()->Frame();
                                          mover->GetComponent<Rigidbody>()->Teleport({0, 0, 8});
                                          mover->GetTransform().SetPosition({3, 0, 8});
                                      }}),
    [](const testing::TestParamInfo<MoveAfterStanding>& info) { return std::string(info.param.name); });

} // namespace
