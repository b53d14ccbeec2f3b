/*
 * Drives tweens frame by frame through the fixture's Step and checks values, callbacks and handle
 * states. The expected numbers rest on 60 steps per second, so a one-second tween is halfway after
 * 30 steps. Tweens are advanced by Step, while Complete and Kill act on a handle directly. Several
 * tests run a few frames past an end, so that rounding in the summed time cannot decide the
 * result.
 */
#include "support/EngineTest.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include <gmock/gmock.h>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class Tweening : public Testing::EngineTest {};

TEST_F(Tweening, UnscaledRunsAtTimeScaleZeroScaledWaits) {
    float scaled = 0, unscaled = 0;
    Tweens::Value(0, 10, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Value(0, 10, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    // The scale is set after both tweens exist, so the test shows that it is consulted while they
    // run and not just at creation.
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 5, 0.01);
    // This makes 70 frames for a 60-frame tween, so the exact 10 also shows that the value stops
    // at its end.
    Step(40);
    EXPECT_EQ(unscaled, 10);
    Time::SetTimeScale(1);
    // The scaled tween lost no time to the pause: its first 30 counted frames start here and bring
    // it to 5.
    Step(30);
    EXPECT_NEAR(scaled, 5, 0.01);
}

TEST_F(Tweening, CompleteRunsEveryCallbackOnceKillRunsNone) {
    std::vector<std::string> calls;
    float value = 0;
    auto a = Tweens::Value(0, 1, 1.0f, [&](float v) { value = v; });
    // A second OnComplete adds to the first instead of replacing it, and they run in the order
    // they were added.
    a.OnComplete([&] { calls.push_back("first"); }).OnComplete([&] { calls.push_back("second"); });
    a.Complete();
    // Completing a finished tween again must change nothing; the calls list below would otherwise
    // hold four entries.
    a.Complete();
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(a.IsComplete());
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    auto b = Tweens::Value(0, 1, 1.0f, [&](float v) { value = v; }).OnComplete([&] { calls.push_back("b"); });
    Step(10);
    b.Kill();
    Step(100);
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(b.IsComplete());
    EXPECT_EQ(calls.size(), 2u);
    // The first tween left value at 1, so a smaller value also proves that the second one ran
    // before it was killed.
    EXPECT_LT(value, 1);

    // Reaching the end naturally completes too.
    int ends = 0;
    Tweens::Wait(0.5f).OnComplete([&] { ++ends; });
    Step(31);
    EXPECT_EQ(ends, 1);
}

TEST_F(Tweening, TweenOfADeadTargetIsKilledWithoutCallbacks) {
    GameObject* o = GameObject::Create("o");
    bool completed = false;
    auto h = Tweens::Move(&o->GetTransform(), {5, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    // Five of 30 frames: the tween is under way when its target goes.
    Step(5);
    Destroy(o);
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
    h.Complete(); // must not touch the dead object
    EXPECT_FALSE(completed);
}

TEST_F(Tweening, DelayRelativeYoyoAndEases) {
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetLocalPosition({1, 0, 0});
    // The relative target makes the path 1 to 3, since 2 is added to the start. The delay takes 30
    // frames, the way out 30 and the way back 30.
    auto h = Tweens::LocalMove(&o->GetTransform(), {2, 0, 0}, 0.5f)
                 .SetRelative()
                 .SetDelay(0.5f)
                 .SetLoops(2, LoopType::Yoyo)
                 .SetEase(Ease::Linear);
    Step(29);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 1);
    // Frame 30 uses up the delay, so the next 30 frames cover exactly the first leg.
    Step(1);
    Step(30);
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 3, 1e-4);
    // Half of the return leg: 3 - 2 * 0.5 = 2.
    Step(15);
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 2, 1e-3);
    // One frame more than the 15 that remain. Two yoyo loops end at the start value, 1, not at the
    // target.
    Step(16);
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 1, 1e-4);
    EXPECT_TRUE(h.IsComplete());

    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 1), 1);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1); // overshoots
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(Tweening, SequencePlaysInOrderWithCallbacks) {
    std::vector<std::string> order;
    float a = 0, b = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::Value(0, 1, 0.25f, [&](float v) { a = v; }).OnComplete([&] { order.push_back("a"); }))
        .AppendCallback([&] { order.push_back("between"); })
        .Append(Tweens::Value(0, 1, 0.25f, [&](float v) { b = v; }).OnComplete([&] { order.push_back("b"); }))
        .OnComplete([&] { order.push_back("sequence"); });
    // Ten of the first tween's 15 frames. The second must not have written its start value yet or
    // begun to move.
    Step(10);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, 0);
    // 50 frames in total against the 30 that both tweens need.
    Step(40);
    EXPECT_THAT(order, ElementsAre("a", "between", "b", "sequence"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// An endless tween has no last loop, so Complete must settle on the end value of a forward pass,
// whatever the loop type, and still report completion once.
TEST_F(Tweening, CompletingAnEndlessTweenLeavesItsEndValue) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
        float value = -1;
        int ends = 0;
        auto h = Tweens::Value(0, 10, 1.0f, [&](float v) { value = v; })
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, type)
                     .OnComplete([&] { ++ends; });
        Step(20);
        h.Complete();
        EXPECT_FLOAT_EQ(value, 10) << "loop type " << static_cast<int>(type);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(h.IsComplete());
    }
}

TEST_F(Tweening, ACallbackMayKillEveryTweenMidPass) {
    int laterCallbacks = 0;
    float later = 0;
    // Created first, with a wait of six frames, so it fires while the two longer tweens below are
    // still running.
    Tweens::Wait(0.1f).OnComplete([] { Tweens::KillAll(); });
    // No handles kept: the manager's list holds the only reference to these two.
    Tweens::Value(0, 1, 1.0f, [&](float v) { later = v; }).OnComplete([&] { ++laterCallbacks; });
    Tweens::Wait(1.0f).OnComplete([&] { ++laterCallbacks; });
    Step(10);
    const float frozen = later;
    // Two seconds, well past the one-second ends of the killed tweens, so a survivor would have
    // moved or called back.
    Step(120);
    EXPECT_EQ(later, frozen);
    EXPECT_EQ(laterCallbacks, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The manager still works afterwards.
    int ends = 0;
    Tweens::Wait(0.1f).OnComplete([&] { ++ends; });
    Step(10);
    EXPECT_EQ(ends, 1);
}

} // namespace
