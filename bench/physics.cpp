// One physics step of a battle-like scene, through our layer and through raw Bullet side by side.
//
// The scene: a walled field 10 units wide, 100 balls (radius 0.25, 40 units/s, continuous collision,
// no ball-ball contacts) flying on the plane y = 0 in front of a block of 1000 kinematic cubes
// (size 0.9, a 10 x 10 x 10 grid whose bottom layer stands on the balls' plane). The block is a
// parent moved as one every step, each cube posed from it; balls have their speed restored every
// step, as the game does. One benchmark iteration = pose the block + keep ball speeds + one step
// (+ reading the events, for the layer).
//
// Variants: "Bodies" poses 1000 kinematic bodies, "Compound" one kinematic body with 1000 boxes;
// "OpenMasks" leaves every layer mask open, so the layer's own pair rule (not the masks) rejects the
// block's cube-cube pairs, the worst case for the layer.
// The raw worlds use the configuration the layer gives Bullet (no speculative contacts, static
// bounds not refreshed, split impulse at any depth) so the ratio shows what the layer itself costs;
// RawStock is Bullet's default world with speculative contacts on, for reference.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace Engine::Physics;

constexpr float Dt = 1.0f / 60.0f;
constexpr int BallCount = 100;
constexpr float BallRadius = 0.25f;
constexpr float BallSpeed = 40.0f;
constexpr int Grid = 10; // cubes per side of the block
constexpr float CubeSize = 0.9f;
constexpr int WarmupSteps = 120;
constexpr int BallGroup = 2, WorldGroup = 1;

struct Wall {
    glm::vec3 center, size;
};
const Wall Walls[] = {
    {{-5.5f, 4.5f, 11.0f}, {1.0f, 12.0f, 24.0f}},
    {{5.5f, 4.5f, 11.0f}, {1.0f, 12.0f, 24.0f}},
    {{0.0f, 4.5f, -0.5f}, {12.0f, 12.0f, 1.0f}},
    {{0.0f, 4.5f, 22.5f}, {12.0f, 12.0f, 1.0f}},
};

// Cube offsets from the block's origin, and the block's origin at a step.
std::vector<glm::vec3> CubeOffsets() {
    std::vector<glm::vec3> out;
    for (int y = 0; y < Grid; ++y)
        for (int z = 0; z < Grid; ++z)
            for (int x = 0; x < Grid; ++x)
                out.emplace_back(-4.5f + x, float(y), float(z));
    return out;
}
glm::vec3 BlockOrigin(int step) {
    return {0.0f, 0.0f, 10.0f + 1.5f * std::sin(step * Dt * 0.7f)};
}

struct BallStart {
    glm::vec3 position, velocity;
};
std::vector<BallStart> BallStarts() {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), z(0.5f, 7.5f), a(0.0f, 6.2831853f);
    std::vector<BallStart> out;
    for (int i = 0; i < BallCount; ++i) {
        float angle = a(rng);
        out.push_back(
            {{x(rng), 0.0f, z(rng)}, {BallSpeed * std::cos(angle), 0.0f, BallSpeed * std::sin(angle)}});
    }
    return out;
}

// ---- Through the layer ----

struct LayerScene {
    PhysicsWorld world{WorldSettings{.Gravity = glm::vec3(0.0f)}};
    std::vector<BodyHandle> balls, cubes;
    std::vector<glm::vec3> offsets = CubeOffsets();
    BodyHandle block;
    bool compound;
    int step = 0;
    size_t enters = 0; // collision-enter events read

