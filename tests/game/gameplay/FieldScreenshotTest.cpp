// The battle field rendered offscreen: a campaign level advancing towards the danger line. Writes
// battlefield_540x960.png into the test's working folder (build/debug/tests/), the way to look at it:
//     ctest --preset debug -R FieldScreenshot && xdg-open build/debug/tests/battlefield_540x960.png
#include "engine/app/App.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/DangerZone.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelsParameters.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Orvane;

namespace {

TEST(FieldScreenshot, ALevelAdvancesTowardsTheDangerLine) {
    Testing::TempDir data;
    const std::filesystem::path file = std::filesystem::current_path() / "battlefield_540x960.png";
    Engine::App app(Testing::OffscreenOptions(file, data.Path()));
    if (!app.Init() || !app.Device()) GTEST_SKIP() << "no GL context here";
    Statics::ResetAll();

    Engine::GameObject* field = Engine::Instantiate(std::string_view("Templates/Field"));
    ASSERT_NE(field, nullptr);
    Engine::GameObject* pivot = field->Find("LevelPivot");
    ASSERT_NE(pivot, nullptr);
    pivot->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    const Levels::LevelConfig* config = Global::LevelsParameters().GetLevel(8);
    ASSERT_NE(config, nullptr);
    Engine::GameObject* root = Engine::Instantiate(config->prefab, &pivot->GetTransform());
    Levels::Level* level = root->GetComponent<Levels::Level>();
    const float topWallBefore = field->Find("TopWall")->GetTransform().Position().z;
    app.Frame();
    EventBus::LevelStarted.Raise();
    for (int i = 0; i < 90; ++i)
        app.Frame();
    ASSERT_TRUE(app.WriteScreenshot(file));

    // The top wall moved to the top edge of the view; the block came within the warning distance.
    EXPECT_NE(field->Find("TopWall")->GetTransform().Position().z, topWallBefore);
    auto* zone = field->Find("DangerZone")->GetComponent<Gameplay::DangerZone>();
    EXPECT_TRUE(zone->IsLineShown());
    EXPECT_LT(level->GetTransform().Position().z, 4.0f);

    auto img = Engine::Render::Image::Load(file);
    ASSERT_TRUE(img);
    Engine::Camera* cam = Engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // Cubes show their strength colour on the top face.
    int cubes = 0, bright = 0;
    for (Gameplay::Cube* cube : level->GetCubes()) {
        const glm::vec3 s =
            cam->WorldToScreenPoint(cube->GetTransform().Position() + glm::vec3(-0.3f, 0.45f, -0.3f));
        const glm::vec4 p = img->AtFloat(int(s.x), int(s.y));
        ++cubes;
        bright += std::max({p.r, p.g, p.b}) > 0.45f;
    }
    EXPECT_GE(cubes, 30);
    EXPECT_GE(bright, cubes * 8 / 10);
    // The floor between the block and the line is lit, not black; the sky behind the far wall is dark.
    const glm::vec3 floor = cam->WorldToScreenPoint({-3.0f, 0.0f, -2.0f});
    const glm::vec4 f = img->AtFloat(int(floor.x), int(floor.y));
    EXPECT_GT(f.r + f.g + f.b, 0.1f);
    app.Shutdown();
    Statics::ResetAll();
}

} // namespace
