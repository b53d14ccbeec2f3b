// The physics system's sync before each step, on the headless app: poses from transforms for every
// body, with a block of 1,000 cubes (each a lone BoxCollider under the block, so a kinematic body of its
// own, as the game's cubes are) and 100 balls. One iteration = one PhysicsSystem::Sync().
// - BM_SyncStillBlock: nothing moved since the last sync (the block before the first touch, between
//   shots of a paused level, or a fixed step taken twice in one frame).
// - BM_SyncMovingBlock: the block moved since the last sync, so every cube's body is moved.
// Reported per iteration and as nanoseconds per cube.
#include "bench/BenchCommon.h"

#include "engine/app/App.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

#include <chrono>
#include <memory>

namespace {

constexpr int Grid = 10; // cubes per side of the block
constexpr int Balls = 100;

struct Field {
    Field() {
        Engine::AppOptions options;
        options.headless = true;
        options.startScene = "";
        options.openStore = false;
        app = std::make_unique<Engine::App>(options);
        app->Init();
        block = Engine::GameObject::Create("Block");
        block->GetTransform().SetPosition({0, 0, 10});
        for (int y = 0; y < Grid; ++y)
            for (int z = 0; z < Grid; ++z)
                for (int x = 0; x < Grid; ++x) {
                    Engine::GameObject* c = Engine::GameObject::Create("Cube", &block->GetTransform());
                    c->GetTransform().SetLocalPosition(
                        {-4.5f + x, static_cast<float>(y), static_cast<float>(z)});
                    c->AddComponent<Engine::BoxCollider>()->size = glm::vec3(0.9f);
                }
        for (int i = 0; i < Balls; ++i) {
            Engine::GameObject* b = Engine::GameObject::Create("Ball");
            b->GetTransform().SetPosition({-4.5f + 0.09f * i, 0, 2});
            b->AddComponent<Engine::SphereCollider>()->radius = 0.25f;
            auto* rb = b->AddComponent<Engine::Rigidbody>();
            rb->useGravity = false;
            rb->continuous = true;
        }
        physics = Engine::PhysicsSystem::Current();
        physics->Sync(); // bodies made, first poses sent
    }
    ~Field() { app->Shutdown(); }

    std::unique_ptr<Engine::App> app;
    Engine::GameObject* block = nullptr;
    Engine::PhysicsSystem* physics = nullptr;
};

// Times Sync alone; `before` runs untimed ahead of each sync.
template <class F> void Run(benchmark::State& state, Field& field, F before) {
    double total = 0.0;
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        field.physics->Sync();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ns_per_cube"] =
        total * 1e9 / static_cast<double>(state.iterations()) / (Grid * Grid * Grid);
}

void BM_SyncStillBlock(benchmark::State& state) {
    Field field;
    Run(state, field, [] {});
}
BENCHMARK(BM_SyncStillBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SyncMovingBlock(benchmark::State& state) {
    Field field;
    float z = 10.0f;
    Run(state, field, [&] {
        z -= 0.01f;
        field.block->GetTransform().SetPosition({0, 0, z});
    });
}
BENCHMARK(BM_SyncMovingBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