    // tightMasks: walls and cubes only meet balls, as in the raw scene; otherwise every body keeps the
    // catch-all mask and the layer's own rule rejects cube-cube and cube-wall pairs.
    LayerScene(bool compound, bool tightMasks) : compound(compound) {
        const uint32_t worldMask = tightMasks ? uint32_t(BallGroup) : 0xFFFFFFFFu;
        for (const Wall& w : Walls) {
            BodyDesc d;
            d.Type = BodyType::Static;
            d.Position = w.center;
            d.Group = WorldGroup;
            d.Mask = worldMask;
            ColliderDesc c = ColliderDesc::Box(w.size);
            c.Material = PhysicsMaterial::Bouncy();
            world.AddCollider(world.CreateBody(d), c);
        }
        BodyDesc cubeDesc;
        cubeDesc.Type = BodyType::Kinematic;
        cubeDesc.Group = WorldGroup;
        cubeDesc.Mask = worldMask;
        ColliderDesc cube = ColliderDesc::Box(glm::vec3(CubeSize));
        cube.Material = PhysicsMaterial::Bouncy();
        if (compound) {
            cubeDesc.Position = BlockOrigin(0);
            block = world.CreateBody(cubeDesc);
            for (size_t i = 0; i < offsets.size(); ++i) {
                cube.Center = offsets[i];
                cube.UserValue = i + 1;
                world.AddCollider(block, cube);
            }
        } else {
            for (size_t i = 0; i < offsets.size(); ++i) {
                cubeDesc.Position = BlockOrigin(0) + offsets[i];
                BodyHandle b = world.CreateBody(cubeDesc);
                cube.UserValue = i + 1;
                world.AddCollider(b, cube);
                cubes.push_back(b);
            }
        }
        ColliderDesc sphere = ColliderDesc::Sphere(BallRadius);
        sphere.Material = PhysicsMaterial::Bouncy();
        for (const BallStart& s : BallStarts()) {
            BodyDesc d;
            d.Position = s.position;
            d.LinearVelocity = s.velocity;
            d.UseGravity = false;
            d.Continuous = true;
            d.AngularFactor = glm::vec3(0.0f);
            d.LinearFactor = {1.0f, 0.0f, 1.0f};
            d.Group = BallGroup;
            d.Mask = WorldGroup;
            BodyHandle b = world.CreateBody(d);
            world.AddCollider(b, sphere);
            balls.push_back(b);
        }
    }

    void Tick() {
        ++step;
        const glm::vec3 origin = BlockOrigin(step);
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        if (compound) {
            world.MoveKinematic(block, origin, identity);
        } else {
            for (size_t i = 0; i < cubes.size(); ++i)
                world.MoveKinematic(cubes[i], origin + offsets[i], identity);
        }
        for (BodyHandle b : balls) {
            glm::vec3 v = world.GetLinearVelocity(b);
            float len = glm::length(v);
            world.SetLinearVelocity(b, len > 1e-5f ? v * (BallSpeed / len) : glm::vec3(0.0f));
        }
        world.Step(Dt);
        for (const ContactEvent& e : world.Events())
            enters += e.Type == ContactEventType::CollisionEnter;
    }
};

// ---- Raw Bullet ----

class NoSpeculativeWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

btVector3 Bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls, cubes;
    std::vector<glm::vec3> offsets = CubeOffsets();
    btRigidBody* block = nullptr;
    bool compound;
    int step = 0;

    RawScene(bool compound, bool stock) : compound(compound) {
        if (stock) {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        } else {
            world = std::make_unique<NoSpeculativeWorld>(&dispatcher, &broadphase, &solver, &config);
            world->setForceUpdateAllAabbs(false);
            world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        }
        world->setGravity(btVector3(0, 0, 0));
        for (const Wall& w : Walls) {
            btRigidBody* b = Add(0.0f, Box(w.size), w.center, WorldGroup, BallGroup);
            (void)b;
        }
        auto* cubeShape = Box(glm::vec3(CubeSize));
        if (compound) {
            auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(offsets.size()));
            for (const glm::vec3& o : offsets)
                shape->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(o)), cubeShape);
            btCompoundShape* raw = shape.get();
            shapes.push_back(std::move(shape));
            block = Add(0.0f, raw, BlockOrigin(0), WorldGroup, BallGroup, true);
        } else {
            for (const glm::vec3& o : offsets)
                cubes.push_back(Add(0.0f, cubeShape, BlockOrigin(0) + o, WorldGroup, BallGroup, true));
        }
        auto* sphere = new btSphereShape(BallRadius);
        shapes.emplace_back(sphere);
        for (const BallStart& s : BallStarts()) {
            btRigidBody* b = Add(1.0f, sphere, s.position, BallGroup, WorldGroup);
            b->setLinearVelocity(Bt(s.velocity));
            b->setLinearFactor(btVector3(1, 0, 1));
            b->setAngularFactor(btVector3(0, 0, 0));
            b->setCcdSweptSphereRadius(BallRadius);
            b->setCcdMotionThreshold(BallRadius * 0.5f);
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
            balls.push_back(b);
        }
    }

    ~RawScene() {
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
    }

    btCollisionShape* Box(glm::vec3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(size * 0.5f)));
        return shapes.back().get();
    }

    btRigidBody* Add(float mass, btCollisionShape* shape, glm::vec3 pos, int group, int mask,
                     bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_restitution = 1.0f;
        info.m_friction = 0.0f;
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(pos));
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(body.get(), group, mask);
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    void Tick() {
        ++step;
        const glm::vec3 origin = BlockOrigin(step);
        if (compound) {
            block->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(origin)));
        } else {
            for (size_t i = 0; i < cubes.size(); ++i)
                cubes[i]->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), Bt(origin + offsets[i])));
        }
        for (btRigidBody* b : balls) {
            btVector3 v = b->getLinearVelocity();
            btScalar len = v.length();
            b->setLinearVelocity(len > 1e-5f ? v * (BallSpeed / len) : btVector3(0, 0, 0));
        }
        world->stepSimulation(Dt, 0, Dt);
    }
};

