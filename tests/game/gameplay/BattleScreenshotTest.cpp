// The main scene rendered offscreen in play: the cannon aiming with its aim line, balls of several
// levels queued and in flight, the block coming closer. Writes battle_540x960.png into the test's
// working folder (build/debug/tests/), the way to look at it:
//     ctest --preset debug -R BattleScreenshot && xdg-open build/debug/tests/battle_540x960.png
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/balls/BallsManager.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/core/Statics.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ShippedBattle.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/talents/TalentsManager.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace Orvane;

namespace {

TEST(BattleScreenshot, TheCannonAimsAndFiresBallsOfEveryColour) {
    Testing::TempDir data;
    const std::filesystem::path file = std::filesystem::current_path() / "battle_540x960.png";
    Engine::App app(Testing::OffscreenOptions(file, data.Path()));
    if (!app.Init() || !app.Device()) GTEST_SKIP() << "no GL context here";
    Testing::StartBattleSystems({6, 4, 3, 2, 2, 1, 1, 1});

    ASSERT_NE(Engine::SceneManager::LoadScene("Scenes/Main"), nullptr);
    Flow::LevelController* controller = Flow::LevelController::Current();
    Gameplay::Cannon* cannon = Gameplay::Cannon::Current();
    ASSERT_TRUE(controller && cannon);
    Gameplay::CannonInput::InputPress.Subscribe([controller] { controller->RunLevel(); });
    controller->PrepareLevel();
    app.Frame();
    controller->StartLevel();
    for (int i = 0; i < 30; ++i)
        app.Frame();
    // Three shots fanned out, then the pointer held to the right with the aim line up.
    const float x = 270.0f, y = 250.0f;
    for (float turn : {-90.0f, 60.0f, 40.0f}) {
        Engine::Input::InjectDown({x, y});
        app.Frame();
        Engine::Input::InjectMove({x + turn, y});
        app.Frame();
        Engine::Input::InjectUp({x + turn, y});
        for (int i = 0; i < 9; ++i)
            app.Frame();
    }
    Engine::Input::InjectDown({x, y});
    app.Frame();
    Engine::Input::InjectMove({x + 40.0f, y});
    app.Frame();
    app.Frame();
    ASSERT_TRUE(cannon->IsAimLineShown());
    ASSERT_TRUE(app.WriteScreenshot(file));

    auto img = Engine::Render::Image::Load(file);
    ASSERT_TRUE(img);
    Engine::Camera* cam = Engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto brightness = [&](const glm::vec3& world) {
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        const glm::vec4 p = img->AtFloat(int(s.x), int(s.y));
        return std::max({p.r, p.g, p.b});
    };
    // The cannon, its aim line and the flying balls stand out from the floor.
    EXPECT_GT(brightness(cannon->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f)), 0.3f);
    float line = 0.0f; // dashed: the brightest of a few points along its first stretch
    for (int i = 0; i <= 10; ++i)
        line = std::max(line, brightness(glm::mix(cannon->aimLine->WorldPosition(0),
                                                  cannon->aimLine->WorldPosition(1), i / 10.0f)));
    EXPECT_GT(line, 0.5f);
    int flying = 0, lit = 0;
    for (Balls::Ball* b : ObjectPool<Balls::Ball>::GetList())
        if (b->IsFlying()) {
            ++flying;
            lit += brightness(b->GetTransform().Position()) > 0.5f;
        }
    EXPECT_GE(flying, 2);
    EXPECT_GE(lit, flying - 1);
    app.Shutdown();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

} // namespace
