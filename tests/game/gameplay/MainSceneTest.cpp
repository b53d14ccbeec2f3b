// The shipped main scene plays a whole level: a bot presses, drags and releases the pointer aimed at
// the cubes, takes the first perk offered whenever a perk cube falls, and plays until the level is won.
#include "FlowFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/balls/BallsManager.h"
#include "game/core/Constants.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/Level.h"
#include "game/talents/TalentsManager.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Orvane;
using Orvane::Gameplay::Cannon;
using Orvane::Gameplay::Cube;

namespace {

class MainScene : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Global::BallsManager().Initialize();
        Global::TalentsManager().Initialize();
        Global::PerksManager().Initialize();
    }
    /// Loads the scene and prepares, launches and wires the level as the game controller does.
    void Load() {
        ASSERT_NE(Engine::SceneManager::LoadScene("Scenes/Main"), nullptr);
        controller = Flow::LevelController::Current();
        ASSERT_NE(controller, nullptr);
        cannon = Cannon::Current();
        ASSERT_NE(cannon, nullptr);
        ASSERT_NE(Gameplay::CannonInput::Current(), nullptr);
        Gameplay::CannonInput::InputPress.Subscribe(this, [this] { controller->RunLevel(); });
        controller->PrepareLevel();
        Step(1);
        controller->StartLevel();
        Step(20);
    }
    /// One shot through the pointer: press, leave the dead zone, turn towards `target`, release.
    void Shoot(const glm::vec3& target) {
        const glm::vec3 from = cannon->GetTransform().Position();
        const float limit = cannon->maxAngle - 1.0f;
        const float desired =
            std::clamp(glm::degrees(std::atan2(target.x - from.x, target.z - from.z)), -limit, limit);
        const float turn = cannon->DragPixelsForTurn(desired - cannon->Yaw());
        // The dead zone swallows the motion before it; the frame that leaves it turns by its motion.
        const float out = (cannon->deadZone * Constants::ScreenWidthAspect() + 2.0f) *
                          (cannon->Yaw() > 0.0f ? -1.0f : 1.0f);
        const float x = static_cast<float>(Engine::Input::ScreenWidth()) * 0.5f, y = 300.0f;
        Engine::Input::InjectDown({x, y});
        Step(1);
        Engine::Input::InjectMove({x + out, y});
        Step(1);
        Engine::Input::InjectMove({x + turn, y});
        Step(1);
        EXPECT_NEAR(cannon->Yaw(), desired, 0.05f);
        Engine::Input::InjectUp({x + turn, y});
        Step(1);
        ++shots;
    }
    /// The standing cube the bot aims at: the nearest to the danger line, alternating sides.
    const Cube* Target() const {
        const auto& cubes = controller->RegisteredCubes();
        if (cubes.empty()) return nullptr;
        auto nearest = std::min_element(cubes.begin(), cubes.end(), [](const Cube* a, const Cube* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        return cubes[(static_cast<size_t>(nearest - cubes.begin()) + static_cast<size_t>(shots) * 7) %
                     cubes.size()];
    }

    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            Step(1);
        return done();
    }

    RecordingScreens screens;
    RecordingGameController game;
    Flow::LevelController* controller = nullptr;
    Cannon* cannon = nullptr;
    int shots = 0;
};

