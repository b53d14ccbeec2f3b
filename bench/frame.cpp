// Frame overhead of the object system: 10,000 objects of which 1,000 carry a
// component that updates every frame, on the headless app loop.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public Engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        GetTransform().SetLocalEulerAngles({0, angle, 0});
    }
};

class Marker : public Engine::Component {
    ENGINE_COMPONENT(Marker)
};

void BM_Frame(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
    const int objects = static_cast<int>(state.range(0));
    const int updating = static_cast<int>(state.range(1));
    Engine::AppOptions options;
    options.headless = true;
    options.startScene = "";
    options.openStore = false;
    Engine::App app(options);
    app.Init();
    Engine::GameObject* root = Engine::GameObject::Create("root");
    for (int i = 0; i < objects; ++i) {
        Engine::GameObject* o = Engine::GameObject::Create("o", &root->GetTransform());
        o->AddComponent<Marker>();
        if (i < updating) o->AddComponent<Spinner>();
    }
    app.Frame(); // starts, and idle components leave the lists
    for (auto _ : state)
        app.Frame();
    state.counters["objects"] = objects;
    state.counters["updating"] = updating;
    app.Shutdown();
}

} // namespace

BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({10000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
