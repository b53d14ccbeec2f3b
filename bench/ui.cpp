// Cost of the UI per frame on screens of 200 widgets, headless (no GL: the CPU side of a frame).
//   List: a scroll list of 40 reward rows (a rounded row, an icon circle, an emoji, a name and a
//         reward, laid out by nested layout groups), most of it clipped by the view.
//   Grid: 50 cells of 4 widgets (rounded shadowed tile, sprite icon, number, emoji) all on screen.
// Measured: the canvas pass of a frame where nothing changed (sync only), the same after a change
// everywhere (every layout rebuilt) and after one rectangle beside the list changed size, a forced
// rebuild, the draw-list build, a pointer raycast, a whole
// headless frame, and text through labels: cached (same text) and shaped fresh (a new number
// each time, like a rolling counter).
#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"

#include <filesystem>

using namespace Engine;
using namespace Engine::UI;

namespace {

struct Scene {
    std::unique_ptr<App> app;
    GameObject* canvas = nullptr;
    GameObject* list = nullptr;
    GameObject* grid = nullptr;
    Label* label = nullptr;
    int widgets = 0;
    int gridWidgets = 0;
};

int CountWidgets(GameObject& o) {
    int n = o.GetComponent<Graphic>() ? 1 : 0;
    for (Transform* c : o.GetTransform().Children())
        n += CountWidgets(c->GetGameObject());
    return n;
}

Scene& Get() {
    static Scene s = [] {
        Log::SetMinimumLevel(Log::Level::Warn);
        Scene sc;
        AppOptions o;
        o.headless = true;
        o.startScene = "";
        o.openStore = false;
        o.dataDir = std::filesystem::temp_directory_path() / "orvane-bench-ui";
        sc.app = std::make_unique<App>(o);
        sc.app->Init();
        sc.canvas = GameObject::Create("Canvas");
        sc.canvas->AddComponent<Canvas>();
        // A scroll view filling the screen, its content a fitted vertical list of template rows.
        GameObject* view = CreateUIObject("View", &sc.canvas->GetTransform());
        RectTransform::Of(*view).Stretch({40, 40}, {-40, -40});
        view->AddComponent<Image>()->SetStyle("Inset");
        view->AddComponent<RectMask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        sc.list = CreateUIObject("Content", &view->GetTransform());
        RectTransform& content = RectTransform::Of(*sc.list);
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 0});
        auto* v = sc.list->AddComponent<VerticalLayoutGroup>();
        v->SetSpacing(16);
        v->SetPadding({12, 12, 12, 12});
        v->SetChildForceExpand(true, false);
        sc.list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetContent(&content);
        for (int i = 0; i < 40; ++i) {
            GameObject* row = Instantiate("UI/Templates/RewardRow", &sc.list->GetTransform());
            row->Find("Name")->GetComponent<Label>()->SetText("Day " + std::to_string(i + 1));
            row->Find("Reward")->GetComponent<Label>()->SetText("🪙 " + std::to_string((i + 1) * 50));
        }
        sc.widgets = CountWidgets(*sc.canvas);

        // The grid screen, on its own canvas (switched on by the grid benchmarks).
        sc.grid = GameObject::Create("GridCanvas");
        sc.grid->AddComponent<Canvas>()->SetSortingOrder(1);
        GameObject* cells = CreateUIObject("Cells", &sc.grid->GetTransform());
        RectTransform::Of(*cells).Stretch({40, 200}, {-40, -200});
        auto* g = cells->AddComponent<GridLayoutGroup>();
        g->SetCellSize({180, 130});
        g->SetSpacing({20, 20});
        g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        g->SetConstraintCount(5);
        g->SetChildAlignment(TextAnchor::UpperCenter);
        auto coin = Resources::Load<Sprite>("Sprites/UI/Coin");
        for (int i = 0; i < 50; ++i) {
            GameObject* tile = CreateUIObject("Tile", &cells->GetTransform());
            tile->AddComponent<Image>()->SetStyle("Row");
            GameObject* icon = CreateUIObject("Icon", &tile->GetTransform());
            RectTransform::Of(*icon).SetSizeDelta({60, 60});
            RectTransform::Of(*icon).SetAnchoredPosition({-40, 20});
            auto* img = icon->AddComponent<Image>();
            img->SetSprite(coin);
            img->SetPreserveAspect(true);
            GameObject* number = CreateUIObject("Number", &tile->GetTransform());
            RectTransform::Of(*number).SetSizeDelta({160, 50});
            RectTransform::Of(*number).SetAnchoredPosition({0, -35});
            auto* n = number->AddComponent<Label>();
            n->SetStyle("Number");
            n->SetAlignment(TextAnchor::MiddleCenter);
            n->SetText(std::to_string((i + 1) * 25));
            GameObject* badge = CreateUIObject("Badge", &tile->GetTransform());
            RectTransform::Of(*badge).SetSizeDelta({60, 60});
            RectTransform::Of(*badge).SetAnchoredPosition({40, 20});
            auto* b = badge->AddComponent<Label>();
            b->SetFontSize(40);
            b->SetText(i % 3 == 0 ? "🔥" : i % 3 == 1 ? "⭐" : "💎");
        }
        sc.gridWidgets = CountWidgets(*sc.grid);
        sc.grid->SetActive(false);

