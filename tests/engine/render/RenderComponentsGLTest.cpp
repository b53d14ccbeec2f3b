// Rendering components drawn by the render system in a real (offscreen) app: a template with a camera,
// mesh renderers with overrides, a transparent pair sorted by layer, a label, a line and an outline is
// written as render_components.png and checked where the camera says each part is; a thousand cube
// renderers with labels are drawn in a handful of instanced draw calls. Skipped without GL.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace {

class RenderComponentsGL : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "4", 0);
        data = std::make_unique<Testing::TempDir>();
        AppOptions o;
        o.screenshot = data->Path() / "unused.png";
        o.startScene = "";
        o.openStore = false;
        o.dataDir = data->Path();
        app = std::make_unique<App>(o);
        ready = app->Init() && app->Device();
    }
    void TearDown() override { app->Shutdown(); }

    std::unique_ptr<Testing::TempDir> data;
    std::unique_ptr<App> app;
    bool ready = false;
};

constexpr const char* kTemplate = R"({
  "name": "Showcase",
  "children": [
    { "name": "Camera", "position": [0, 6, -8], "rotation": [30.96, 0, 0],
      "components": [{ "type": "Camera", "fieldOfView": 50 }] },
    { "name": "Sun", "rotation": [55, 30, 0], "components": [{ "type": "Light", "intensity": 2.0 }] },
    { "name": "Look", "components": [{ "type": "RenderEnvironment", "vignette": 0,
        "bloom": { "enabled": true, "threshold": 1.3 } }] },
    { "name": "Red", "position": [-1.5, 0.5, 2],
      "components": [{ "type": "MeshRenderer", "mesh": "BeveledBox", "colors": { "_Color": "#ff2020" } }] },
    { "name": "Glass", "position": [-1.5, 0.5, 1.2],
      "components": [{ "type": "MeshRenderer", "mesh": "Quad", "size": [0.7, 0.7, 1], "transparent": true,
                       "material": "", "colors": { "_Color": "#2050ff80" } }] },
    { "name": "Lit", "position": [1.5, 0.5, 2],
      "components": [{ "type": "MeshRenderer", "mesh": "Box", "colors": { "_Color": "#9090a0" } },
                     { "type": "Outline", "color": "#ffe000", "width": 8 }] },
    { "name": "Far", "position": [0, 1.0, 0.6],
      "components": [{ "type": "MeshRenderer", "mesh": "Quad", "size": [0.6, 0.6, 1], "transparent": true,
                       "layer": 1, "colors": { "_Color": "#00ff00f0" } }] },
    { "name": "Near", "position": [0, 1.0, 0.2],
      "components": [{ "type": "MeshRenderer", "mesh": "Quad", "size": [0.6, 0.6, 1], "transparent": true,
                       "colors": { "_Color": "#ff00fff0" } }] },
    { "name": "Line", "components": [{ "type": "LineRenderer", "useWorldSpace": true, "alignment": "Flat",
        "points": [[-3, 0.02, -1], [3, 0.02, -1]], "startWidth": 0.3, "startColor": "#20ff40",
        "endColor": "#20ff40" }] },
    { "name": "Label", "position": [0, 2.6, 2],
      "components": [{ "type": "TextLabel3D", "text": "88", "size": 1.2, "facing": "Billboard",
                       "depthTest": false }] }
  ]
})";

TEST_F(RenderComponentsGL, TemplateWithEveryKindOfRendererShowsEachPart) {
    if (!ready) GTEST_SKIP() << "no GL context here";
    auto t = Template::FromJson(Json::parse(kTemplate), "showcase");
    ASSERT_EQ(t->ErrorCount(), 0);
    ASSERT_NE(Instantiate(Asset<Template>(t)), nullptr);
    for (int i = 0; i < 3; ++i)
        app->Frame();
    const std::filesystem::path file = std::filesystem::current_path() / "render_components.png";
    ASSERT_TRUE(app->WriteScreenshot(file));
    auto img = Render::Image::Load(file);
    ASSERT_TRUE(img);
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto at = [&](glm::vec3 world, glm::vec2 shift = glm::vec2(0.0f)) {
        glm::vec3 s = cam->WorldToScreenPoint(world);
        return glm::vec3(img->AtFloat(int(s.x + shift.x), int(s.y + shift.y)));
    };

    // The red override shows on the cube's top face, where nothing covers it.
    glm::vec3 red = at({-1.5f, 1.0f, 2.25f});
    EXPECT_GT(red.r, red.g + 0.3f);
    EXPECT_GT(red.r, red.b + 0.3f);
    // The half-transparent blue pane in front of it lets the red through.
    glm::vec3 glass = at({-1.5f, 0.5f, 1.2f});
    EXPECT_GT(glass.b, 0.3f);
    EXPECT_GT(glass.r, 0.2f);
    EXPECT_LT(glass.g, glass.b);
    // Of two overlapping panes, the higher layer is drawn last though it is further away.
    glm::vec3 panes = at({0.0f, 1.0f, 0.6f});
    EXPECT_GT(panes.g, panes.r + 0.3f);
    // The flat green line across the front of the field.
    glm::vec3 line = at({0.0f, 0.02f, -1.0f});
    EXPECT_GT(line.g, line.r + 0.3f);
    EXPECT_GT(line.g, line.b + 0.3f);
    // The yellow outline just outside the grey cube's right edge.
    glm::vec3 edge = cam->WorldToScreenPoint({2.0f, 0.5f, 1.5f});
    int yellow = 0;
    for (int dx = 1; dx <= 6; ++dx) {
        glm::vec4 p = img->AtFloat(int(edge.x) + dx, int(edge.y));
        yellow += p.r > 0.6f && p.g > 0.55f && p.b < 0.45f;
    }
    EXPECT_GE(yellow, 2);
    // The billboard number: a good patch of white around its centre.
    glm::vec3 c = cam->WorldToScreenPoint({0.0f, 2.6f, 2.0f});
    int white = 0;
    for (int y = -30; y <= 30; ++y)
        for (int x = -45; x <= 45; ++x) {
            glm::vec4 p = img->AtFloat(int(c.x) + x, int(c.y) + y);
            white += p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
        }
    EXPECT_GT(white, 150);

    const RenderFrameInfo& info = RenderSystem::Current()->LastFrame();
    EXPECT_EQ(info.MeshRenderers, 5);
    EXPECT_EQ(info.Lines, 1);
    EXPECT_EQ(info.Labels, 1);
    EXPECT_GT(info.Stats.Glyphs, 0);
    EXPECT_LE(info.Stats.DrawCalls, 30);
}

