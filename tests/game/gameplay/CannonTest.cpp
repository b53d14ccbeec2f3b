// The cannon: launch, the queue, aiming through the real pointer path, firing, the double shot, the
// extra ball, health and the damage sound limit.
#include "FlowFixture.h"

#include "game/audio/AudioManager.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/perks/PerkParameters.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Orvane;
using Orvane::Balls::Ball;
using Orvane::Gameplay::Cannon;

namespace {

class CannonTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        WriteCampaign({{{{0.0f, 20.0f, 1000}}, {}}});
        hud = Engine::GameObject::Create("HUD");
        screens.hud = &hud->GetTransform();
        EventBus::BallLaunched.Subscribe(this, [this] { ++launches; });
    }
    void Press(float x, float y = 300.0f) {
        Engine::Input::InjectDown({x, y});
        Step(1);
    }
    void Move(float x, float y = 300.0f) {
        Engine::Input::InjectMove({x, y});
        Step(1);
    }
    void Release(float x, float y = 300.0f) {
        Engine::Input::InjectUp({x, y});
        Step(1);
    }
    std::vector<int> QueueLevels() const {
        std::vector<int> levels;
        for (Ball* b : cannon->Queue())
            levels.push_back(b->Level());
        return levels;
    }
    TestHealthBar* Bar() const { return dynamic_cast<TestHealthBar*>(cannon->HealthBar()); }

    RecordingScreens screens;
    Engine::GameObject* hud = nullptr;
    int launches = 0;
};

TEST_F(CannonTest, TheLaunchShowsTheCannonWithItsHealthAndOneBallPerBoardBall) {
    BuyTalents(3); // +10 health
    SetBoard({3, 5, 5, 1});
    MakeBattle();
    EXPECT_FALSE(cannon->GetGameObject().ActiveSelf());
    EXPECT_EQ(Global::PlayerShip(), cannon);
    PlayLevel(false);
    EXPECT_TRUE(cannon->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(cannon->MaxHealth(), 110.0f);
    EXPECT_FLOAT_EQ(cannon->CurrentHealth(), 110.0f);
    EXPECT_EQ(QueueLevels(), (std::vector<int>{3, 5, 5, 1}));
    // The queue lies behind the pivot (which did not turn with the cannon), one interval apart.
    const auto queue = cannon->Queue();
    for (size_t i = 0; i < queue.size(); ++i)
        EXPECT_NEAR(glm::length(queue[i]->GetTransform().Position() -
                                glm::vec3(0.0f, 0.4f, -4.0f - 0.5f * static_cast<float>(i))),
                    0.0f, 1e-4f);
    // The health bar comes up after the pop-in, full at once; damage moves it with its animation.
    EXPECT_EQ(Bar(), nullptr);
    Step(20);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->GetTransform().Parent(), &hud->GetTransform());
    ASSERT_EQ(Bar()->values.size(), 1u);
    EXPECT_TRUE(Bar()->values[0].immediately);
    cannon->DealDamage(9.2f);
    EXPECT_FLOAT_EQ(Bar()->values.back().current, 100.8f);
    EXPECT_FALSE(Bar()->values.back().immediately);
    cannon->RestoreHealth();
    EXPECT_FLOAT_EQ(Bar()->values.back().current, 110.0f);
    EXPECT_TRUE(Bar()->values.back().immediately);
    // The first press runs the level (before the cannon hears it), and the same press aims.
    EXPECT_FALSE(controller->IsStarted());
    Press(270.0f);
    EXPECT_TRUE(controller->IsStarted());
    EXPECT_TRUE(cannon->IsAiming());
    Release(270.0f);
    EXPECT_EQ(launches, 1);
}

