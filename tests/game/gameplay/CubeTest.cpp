// Cubes taking damage and dying, and the danger zone: the cube that reaches it, and the warning.
#include "BattleFixture.h"

#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/DangerZone.h"
#include "game/gameplay/IPlayerShip.h"
#include "game/gameplay/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;
using namespace Orvane::Gameplay;
using Orvane::Levels::Level;

namespace {

// Turns what a cube raises into strings in one shared list, so a test compares the whole sequence
// at once: a missing, extra or reordered event shows up as a different vector. The danger zone
// tests below build on the same journal.
class Cubes : public BattleTest {
protected:
    // What one cube's life reports, in order.
    std::vector<std::string> journal;
    // Call it after the level is made and before the first Step, because cubes register on their
    // first frame and a later call would miss "registered". The destroyed and damage events come
    // from the global bus, the other two from this one level.
    void Listen(Level* level) {
        EventBus::CubeDestroyed.Subscribe(this, [this](Cube*) { journal.push_back("destroyed"); });
        // Damage is written in tenths as a whole number, so that 1.5 becomes "damage 15" and 4
        // becomes "damage 40" without the decimals a float would print. Anything below a tenth is
        // cut off.
        EventBus::CubeDamageReceived.Subscribe(this, [this](float v) {
            journal.push_back("damage " + std::to_string(static_cast<int>(v * 10)));
        });
        level->CubeRegistered.Subscribe(this, [this](Cube*) { journal.push_back("registered"); });
        level->CubeUnregistered.Subscribe(this, [this](Cube*) { journal.push_back("unregistered"); });
    }
};

/// A cannon for the cube to hurt.
class Ship : public IPlayerShip {
public:
    // Registers itself as the player ship while it lives, so a test has to create it before the
    // cube reaches the zone and keep it in scope until the checks are done.
    Ship() { SetInstance(this); }
    ~Ship() override { ClearInstance(this); }
    bool IsDead() const override { return dead; }
    // Adds up without looking at `dead`. A total of 0 for a dead ship therefore proves that the
    // zone made no call, not that the ship ignored it.
    void DealDamage(float value) override { taken += value; }
    float taken = 0.0f;
    bool dead = false;
};

// The label rounds up, so a living cube does not read 0: 3.2 shows 4, and 3.2 - 1 = 2.2 shows 3.
// From the thousands on it is shortened, 15300 / 1000 = 15.3, with the K in a smaller size tag.
TEST_F(Cubes, TheFaceShowsTheHitPointsRoundedUp) {
    Level* level = MakeLevel(Row(1));
    Cube* cube = level->GetCubes()[0];
    cube->SetDifficulty(3.2f);
    EXPECT_EQ(cube->HealthLabel(), "4");
    cube->DealDamage(1.0f);
    EXPECT_EQ(cube->HealthLabel(), "3");
    cube->SetDifficulty(15300.0f);
    EXPECT_EQ(cube->HealthLabel(), "15.3<size=85%>K</size>");
    EXPECT_EQ(cube->healthText->GetText(), cube->HealthLabel());
}

TEST_F(Cubes, HitPointsOfZeroOrLessAreADataErrorNamingTheFileAndTheCube) {
    // Must exist before MakeLevel, since the errors are logged while the level is being built.
    Engine::Log::Capture capture;
    Level* level = MakeLevel({{0, 0, 0}, {1, 0, -4}, {2, 0, 3}});
    const auto cubes = level->GetCubes();
    EXPECT_TRUE(capture.Contains("Test1.json: cube \"C0\": health must be at least 1, found 0"));
    EXPECT_TRUE(capture.Contains("Test1.json: cube \"C1\": health must be at least 1, found -4"));
    // Exactly two messages: the valid cube with 3 hit points is not reported. The two bad ones go
    // on with 1 hit point instead of being dropped, so the level keeps all three cubes.
    EXPECT_EQ(capture.Count("health must be at least 1"), 2);
    EXPECT_EQ(cubes[0]->CurrentHealth(), 1.0f);
    EXPECT_EQ(cubes[1]->CurrentHealth(), 1.0f);
    EXPECT_EQ(cubes[2]->CurrentHealth(), 3.0f);
}

// The colour mixes blue and red by current hit points over the strongest cube's: 4 / 8 = 0.5 gives
// half of each. After a hit of 6 the strong cube has 2 left, and 2 / 8 = 0.25 red with 0.75 blue.
// The divisor stays 8 although no cube has 8 any more.
TEST_F(Cubes, TheBodyIsColouredByStrengthAndFlashesWhenHit) {
    Level* level = MakeLevel({{0, 0, 4}, {1, 0, 8}});
    const auto cubes = level->GetCubes();
    ASSERT_EQ(level->StrongestCubeHealth(), 8.0f);
    // Palette blue (weakest) to red (strongest): the 8 is red, the 4 halfway.
    EXPECT_EQ(cubes[1]->body->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(cubes[0]->body->GetColor("_Color"), glm::vec4(0.5f, 0, 0.5f, 1));
    cubes[1]->DealDamage(6.0f, glm::vec3(1, 0.5f, -0.5f));
    EXPECT_EQ(cubes[1]->body->GetColor("_Color"), glm::vec4(0.25f, 0, 0.75f, 1));
    // The flash is checked near its peak after 2 frames and again after 22, when the emission has
    // to be back at 0 and the body back at its own scale.
    Step(2);
    EXPECT_GT(cubes[1]->body->GetColor("_EmissionColor").r, 0.5f);
    Step(20);
    EXPECT_FLOAT_EQ(cubes[1]->body->GetColor("_EmissionColor").r, 0.0f);
    EXPECT_EQ(cubes[1]->body->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(Cubes, AKillingHitReportsOnlyTheHitPointsLeftAndADeadCubeIgnoresEverything) {
    Level* level = MakeLevel(Row(2));
    Listen(level);
    // Cubes register on their first frame; without this step the journal would still be empty.
    Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"registered", "registered"}));
    journal.clear();
    Cube* cube = level->GetCubes()[0];
    cube->SetDifficulty(4.0f);
    cube->DealDamage(10.0f, glm::vec3(0, 0.5f, -0.5f));
    EXPECT_TRUE(cube->IsDead());
    EXPECT_EQ(cube->HealthLabel(), "0");
    // The hit was 10 but only 4 hit points were left, so the report is 4 x 10 = 40, not 100. The
    // order matters too: listeners hear of the death and the removal from the level before they
    // hear of the damage.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed", "unregistered", "damage 40"}));
    // A splash in the same frame changes nothing and raises nothing.
    cube->DealDamage(5.0f);
    cube->Die(true);
    EXPECT_EQ(journal.size(), 3u);
    // Its background stays in the level; the cube leaves the registry at the end of the frame.
    Engine::GameObject* tile = cube->Background();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetTransform().Parent(), &level->GetTransform());
    // Destruction is deferred to the end of the frame, so the dead cube still counts in the pool
    // here, and code that walks the pool in the same frame has to expect it.
    EXPECT_EQ(ObjectPool<Cube>::GetList().size(), 2u);
    Step(1);
    EXPECT_EQ(ObjectPool<Cube>::GetList().size(), 1u);
    EXPECT_TRUE(tile->ActiveInHierarchy());
    EXPECT_EQ(level->RegisteredCubeBackgrounds().size(), 1u);
    // A hit that leaves hit points reports the whole hit.
    journal.clear();
    level->GetCubes()[0]->DealDamage(1.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"damage 15"}));
}