TEST_F(RenderComponentsGL, AThousandCubesWithLabelsAreAHandfulOfDrawCalls) {
    if (!ready) GTEST_SKIP() << "no GL context here";
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 30, -12});
    cam->GetTransform().SetEulerAngles({55, 0, 0});
    cam->AddComponent<Camera>();
    const char* palette[] = {"#ff4d6d", "#ff9430", "#ffd93a", "#40e07a", "#38c7ff", "#9e6bff"};
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 1000; ++i) {
        GameObject* c = GameObject::Create("Cube");
        c->GetTransform().SetPosition({(i % 25 - 12) * 1.0f, 0.45f, 4.0f + (i / 25) * 1.0f});
        auto* r = c->AddComponent<MeshRenderer>();
        r->mesh = "BeveledBox";
        r->size = glm::vec3(0.9f);
        r->material = "Materials/Cube";
        r->SetColor("_Color", *Color::FromHex(palette[(i / 25) % 6]));
        GameObject* l = GameObject::Create("Label", &c->GetTransform());
        l->GetTransform().SetLocalPosition({0, 0.452f, 0});
        l->GetTransform().SetLocalEulerAngles({90, 0, 0});
        l->AddComponent<TextLabel3D>()->SetText(std::to_string(1 + i % 99));
        cubes.push_back(c);
    }
    app->Frame();
    const RenderFrameInfo& info = RenderSystem::Current()->LastFrame();
    EXPECT_EQ(info.MeshRenderers, 1000);
    EXPECT_EQ(info.Stats.Instances, 1000);
    EXPECT_GT(info.Stats.Glyphs, 1000);
    EXPECT_LE(info.Stats.DrawCalls, 12);

    // Hidden and destroyed cubes leave the frame.
    for (int i = 0; i < 100; ++i)
        cubes[static_cast<size_t>(i)]->SetActive(false);
    for (int i = 100; i < 150; ++i)
        Destroy(cubes[static_cast<size_t>(i)]);
    app->Frame();
    app->Frame();
    EXPECT_EQ(RenderSystem::Current()->LastFrame().MeshRenderers, 850);
    EXPECT_EQ(RenderSystem::Current()->LastFrame().Labels, 850);
}

TEST_F(RenderComponentsGL, BevelledBoxesFarAwayDrawTheirLightMeshLongOnesCountFromTheirNearEnd) {
    if (!ready) GTEST_SKIP() << "no GL context here";
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>(); // at the origin, looking along +z, 540 x 960
    struct Case {
        const char* name;
        glm::vec3 position, size;
        int triangles; // without shadows: 300 for the full mesh, 108 for the light one
    };
    const Case cases[] = {
        {"near cube", {0, 0, 3}, glm::vec3(0.9f), 300},
        {"far cube", {0, 0, 80}, glm::vec3(0.9f), 108},
        {"long wall reaching the camera", {2, 0, 40}, {0.35f, 0.6f, 76}, 300},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.name);
        o->GetTransform().SetPosition(c.position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = "BeveledBox";
        r->size = c.size;
        r->bevel = 0.09f;
        r->castShadows = false;
        app->Frame();
        EXPECT_EQ(RenderSystem::Current()->LastFrame().Stats.Triangles, c.triangles) << c.name;
        DestroyImmediate(o);
    }
}

TEST_F(RenderComponentsGL, ASecondAppInTheSameProcessStillDrawsItsLabels) {
    if (!ready) GTEST_SKIP() << "no GL context here";
    // The shared text atlas outlives the first app, which took its changes; the second app's GPU pages
    // must still receive the glyphs.
    auto scene = [] {
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 0, -5});
        cam->AddComponent<Camera>();
        GameObject* l = GameObject::Create("Label");
        auto* label = l->AddComponent<TextLabel3D>();
        label->SetText("77");
        label->size = 2.0f;
    };
    scene();
    app->Frame();
    app->Shutdown();
    AppOptions o = app->Options();
    app = std::make_unique<App>(o);
    ASSERT_TRUE(app->Init() && app->Device());
    scene();
    app->Frame();
    const std::filesystem::path file = data->Path() / "second.png";
    ASSERT_TRUE(app->WriteScreenshot(file));
    auto img = Render::Image::Load(file);
    ASSERT_TRUE(img);
    int white = 0;
    for (int y = img->Height / 2 - 60; y < img->Height / 2 + 60; ++y)
        for (int x = img->Width / 2 - 120; x < img->Width / 2 + 120; ++x) {
            glm::vec4 p = img->AtFloat(x, y);
            white += p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
        }
    EXPECT_GT(white, 500);
}

} // namespace
