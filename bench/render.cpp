// Rendering cost of a battle-sized frame, offscreen: 1,000 coloured cubes (with their numbers) on the
// field, submitted and drawn in one frame. Reports draw calls per frame and CPU time per frame, first
// through the scene's components (MeshRenderer + TextLabel3D, drawn by the RenderSystem inside the app
// loop), then with the raw renderer.
// Needs a GL context (SDL_VIDEODRIVER=offscreen gives one on Mesa); skips itself otherwise. On Mesa's
// software rasteriser the GPU part of a frame is CPU time too; draw calls are the portable figure.
#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/FallbackDigitFont.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>

using namespace Engine::Render;

namespace {

// ---- Through the components ----------------------------------------------------------------------
// Registered first: the app owns the one GL device while it runs and lets it go before the raw
// renderer's benchmarks make theirs.

void BM_ComponentsFrame1000Cubes(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
    const bool labels = state.range(0) != 0;
    const auto data = std::filesystem::temp_directory_path() / "orvane-bench-render";
    Engine::AppOptions o;
    o.screenshot = data / "unused.png"; // offscreen window, virtual clock
    o.startScene = "";
    o.openStore = false;
    o.dataDir = data;
    Engine::App app(o);
    if (!app.Init() || !app.Device()) {
        state.SkipWithError("no GL context");
        return;
    }
    Engine::GameObject* cam = Engine::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 30, -12});
    cam->GetTransform().SetEulerAngles({55, 0, 0});
    cam->AddComponent<Engine::Camera>();
    const char* palette[] = {"#ff4d6d", "#ff9430", "#ffd93a", "#40e07a", "#38c7ff", "#9e6bff"};
    Engine::GameObject* floor = Engine::GameObject::Create("Floor");
    floor->GetTransform().SetPosition({0, 0, 20});
    auto* f = floor->AddComponent<Engine::MeshRenderer>();
    f->mesh = "Plane";
    f->size = {30, 1, 60};
    f->material = "Materials/Floor";
    f->castShadows = false;
    // 25 columns x 40 rows, as the raw benchmark below.
    for (int i = 0; i < 1000; ++i) {
        Engine::GameObject* c = Engine::GameObject::Create("Cube");
        c->GetTransform().SetPosition({(i % 25 - 12) * 1.0f, 0.45f, 4.0f + (i / 25) * 1.0f});
        auto* r = c->AddComponent<Engine::MeshRenderer>();
        r->mesh = "BeveledBox";
        r->size = glm::vec3(0.9f);
        r->bevel = 0.09f;
        r->material = "Materials/Cube";
        r->SetColor("_Color", *Engine::Color::FromHex(palette[(i / 25) % 6]));
        if (i % 100 == 0) c->AddComponent<Engine::Outline>();
        if (!labels) continue;
        Engine::GameObject* l = Engine::GameObject::Create("Label", &c->GetTransform());
        l->GetTransform().SetLocalPosition({0, 0.452f, 0});
        l->GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto* t = l->AddComponent<Engine::TextLabel3D>();
        t->SetText(std::to_string(1 + i % 99));
        t->size = 0.42f;
        t->bold = true;
    }
    app.Frame(); // first frame: meshes, materials, glyphs
    glFinish();
    double submit = 0, labelSubmit = 0, render = 0;
    for (auto _ : state) {
        app.Frame();
        glFinish();
        submit += Engine::RenderSystem::Current()->LastFrame().SubmitMs;
        labelSubmit += Engine::RenderSystem::Current()->LastFrame().LabelSubmitMs;
        render += Engine::RenderSystem::Current()->LastFrame().TotalMs;
    }
    const Engine::RenderFrameInfo& info = Engine::RenderSystem::Current()->LastFrame();
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = info.Stats.DrawCalls;
    state.counters["instances"] = info.Stats.Instances;
    state.counters["glyphs"] = info.Stats.Glyphs;
    state.counters["triangles"] = info.Stats.Triangles;
    // Walking the components and submitting them, and the whole render call without the GPU wait.
    state.counters["submit_cpu_ms"] = submit / n;
    state.counters["label_submit_cpu_ms"] = labelSubmit / n;
    state.counters["render_cpu_ms"] = render / n;
    app.Shutdown();
}
BENCHMARK(BM_ComponentsFrame1000Cubes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

// ---- The raw renderer ------------------------------------------------------------------------------

struct Bench {
    std::unique_ptr<GraphicsDevice> Device;
    std::unique_ptr<Renderer> Render;
    std::shared_ptr<Mesh> Cube, Floor;
    Material CubeMat, FloorMat;
    std::vector<glm::mat4> Models;
    std::vector<PropertyBlock> Blocks;
    FallbackDigitFont Font;
    std::vector<std::vector<GlyphQuad>> Labels;
    std::vector<glm::mat4> LabelModels;
    Camera Cam;
    glm::ivec2 Size{540, 960};

    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Mesa's software rasteriser would take every core of a shared machine; four is plenty.
        setenv("LP_NUM_THREADS", "4", 0);
        Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
        DeviceSettings ds;
        ds.Hidden = true;
        ds.VSync = false;
        Device = GraphicsDevice::Create(ds);
        if (!Device) return;
        Render = Renderer::Create(*Device);
        if (!Render) return;
        Cube = Mesh::Create(Shapes::BeveledBox(glm::vec3(0.9f), 0.09f), "cube");
        Floor = Mesh::Create(Shapes::Plane({30, 60}), "floor");
        CubeMat.Properties.SetFloat("_Smoothness", 0.75f);
        const glm::vec4 palette[6] = {{1, 0.3f, 0.43f, 1},      {1, 0.58f, 0.18f, 1}, {1, 0.85f, 0.22f, 1},
                                      {0.25f, 0.88f, 0.48f, 1}, {0.22f, 0.78f, 1, 1}, {0.62f, 0.42f, 1, 1}};
        // 25 columns x 40 rows.
        for (int i = 0; i < 1000; ++i) {
            glm::vec3 p((i % 25 - 12) * 1.0f, 0.45f, 4.0f + (i / 25) * 1.0f);
            Models.push_back(glm::translate(glm::mat4(1.0f), p));
            PropertyBlock b;
            b.SetColor("_Color", palette[(i / 25) % 6]);
            Blocks.push_back(b);
            Labels.push_back(Font.Layout(std::to_string(1 + i % 99), 0.36f, glm::vec4(1.0f)));
            glm::mat4 l(1.0f);
            l[1] = glm::vec4(0, 0, 1, 0);
            l[2] = glm::vec4(0, -1, 0, 0);
            l[3] = glm::vec4(p + glm::vec3(0, 0.451f, 0), 1);
            LabelModels.push_back(l);
        }
        Cam.Viewport = {0, 0, Size.x, Size.y};
        Cam.Position = {0, 30, -12};
        Cam.LookAt({0, 0, 20});
    }

    void Submit(bool labels) {
        Render->BeginFrame(Cam, Size);
        Render->Submit({Floor.get(),
                        &FloorMat,
                        glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 20)),
                        nullptr,
                        {},
                        0,
                        false,
                        false});
        for (size_t i = 0; i < Models.size(); ++i) {
            DrawItem item{Cube.get(), &CubeMat, Models[i], &Blocks[i]};
            item.Outline.Enabled = i % 100 == 0;
            Render->Submit(item);
            if (labels) {
                GlyphRun run;
                run.Quads = Labels[i];
                run.Atlas = &Font.Atlas();
                run.Model = LabelModels[i];
                Render->SubmitGlyphs(run);
            }
        }
    }
};