        GameObject* counter = CreateUIObject("Counter", &sc.canvas->GetTransform());
        RectTransform::Of(*counter).SetSizeDelta({400, 100});
        sc.label = counter->AddComponent<Label>();
        sc.label->SetStyle("Number");
        sc.app->Frame();
        sc.app->Frame();
        return sc;
    }();
    return s;
}

void BM_UICanvasPassAndLayout(benchmark::State& state) {
    Scene& s = Get();
    for (auto _ : state)
        Canvas::UpdateCanvases();
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_UICanvasPassAndLayout)->Unit(benchmark::kMicrosecond);

void BM_UIForcedRebuildOfTheList(benchmark::State& state) {
    Scene& s = Get();
    RectTransform& rt = RectTransform::Of(*s.list);
    for (auto _ : state)
        LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_UIForcedRebuildOfTheList)->Unit(benchmark::kMicrosecond);

void BM_UIDrawListBuild(benchmark::State& state) {
    Scene& s = Get();
    DrawList list;
    for (auto _ : state) {
        list.Build();
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["widgets"] = s.widgets;
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    state.counters["batches"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(BM_UIDrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_UICanvasPassAfterAChange(benchmark::State& state) {
    Scene& s = Get();
    for (auto _ : state) {
        MarkLayoutDirty(); // e.g. a label of the list got a new text
        Canvas::UpdateCanvases();
    }
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_UICanvasPassAfterAChange)->Unit(benchmark::kMicrosecond);

void BM_UICanvasPassAfterOneRectChange(benchmark::State& state) {
    Scene& s = Get();
    // The counter beside the list changes size, as a HUD counter does when its number grows: only its
    // own branch needs a new layout, not the list's 40 rows.
    RectTransform& counter = RectTransform::Of(s.label->GetGameObject());
    float width = 400.0f;
    for (auto _ : state) {
        width = width == 400.0f ? 401.0f : 400.0f;
        counter.SetSizeDelta({width, 100.0f});
        Canvas::UpdateCanvases();
    }
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_UICanvasPassAfterOneRectChange)->Unit(benchmark::kMicrosecond);

/// Shows the grid screen (and hides the list) for the duration of a benchmark.
struct GridShown {
    Scene& s;
    explicit GridShown(Scene& sc) : s(sc) {
        s.canvas->SetActive(false);
        s.grid->SetActive(true);
        s.app->Frame();
    }
    ~GridShown() {
        s.grid->SetActive(false);
        s.canvas->SetActive(true);
        s.app->Frame();
    }
};

void BM_UIGridRelayout(benchmark::State& state) {
    Scene& s = Get();
    GridShown shown(s);
    for (auto _ : state) {
        MarkLayoutDirty();
        Canvas::UpdateCanvases();
    }
    state.counters["widgets"] = s.gridWidgets;
}
BENCHMARK(BM_UIGridRelayout)->Unit(benchmark::kMicrosecond);

void BM_UIGridDrawListBuild(benchmark::State& state) {
    Scene& s = Get();
    GridShown shown(s);
    DrawList list;
    for (auto _ : state) {
        list.Build();
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["widgets"] = s.gridWidgets;
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    state.counters["batches"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(BM_UIGridDrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_UIRaycast(benchmark::State& state) {
    Get();
    glm::vec2 p(270, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::Raycast(p));
}
BENCHMARK(BM_UIRaycast)->Unit(benchmark::kMicrosecond);

void BM_UIFrameHeadless(benchmark::State& state) {
    Scene& s = Get();
    for (auto _ : state)
        s.app->Frame();
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_UIFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_UILabelTextCached(benchmark::State& state) {
    Scene& s = Get();
    s.label->SetText("🪙 12.5<size=80%>K</size>");
    s.label->Layout();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.label->Layout().layout.get());
}
BENCHMARK(BM_UILabelTextCached)->Unit(benchmark::kMicrosecond);

void BM_UILabelTextShapedFresh(benchmark::State& state) {
    Scene& s = Get();
    uint64_t n = 1000000;
    for (auto _ : state) {
        s.label->SetText("🪙 " + std::to_string(n++)); // a counter rolling: every value is new
        benchmark::DoNotOptimize(s.label->Layout().layout.get());
    }
}
BENCHMARK(BM_UILabelTextShapedFresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
