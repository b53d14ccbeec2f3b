// The sandbox scene: loads through the scene manager, plays (balls at constant speed, cubes losing hit
// points), and renders offscreen to sandbox_540x960.png and sandbox_1080x2340.png in the test's working
// folder (build/debug/tests/), which is the way to look at it:
//     ctest --preset debug -R SandboxScene && xdg-open build/debug/tests/sandbox_540x960.png
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/physics/Physics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/sandbox/SandboxComponents.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace {

struct Shot {
    int Width, Height;
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.Width << 'x' << s.Height;
}

class SandboxScene : public testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "4", 0); // keep the software rasteriser off the other cores
        data = std::make_unique<Testing::TempDir>();
    }
    void TearDown() override {
        if (app) app->Shutdown();
    }
    /// A windowed (offscreen) app with the sandbox as its start scene; false when there is no GL here.
    bool Boot(const Shot& s, std::filesystem::path screenshot) {
        AppOptions o;
        o.width = s.Width;
        o.height = s.Height;
        o.screenshot = std::move(screenshot);
        o.startScene = "Scenes/Sandbox";
        o.openStore = false;
        o.dataDir = data->Path();
        o.renderEveryFrame = false; // only the picture written is looked at
        app = std::make_unique<App>(o);
        return app->Init() && app->Device();
    }

    std::unique_ptr<Testing::TempDir> data;
    std::unique_ptr<App> app;
};

std::vector<GameObject*> Named(std::string_view prefix) {
    std::vector<GameObject*> out;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->RootObjects()) {
            std::vector<Transform*> stack{&root->GetTransform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                if (t->GetGameObject().Name().starts_with(prefix)) out.push_back(&t->GetGameObject());
                for (Transform* c : t->Children())
                    stack.push_back(c);
            }
        }
    return out;
}

TEST_P(SandboxScene, RendersTheFieldCubesLabelsAndBalls) {
    const Shot shot = GetParam();
    const std::string name =
        "sandbox_" + std::to_string(shot.Width) + "x" + std::to_string(shot.Height) + ".png";
    const std::filesystem::path file = std::filesystem::current_path() / name;
    if (!Boot(shot, file)) GTEST_SKIP() << "no GL context here";
    for (int i = 0; i < 30; ++i)
        app->Frame();
    ASSERT_TRUE(app->WriteScreenshot(file));
    auto img = Render::Image::Load(file);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->Width, shot.Width);
    ASSERT_EQ(img->Height, shot.Height);

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    // Every cube still standing shows its own colour on its top face, and its number over it in white.
    int cubes = 0, coloured = 0, labelled = 0;
    for (GameObject* cube : Named("Cube_")) {
        auto* r = cube->GetComponent<MeshRenderer>();
        auto* label = cube->GetComponentInChildren<TextLabel3D>();
        ASSERT_TRUE(r && label);
        ++cubes;
        const glm::vec3 c = glm::vec3(r->GetColor("_Color"));
        const glm::vec3 top = cube->GetTransform().Position() + glm::vec3(0.0f, 0.45f, 0.0f);
        const glm::vec3 s = cam->WorldToScreenPoint(top);
        const float cubePx =
            glm::distance(glm::vec2(cam->WorldToScreenPoint(top + glm::vec3(0.45f, 0, 0))), glm::vec2(s)) *
            2.0f;
        // The colour shows on the face beside the number: the strongest channel of the design wins.
        const glm::vec3 side = cam->WorldToScreenPoint(top + glm::vec3(-0.36f, 0.0f, -0.3f));
        const glm::vec3 p = glm::vec3(img->AtFloat(int(side.x), int(side.y)));
        const int strongest = c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2);
        const int shown = p.r >= p.g && p.r >= p.b ? 0 : (p.g >= p.b ? 1 : 2);
        coloured += shown == strongest || (c[shown] > 0.8f && p[shown] > 0.5f);
        // Whitish pixels of the number (every channel bright, which no cube colour is) in the middle of
        // the top face.
        int white = 0;
        const int half = std::max(2, int(cubePx * 0.3f));
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) {
                glm::vec4 q = img->AtFloat(int(s.x) + x, int(s.y) + y);
                white += std::min({q.r, q.g, q.b}) > 0.62f;
            }
        labelled += white >= std::max(3, half * half / 12);
    }
    EXPECT_GE(cubes, 30);
    EXPECT_GE(coloured, cubes * 9 / 10);
    EXPECT_GE(labelled, cubes * 9 / 10);

    // The sky above the field is dark, the field below the block is not black.
    glm::vec4 sky = img->AtFloat(shot.Width / 2, shot.Height - 4);
    EXPECT_LT(sky.r + sky.g + sky.b, 0.9f);
    const glm::vec3 floor = cam->WorldToScreenPoint(glm::vec3(-2.0f, 0.0f, 1.0f));
    glm::vec4 f = img->AtFloat(int(floor.x), int(floor.y));
    EXPECT_GT(f.r + f.g + f.b, 0.15f);

    // The field keeps its width on both screen shapes: the walls are near the screen's sides.
    const glm::vec3 wall = cam->WorldToViewportPoint(glm::vec3(4.65f, 0.3f, 8.0f));
    EXPECT_NEAR(wall.x, 0.92f, 0.06f);

    // A handful of draw calls for the whole picture.
    EXPECT_LE(RenderSystem::Current()->LastFrame().Stats.DrawCalls, 40);
}