Bench& Shared() {
    static Bench b;
    return b;
}

void Report(benchmark::State& state, const FrameStats& s) {
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["instances"] = s.Instances;
    state.counters["batches"] = s.Batches;
    state.counters["triangles"] = s.Triangles;
    state.counters["end_frame_cpu_ms"] = s.EndFrameMs;
}

// CPU cost of submitting 1,000 cubes (resolving overrides), without (0) and with (1) their labels; the
// difference is what the labels cost, the figure the label component is held to.
void BM_Submit1000Cubes(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.Render) {
        state.SkipWithError("no GL context");
        return;
    }
    const bool labels = state.range(0) != 0;
    for (auto _ : state) {
        b.Submit(labels);
        b.Render->DiscardFrame();
    }
}
BENCHMARK(BM_Submit1000Cubes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The labels alone: 1,000 glyph runs of two digits each.
void BM_SubmitLabels1000(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.Render) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        b.Render->BeginFrame(b.Cam, b.Size);
        for (size_t i = 0; i < b.Labels.size(); ++i) {
            GlyphRun run;
            run.Quads = b.Labels[i];
            run.Atlas = &b.Font.Atlas();
            run.Model = b.LabelModels[i];
            b.Render->SubmitGlyphs(run);
        }
        b.Render->DiscardFrame();
    }
}
BENCHMARK(BM_SubmitLabels1000)->Unit(benchmark::kMillisecond);

// One whole frame: submit, draw (shadows, outlines, bloom, labels), and wait for the GPU to finish.
void BM_Frame1000Cubes(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.Render) {
        state.SkipWithError("no GL context");
        return;
    }
    bool labels = state.range(0) != 0;
    for (auto _ : state) {
        b.Submit(labels);
        b.Render->EndFrame();
        glFinish();
    }
    Report(state, b.Render->Stats());
}
BENCHMARK(BM_Frame1000Cubes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// CPU time of EndFrame alone (batching, uploads, GL calls), without waiting for the GPU.
void BM_EndFrameCpu1000Cubes(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.Render) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        b.Submit(true);
        state.ResumeTiming();
        b.Render->EndFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, b.Render->Stats());
}
BENCHMARK(BM_EndFrameCpu1000Cubes)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