TEST_F(CannonTest, AimingFollowsTheFramesMotionBeyondTheDeadZoneAndStopsAtMaxAngle) {
    SetBoard({1, 1, 1, 1});
    MakeBattle();
    PlayLevel();
    // 540 pixels wide: half a reference pixel per screen pixel, so 0.1 / 0.5 = 0.2 degrees per pixel.
    EXPECT_FLOAT_EQ(cannon->DragPixelsForTurn(20.0f), 100.0f);

    // Inside the dead zone (10 reference = 5 screen pixels) nothing turns; the tap fires straight on.
    Press(270.0f);
    EXPECT_TRUE(cannon->IsAiming());
    EXPECT_TRUE(cannon->IsAimLineShown());
    Move(274.0f);
    EXPECT_FALSE(cannon->IsDragging());
    EXPECT_NEAR(cannon->Yaw(), 0.0f, 1e-4f);
    Release(274.0f);
    EXPECT_EQ(launches, 1);
    EXPECT_FALSE(cannon->IsAimLineShown());
    EXPECT_EQ(cannon->CurrentPhase(), Cannon::Phase::Ready);
    Ball* straight = nullptr;
    for (Ball* b : ObjectPool<Ball>::GetList())
        if (b->IsFlying()) straight = b;
    ASSERT_NE(straight, nullptr);
    const glm::vec3 v = straight->rigidbody->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_GT(v.z, 0.0f);

    // The frame that leaves the dead zone turns by its whole motion: 100 px = 20 degrees.
    Press(100.0f);
    Move(200.0f);
    EXPECT_TRUE(cannon->IsDragging());
    EXPECT_NEAR(cannon->Yaw(), 20.0f, 1e-3f);
    Move(450.0f); // would be 70 degrees
    EXPECT_NEAR(cannon->Yaw(), 60.0f, 1e-3f);
    Release(450.0f);
    Ball* turned = nullptr;
    for (Ball* b : ObjectPool<Ball>::GetList())
        if (b->IsFlying() && b != straight) turned = b;
    ASSERT_NE(turned, nullptr);
    const glm::vec3 dir = glm::normalize(turned->rigidbody->Velocity());
    EXPECT_NEAR(dir.x, std::sin(glm::radians(60.0f)), 1e-3f);
    EXPECT_NEAR(dir.z, std::cos(glm::radians(60.0f)), 1e-3f);

    // The next drag back starts from 60.
    Press(400.0f);
    Move(350.0f);
    EXPECT_NEAR(cannon->Yaw(), 50.0f, 1e-3f);
    // Vertical motion alone never turns.
    Move(350.0f, 600.0f);
    EXPECT_NEAR(cannon->Yaw(), 50.0f, 1e-3f);
    Release(350.0f, 600.0f);

    // A press that starts over the UI is not the cannon's: see MainSceneTest. A reset forgets a press.
    Press(270.0f);
    cannon->ResetState(false);
    EXPECT_FALSE(input->IsPressed());
    Release(270.0f);
    EXPECT_EQ(launches, 3);
}

TEST_F(CannonTest, TheTurnStopsAtMaxAngleOnTheLeftToo) {
    SetBoard({1});
    MakeBattle();
    PlayLevel();
    Press(450.0f);
    Move(350.0f); // -20 degrees
    EXPECT_NEAR(cannon->Yaw(), -20.0f, 1e-3f);
    Move(20.0f); // would be -86
    EXPECT_NEAR(cannon->Yaw(), -60.0f, 1e-3f);
    Move(70.0f); // back by 10 from the clamp, not from where the pointer would have taken it
    EXPECT_NEAR(cannon->Yaw(), -50.0f, 1e-3f);
    Release(70.0f);
}

TEST_F(CannonTest, TheDeadZoneIsMeasuredInReferencePixels) {
    // 540 x 960: one screen pixel is two reference pixels both ways; the dead zone is 10 reference.
    struct Case {
        float dx, dy;
        bool drags;
    };
    const Case cases[] = {{4, 0, false}, {6, 0, true},  {0, 4, false},
                          {0, 6, true},  {3, 3, false}, {4, 4, true}};
    SetBoard({1});
    MakeBattle();
    PlayLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved " << c.dx << ", " << c.dy);
        Press(270.0f, 300.0f);
        Move(270.0f + c.dx, 300.0f + c.dy);
        EXPECT_EQ(cannon->IsDragging(), c.drags);
        Release(270.0f + c.dx, 300.0f + c.dy);
    }
}

TEST_F(CannonTest, AnEmptyQueueFiresNothingAndWaitsUntilABallComesBack) {
    SetBoard({1});
    MakeBattle();
    PlayLevel();
    Press(270.0f);
    Release(270.0f);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(cannon->CurrentPhase(), Cannon::Phase::Waiting);
    Press(270.0f);
    EXPECT_FALSE(cannon->IsAimLineShown()); // nothing to aim with
    Release(270.0f);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(cannon->CurrentPhase(), Cannon::Phase::Waiting);
    Ball* ball = ObjectPool<Ball>::GetList().front();
    ball->Return();
    EXPECT_EQ(cannon->CurrentPhase(), Cannon::Phase::Ready);
    EXPECT_EQ(cannon->Queue(), std::vector<Ball*>{ball});
}