// Destroying the cube directly skips the death path: no destroyed or damage event, and no
// background left in the level. The level still hears that the cube is gone, so its own list stays
// right.
TEST_F(Cubes, AnEmptyPixelRemovalLeavesNoTraces) {
    Level* level = MakeLevel(Row(1));
    Listen(level);
    Cube* cube = level->GetCubes()[0];
    cube->Destroy();
    Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"unregistered"}));
    EXPECT_TRUE(level->RegisteredCubeBackgrounds().empty());
    EXPECT_TRUE(ObjectPool<Cube>::GetList().empty());
}

TEST_F(Cubes, ACubeDestroyedWithItsParentLeavesTheLevelButALevelGoingAwayCountsNothing) {
    // A cube that carries a second cube: when it dies, the one inside goes with its tree.
    WriteAsset("Templates/Carrier.json", R"({"name": "Carrier", "template": "Templates/TestCube",
        "children": [{"template": "Templates/TestCube", "name": "Rider", "position": [0, 1, 0]}]})");
    WriteAsset("Levels/Carried.json", R"({"name": "Level", "components": [{"type": "Level"}],
        "children": [{"template": "Templates/Carrier", "name": "C0"}, {"template": "Templates/TestCube",
        "name": "C1", "position": [3, 0.5, 0]}]})");
    Engine::GameObject* root = Engine::Instantiate(std::string_view("Levels/Carried"));
    ASSERT_NE(root, nullptr);
    Level* level = root->GetComponent<Level>();
    Listen(level);
    std::vector<Cube*> live;
    // A second pair of subscriptions next to the journal's, keeping the set of cubes a listener
    // would believe to be alive. It has to shrink for the rider as well, which was never hit
    // itself.
    level->CubeRegistered.Subscribe(this, [&](Cube* c) { live.push_back(c); });
    level->CubeUnregistered.Subscribe(this, [&](Cube* c) { std::erase(live, c); });
    Step(1);
    ASSERT_EQ(live.size(), 3u);
    Cube* carrier = root->Find("C0")->GetComponent<Cube>();
    // Far more than the carrier's hit points, so it dies at once. Carrier and rider both
    // unregister, which leaves 3 - 2 = 1 cube.
    carrier->DealDamage(100.0f);
    Step(1);
    EXPECT_EQ(live.size(), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "unregistered"), 2);
    EXPECT_EQ(ObjectPool<Cube>::GetList().size(), 1u);

    journal.clear();
    // The whole level goes, including the cube still alive in it. No event may come from that, or
    // leaving a level would look like cubes being cleared.
    Engine::Destroy(root);
    Step(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(ObjectPool<Cube>::GetList().empty());
}