TEST_F(MainScene, ABotWinsTheFirstLevelThroughThePointer) {
    Engine::Log::Capture capture;
    Load();
    ASSERT_NE(controller->CurrentLevel(), nullptr);
    EXPECT_GT(controller->MaxCubes(), 10);
    EXPECT_TRUE(cannon->GetGameObject().ActiveSelf());
    EXPECT_EQ(cannon->Queue().size(), Global::BallsManager().GetBallLevels().size());
    EXPECT_TRUE(controller->UseStarterPerks());

    int perkChoices = 0, perkCubes = 0, perkCubesDestroyed = 0;
    for (const Cube* c : controller->RegisteredCubes())
        if (c->HasPerk()) ++perkCubes;
    EventBus::CubeDestroyed.Subscribe(this, [&](Cube* c) {
        if (c->HasPerk()) ++perkCubesDestroyed;
    });
    int frames = 0;
    const int limit = 60 * 240;
    while (frames < limit && !controller->IsCompleted()) {
        if (screens.perksShown) {
            // The perks screen waits (the game is paused) until the bot chooses.
            EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
            Step(10);
            screens.Choose(0);
            ++perkChoices;
            frames += 10;
            continue;
        }
        const Cube* target = Target();
        if (cannon->Queue().empty() || !target) {
            Step(1);
            ++frames;
            continue;
        }
        Shoot(target->GetTransform().Position());
        frames += 4;
        Step(6);
        frames += 6;
    }
    ASSERT_TRUE(controller->IsCompleted()) << "not over after " << frames << " frames, " << shots << " shots";
    EXPECT_FALSE(cannon->IsDead());
    EXPECT_TRUE(controller->RegisteredCubes().empty());
    EXPECT_EQ(Global::PlayerProgress().CompletedLevels(), 1);
    EXPECT_GE(perkChoices, 1) << perkCubes << " perk cubes, " << perkCubesDestroyed << " destroyed; "
                              << frames << " frames, " << shots << " shots";
    ASSERT_TRUE(StepUntil([&] { return !screens.results.empty(); }, 600));
    EXPECT_EQ(screens.results[0].Status, Levels::ELevelCompletionStatus::Success);
    EXPECT_GT(screens.results[0].SoftReward, 0);
    EXPECT_EQ(screens.results[0].HardReward, Global::GeneralParameters().LevelHardReward());
    // Continue: back to the lobby.
    controller->LeaveLevel();
    EXPECT_EQ(game.leaves, 1);
    EXPECT_TRUE(Global::PerksManager().SelectedPerks().empty());
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    RecordProperty("frames", frames);
    RecordProperty("shots", shots);
}

TEST_F(MainScene, APressOverTheUIIsNotTheCannons) {
    Load();
    // A full-screen raycast target stands for a screen or popup over the field.
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::GameObject* panel = Engine::UI::CreateUIObject("Panel", &canvas->GetTransform());
    panel->AddComponent<Engine::UI::Image>();
    Engine::UI::RectTransform::Of(*panel).Stretch();
    Step(2);
    int presses = 0;
    Gameplay::CannonInput::InputPress.Subscribe(this, [&] { ++presses; });
    Engine::Input::InjectDown({270.0f, 300.0f});
    Step(1);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(controller->IsStarted());
    Engine::Input::InjectUp({270.0f, 300.0f});
    Step(1);
    Engine::DestroyImmediate(canvas);
    Step(1);
    Engine::Input::InjectDown({270.0f, 300.0f});
    Step(1);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(controller->IsStarted());
    EXPECT_TRUE(cannon->IsAiming());
}

TEST_F(MainScene, FastBallsEndTheirFlightOnTheFloorFromEveryAngle) {
    // Shipped balls at the shipped speed, sent down the field at the floor behind the cannon from
    // every side: each ends at the floor within a second, none stops against a wall.
    Load();
    for (float x : {-5.5f, -3.0f, 0.0f, 2.5f, 5.5f})
        for (float dx : {-0.6f, 0.0f, 0.6f}) {
            SCOPED_TRACE(testing::Message() << "x " << x << ", dx " << dx);
            Engine::GameObject* o = Engine::Instantiate(Global::BallsManager().GetBallByLevel(1));
            auto* ball = o->GetComponent<Balls::Ball>();
            ball->SetLevel(1);
            ball->rigidbody->Teleport({x, 0.4f, 2.0f});
            bool returned = false;
            ball->Returned.Subscribe(this, [&] { returned = true; });
            ball->Launch(glm::normalize(glm::vec3(dx, 0.0f, -1.0f)));
            EXPECT_TRUE(StepUntil([&] { return returned; }, 60));
            Engine::DestroyImmediate(o);
        }
}

} // namespace