template <class Scene> void Run(benchmark::State& state, Scene& scene) {
    for (int i = 0; i < WarmupSteps; ++i)
        scene.Tick();
    for (auto _ : state)
        scene.Tick();
}

void BM_Layer_Bodies(benchmark::State& state) {
    LayerScene scene(false, true);
    Run(state, scene);
    state.counters["enters/step"] = double(scene.enters) / double(scene.step);
}
void BM_Raw_Bodies(benchmark::State& state) {
    RawScene scene(false, false);
    Run(state, scene);
}
void BM_RawStock_Bodies(benchmark::State& state) {
    RawScene scene(false, true);
    Run(state, scene);
}
void BM_Layer_BodiesOpenMasks(benchmark::State& state) {
    LayerScene scene(false, false);
    Run(state, scene);
}
void BM_Layer_Compound(benchmark::State& state) {
    LayerScene scene(true, true);
    Run(state, scene);
    state.counters["enters/step"] = double(scene.enters) / double(scene.step);
}
void BM_Raw_Compound(benchmark::State& state) {
    RawScene scene(true, false);
    Run(state, scene);
}

BENCHMARK(BM_Layer_Bodies)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Layer_BodiesOpenMasks)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Raw_Bodies)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawStock_Bodies)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Layer_Compound)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Raw_Compound)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Prints the usual table, then the layer-to-raw ratios of the medians.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians; // per iteration, microseconds, by benchmark function

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* label, const std::string& a, const std::string& b) const {
        auto ia = medians.find(a), ib = medians.find(b);
        if (ia == medians.end() || ib == medians.end() || ib->second <= 0) return;
        fmt::print("{:<40} {:>8.1f} us / {:>8.1f} us = {:.3f}x\n", label, ia->second, ib->second,
                   ia->second / ib->second);
    }
};

} // namespace

int main(int argc, char** argv) {
    // The machine is shared: interleave the repetitions so that a burst of load hits every variant.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fmt::print("\nmedians of 5 interleaved repetitions, one step of the scene per iteration:\n");
    reporter.PrintRatio("layer / raw, 1000 kinematic bodies", "BM_Layer_Bodies", "BM_Raw_Bodies");
    reporter.PrintRatio("layer / raw, 1000 bodies, catch-all masks", "BM_Layer_BodiesOpenMasks",
                        "BM_Raw_Bodies");
    reporter.PrintRatio("layer / raw, one compound of 1000", "BM_Layer_Compound", "BM_Raw_Compound");
    reporter.PrintRatio("raw stock world / raw, 1000 bodies", "BM_RawStock_Bodies", "BM_Raw_Bodies");
    benchmark::Shutdown();
    return 0;
}