class DangerZoneTest : public Cubes {
protected:
    /// A danger zone at the world origin: a trigger across the field and a warning line.
    DangerZone* MakeZone(float distance = 2.0f) {
        Engine::GameObject* o = Engine::GameObject::Create("DangerZone");
        // The layer and the trigger box are in place before the DangerZone component is added, and
        // the box is refreshed after its size and trigger flag were set.
        o->SetLayer(PhysicsLayers::DangerZone);
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {20.0f, 2.0f, 0.2f};
        box->Refresh();
        Engine::GameObject* line = Engine::GameObject::Create("Line", &o->GetTransform());
        // Starts hidden, so a line seen later was switched on by the zone.
        line->SetActive(false);
        DangerZone* zone = o->AddComponent<DangerZone>();
        zone->distanceToActivate = distance;
        zone->lineRenderer = line->AddComponent<Engine::LineRenderer>();
        return zone;
    }
};

// The distance is inclusive: 2.01 stays dark, 2.0 shows the line. One blink raises the alpha and
// brings it back to 0. Position changes during a blink leave it running, and after its end the
// next change within the distance starts another.
TEST_F(DangerZoneTest, TheLineShowsWithinTheWarningDistanceAndBlinksWithoutRestarting) {
    DangerZone* zone = MakeZone(2.0f);
    EventBus::LevelPositionChanged.Raise(2.01f);
    EXPECT_FALSE(zone->IsLineShown());
    EXPECT_FALSE(zone->IsAnimated());
    EventBus::LevelPositionChanged.Raise(2.0f);
    EXPECT_TRUE(zone->IsLineShown());
    EXPECT_TRUE(zone->IsAnimated());
    Step(20);
    const float rising = zone->LineAlpha();
    EXPECT_GT(rising, 0.3f);
    EventBus::LevelPositionChanged.Raise(1.0f); // no restart: the alpha goes on from where it was
    Step(1);
    EXPECT_GT(zone->LineAlpha(), rising);
    Step(40);
    EXPECT_LT(zone->LineAlpha(), rising); // on its way back down
    Step(20);
    EXPECT_FALSE(zone->IsAnimated());
    EXPECT_FLOAT_EQ(zone->LineAlpha(), 0.0f);
    EventBus::LevelPositionChanged.Raise(1.5f); // still within: a new blink
    EXPECT_TRUE(zone->IsAnimated());
    EventBus::LevelPositionChanged.Raise(5.0f);
    EXPECT_FALSE(zone->IsLineShown());
    // Disabled, it no longer listens.
    zone->SetEnabled(false);
    // Distance 0 is well within the warning range, and the line was hidden just before, so it
    // would show if the zone were still subscribed.
    EventBus::LevelPositionChanged.Raise(0.0f);
    EXPECT_FALSE(zone->IsLineShown());
}