TEST_F(CannonTest, ADoubleShotRejoinsTheQueueOnceAfterBothFlightsWhicheverEndsFirst) {
    SetBoard({2, 1});
    MakeBattle();
    PlayLevel();
    cannon->EnableDoubleShot(0.6f);
    Perks::ExplosiveBallsPerkParameters explosive;
    explosive.Apply();
    for (bool copyFirst : {false, true}) {
        SCOPED_TRACE(copyFirst ? "the copy ends first" : "the ball ends first");
        Ball* ball = cannon->Queue().front();
        int ballReturns = 0;
        ball->Returned.Subscribe(this, [&] { ++ballReturns; });
        Press(270.0f);
        Release(270.0f);
        EXPECT_TRUE(cannon->IsInputDisabled());
        EXPECT_TRUE(ball->IsWaitingForPhantom());
        Ball* copy = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                for (Ball* b : ObjectPool<Ball>::GetList())
                    if (b->IsPhantom() && b->IsFlying()) copy = b;
                return copy != nullptr;
            },
            30));
        EXPECT_FALSE(cannon->IsInputDisabled());
        EXPECT_EQ(copy->Level(), 0);
        EXPECT_TRUE(copy->IsExplosive()); // explodes like the ball it copies
        EXPECT_FLOAT_EQ(copy->Damage(), ball->Damage());
        EXPECT_FLOAT_EQ(ball->AdditionalDamageMultiplier(), 0.6f);
        EXPECT_FLOAT_EQ(copy->Diameter(), ball->Diameter());
        Engine::Ref<Ball> copyRef(copy);
        if (copyFirst) {
            copy->Return();
            EXPECT_FALSE(ball->IsWaitingForPhantom());
            EXPECT_EQ(ballReturns, 0);
            ball->Return();
        } else {
            ball->Return();
            EXPECT_FALSE(ball->GetGameObject().ActiveSelf()); // waits hidden for its copy
            EXPECT_EQ(ballReturns, 0);
            copy->Return();
            EXPECT_TRUE(ball->GetGameObject().ActiveSelf());
        }
        EXPECT_EQ(ballReturns, 1);
        const auto queue = cannon->Queue();
        EXPECT_EQ(std::count(queue.begin(), queue.end(), ball), 1);
        EXPECT_EQ(queue.back(), ball);
        Step(1);
        EXPECT_FALSE(copyRef); // copies are destroyed when they return
        ball->Returned.UnsubscribeAll(this);
    }
    // A double shot released just before the level ends gets no copy, and the cannon stays disabled.
    Press(270.0f);
    Release(270.0f);
    cannon->ResetState(true);
    Step(20);
    for (Ball* b : ObjectPool<Ball>::GetList())
        EXPECT_FALSE(b->IsPhantom() && b->IsFlying());
    EXPECT_TRUE(cannon->IsInputDisabled());
    EXPECT_EQ(cannon->CurrentPhase(), Cannon::Phase::Disabled);
}

TEST_F(CannonTest, TheExtraBallIsOfTheHighestLevelAndCarriesThePerksTaken) {
    SetBoard({3, 5, 5});
    MakeBattle();
    PlayLevel();
    Perks::DamagePerkParameters damage;
    damage.Apply();
    Perks::BigBallPerkParameters big;
    big.scale = 1.5f;
    big.Apply();
    Perks::AddBallPerkParameters extra;
    extra.Apply();
    EXPECT_EQ(QueueLevels(), (std::vector<int>{3, 5, 5, 5}));
    Ball* added = cannon->Queue().back();
    EXPECT_FLOAT_EQ(added->AdditionalDamage(), 1.25f);
    EXPECT_FLOAT_EQ(added->Damage(), 16.0f * 1.25f);
    EXPECT_FLOAT_EQ(added->Diameter(), 0.75f);
    EXPECT_FLOAT_EQ(cannon->BallsScale(), 1.5f);
    // Re-laid with the size factor: head at (s - 1) x 0.5 behind the pivot, then interval x s.
    const auto queue = cannon->Queue();
    EXPECT_NEAR(queue[0]->GetTransform().Position().z, -4.0f - 0.25f, 1e-4f);
    EXPECT_NEAR(queue[3]->GetTransform().Position().z, -4.0f - 0.25f - 3 * 0.75f, 1e-4f);
}

TEST_F(CannonTest, CubesInOneFrameTakeTheirSumWithOneDamageSoundAndTheCannonDiesOnce) {
    WriteAsset("DataBanks/SoundBank.json",
               R"({"items": [{"id": 28, "name": "CannonDamage", "soundList": ["Sounds/Damage"]}]})");
    WriteAsset("Templates/TestCannon.json", R"({"name": "Cannon", "components": [
        {"type": "Cannon", "aimLine": "", "damageSound": 28, "destroyVFX": ""}]})");
    WriteCampaign({{{{-2.0f, 2.0f, 5}, {0.0f, 2.0f, 6}, {2.0f, 2.0f, 7}, {0.0f, 20.0f, 50}}, {}}});
    auto* audio = Engine::GameObject::Create("AudioManager")->AddComponent<Audio::AudioManager>();
    auto damageSounds = [audio] {
        int n = 0;
        for (Engine::Transform* t : audio->GetTransform().Children())
            if (t->GetGameObject().Name() == "CannonDamage" && !t->GetGameObject().IsDestroying()) ++n;
        return n;
    };
    int destroyed = 0;
    EventBus::PlayerShipDestroyed.Subscribe(this, [&] { ++destroyed; });
    MakeBattle();
    PlayLevel();
    ASSERT_TRUE(StepUntil([&] { return cannon->CurrentHealth() < 100.0f; }, 120));
    EXPECT_FLOAT_EQ(cannon->CurrentHealth(), 100.0f - 18.0f);
    EXPECT_EQ(damageSounds(), 1);
    Step(7); // 0.1 s later the next hit sounds again
    cannon->DealDamage(1.0f);
    EXPECT_EQ(damageSounds(), 2);
    cannon->DealDamage(90.0f);
    cannon->DealDamage(5.0f);
    EXPECT_TRUE(cannon->IsDead());
    EXPECT_FLOAT_EQ(cannon->CurrentHealth(), 0.0f);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