INSTANTIATE_TEST_SUITE_P(Screens, SandboxScene, testing::Values(Shot{540, 960}, Shot{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

class SandboxPlay : public Testing::EngineTest {};

TEST_F(SandboxPlay, BallsKeepTheirSpeedAndWearTheCubesDown) {
    ASSERT_NE(SceneManager::LoadScene("Scenes/Sandbox"), nullptr);
    std::vector<GameObject*> balls = Named("Ball_");
    ASSERT_EQ(balls.size(), 4u);
    int totalBefore = 0;
    for (GameObject* c : Named("Cube_"))
        totalBefore += c->GetComponent<Orvane::Sandbox::SandboxCube>()->health;
    for (int second = 0; second < 6; ++second) {
        Step(60);
        for (GameObject* b : balls) {
            auto* rb = b->GetComponent<Rigidbody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_NEAR(glm::length(rb->Velocity()), 9.0f, 0.05f);
            // Flat in the field, inside the walls.
            glm::vec3 p = b->GetTransform().Position();
            EXPECT_NEAR(p.y, 0.24f, 1e-3f);
            EXPECT_LT(std::abs(p.x), 4.5f);
            EXPECT_GT(p.z, -3.0f);
            EXPECT_LT(p.z, 20.5f);
        }
    }
    int totalAfter = 0;
    for (GameObject* c : Named("Cube_"))
        totalAfter += c->GetComponent<Orvane::Sandbox::SandboxCube>()->health;
    EXPECT_LT(totalAfter, totalBefore);
    // Labels follow the hit points.
    for (GameObject* c : Named("Cube_")) {
        auto* cube = c->GetComponent<Orvane::Sandbox::SandboxCube>();
        EXPECT_EQ(cube->label->GetText(), std::to_string(cube->health));
    }
}

TEST(SandboxBall, CorrectionKeepsSpeedFlatAndNeverPurelySideways) {
    Orvane::Sandbox::ConstantSpeedBall ball;
    ball.speed = 9.0f;
    ball.minimumForwardShare = 0.2f;
    const glm::vec3 cases[] = {{3, 0, 4}, {0, 0, 0}, {1, 5, 0}, {-7, 0, 0.1f}, {0, 0, -2}};
    for (const glm::vec3& v : cases) {
        glm::vec3 c = ball.Corrected(v);
        EXPECT_NEAR(glm::length(c), 9.0f, 1e-3f);
        EXPECT_EQ(c.y, 0.0f);
        EXPECT_GE(std::abs(c.z) / 9.0f, 0.2f - 1e-4f);
    }
    // A flight that is fine stays as it was.
    glm::vec3 c = ball.Corrected({3, 0, 4});
    EXPECT_NEAR(c.x, 5.4f, 1e-3f);
    EXPECT_NEAR(c.z, 7.2f, 1e-3f);
}

} // namespace