TEST_F(DangerZoneTest, TheAlphaChangesOnlyTheAlphaOfTheLinesColour) {
    DangerZone* zone = MakeZone();
    Engine::LineRenderer* line = zone->lineRenderer.Get();
    // Switching off and on runs the enabling code again, now that the line renderer has been
    // assigned.
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    EXPECT_FLOAT_EQ(line->GetColor("_Color").a, 0.0f); // enabling sets it to 0
    zone->SetAlpha(0.5f);
    const glm::vec4 fromMaterial = line->GetColor("_Color");
    EXPECT_EQ(glm::vec3(fromMaterial), glm::vec3(line->GetMaterial().GetColor("_Color")));
    EXPECT_FLOAT_EQ(fromMaterial.a, 0.5f);
    line->SetColor("_Color", glm::vec4(1.0f, 0.2f, 0.1f, 1.0f));
    // Alpha is clamped to 1. The red, green and blue now come from the renderer's own colour,
    // where before they came from the material.
    zone->SetAlpha(3.0f);
    EXPECT_EQ(line->GetColor("_Color"), glm::vec4(1.0f, 0.2f, 0.1f, 1.0f));
    zone->SetAlpha(0.25f);
    EXPECT_EQ(line->GetColor("_Color"), glm::vec4(1.0f, 0.2f, 0.1f, 0.25f));
}

// The cube costs the cannon its hit points, here 7, and then leaves the level with no destroyed or
// damage event, though its background stays. The level starts at z 1, so the cube's centre is at 1
// + 2 = 3. The second cube starts at 1 + 6 = 7, moves 3 units in 90 frames and is still far from
// the line.
TEST_F(DangerZoneTest, ACubeThatReachesTheZoneHurtsTheCannonAndDiesWithoutEvents) {
    Ship ship;
    MakeZone();
    Level* level = MakeLevel({{0, 2, 7}, {3, 6, 5}}, {0, 0, 1});
    Listen(level);
    EventBus::LevelStarted.Raise();
    Step(90); // 2 units per second: the first cube's near face (z 2.5) crosses z = 0 within 1.5 s
    EXPECT_FLOAT_EQ(ship.taken, 7.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"registered", "registered", "unregistered"}));
    EXPECT_EQ(level->RegisteredCubeBackgrounds().size(), 1u);
    EXPECT_EQ(level->GetCubes().size(), 1u);
}

// With the ship dead the cube crosses the line unharmed and stays in the level, so the run of the
// first case is repeated with only that flag changed.
TEST_F(DangerZoneTest, NoLiveCannonNoHarm) {
    Ship ship;
    ship.dead = true;
    MakeZone();
    Level* level = MakeLevel({{0, 2, 7}}, {0, 0, 1});
    EventBus::LevelStarted.Raise();
    Step(90);
    EXPECT_FLOAT_EQ(ship.taken, 0.0f);
    EXPECT_EQ(level->GetCubes().size(), 1u);
}

// From height 10 down to the wall's height 1 the ray drops 9, and at 45 degrees it also goes 9
// forward: -5 + 9 = 4. The wall's own x and z play no part. No value comes back when the ray never
// meets the plane ahead of it.
TEST(TopWall, MeetsTheTopEdgeRayOnTheWallsPlane) {
    Engine::Render::Ray ray;
    ray.Origin = {0.0f, 10.0f, -5.0f};
    ray.Direction = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    auto z = TopCollider::PlacementZ(ray, {3.0f, 1.0f, 40.0f});
    ASSERT_TRUE(z.has_value());
    EXPECT_NEAR(*z, 4.0f, 1e-4f);
    ray.Direction = {0.0f, 0.0f, 1.0f}; // parallel to the plane
    EXPECT_FALSE(TopCollider::PlacementZ(ray, {0.0f, 1.0f, 0.0f}).has_value());
    ray.Direction = glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f)); // the plane lies behind
    EXPECT_FALSE(TopCollider::PlacementZ(ray, {0.0f, 1.0f, 0.0f}).has_value());
}

} // namespace
