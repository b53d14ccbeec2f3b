/*
 * Tests work that is put off to a later frame: delayed actions, value animations, waits on tweens,
 * and timers. Each test schedules something, steps frames of 1/60 s and checks which callbacks
 * have run. Scaled time stops while the game is paused, so delays and timers freeze although
 * frames go on. Callbacks capture locals by reference, so a test must step far enough for them to
 * finish or be dropped before it returns.
 */
#include "support/GameTest.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/Global.h"
#include "game/core/Timer.h"
#include "game/core/UpdateSystem.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

class Deferred : public Testing::GameTest {};

TEST_F(Deferred, ActionsWaitForTheirMomentAndDelaysStandStillWhilePaused) {
    std::vector<std::string> seen;
    CoroutinesHolder& h = *Global::CoroutinesHolder();
    h.InvokeAfterDelay(0.0f, [&] { seen.push_back("delay0"); });
    h.InvokeAfterDelay(0.5f, [&] { seen.push_back("delay0.5"); });
    h.InvokeOnNextFrame([&] { seen.push_back("next"); });
    h.InvokeAfterEndOfFrame([&] { seen.push_back("end"); });
    EXPECT_TRUE(seen.empty()); // nothing runs inside the calls
    GamePause::Pause();
    Step();
    // A delay of 0 needs no scaled time to pass, so it runs even in a paused frame. The order is
    // also fixed: the end-of-frame action comes last although the next-frame one was queued just
    // before it.
    EXPECT_THAT(seen, ElementsAre("delay0", "next", "end"));
    Step(120);
    EXPECT_EQ(seen.size(), 3u); // scaled delay frozen
    GamePause::Unpause();
    // 0.5 s is 30 frames, and one more allows for rounding.
    Step(31);
    EXPECT_THAT(seen, ElementsAre("delay0", "next", "end", "delay0.5"));
}

TEST_F(Deferred, AnActionWhoseOwnerDiedIsSkipped) {
    bool called = false;
    auto* owner = Engine::GameObject::Create("owner");
    // The second argument ties the action to the owner, which is destroyed before the next frame
    // can run it.
    Global::CoroutinesHolder()->InvokeOnNextFrame([&] { called = true; }, owner);
    Engine::DestroyImmediate(owner);
    Step(2);
    EXPECT_FALSE(called);
}

TEST_F(Deferred, AnimateValueReportsFromFirstAndToLastInProportionToScaledTime) {
    std::vector<float> values;
    Global::CoroutinesHolder()->AnimateValue(0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); });
    // The start value is reported inside the call itself, so 30 frames later there are 31 values,
    // and the last is 10 * 30/60 = 5.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 0.0f);
    Step(30);
    ASSERT_EQ(values.size(), 31u);
    EXPECT_NEAR(values[30], 5.0f, 1e-4f);
    GamePause::Pause();
    Step(10);
    EXPECT_NEAR(values.back(), 5.0f, 1e-4f); // still reported each frame, not moving
    GamePause::Unpause();
    // Only 30 frames of animation remain. The spare ones check that it ends on exactly 10 and does
    // not overshoot.
    Step(60);
    EXPECT_EQ(values.back(), 10.0f);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i - 1], values[i]);
    const size_t count = values.size();
    Step(5);
    EXPECT_EQ(values.size(), count); // ended

    std::vector<float> instant;
    Global::CoroutinesHolder()->AnimateValue(2.0f, 4.0f, 0.0f, [&](float v) { instant.push_back(v); });
    Step();
    // With no duration there is nothing in between, but both end values are still reported.
    EXPECT_THAT(instant, ElementsAre(2.0f, 4.0f));
}

TEST_F(Deferred, WaitForTweenKeepsTheTweensOwnCallbacks) {
    float value = 0.0f;
    bool ownCallback = false, finished = false;
    Engine::TweenHandle tween = Engine::Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) {
                                    value = v;
                                }).OnComplete([&] { ownCallback = true; });
    // The wait must not replace the OnComplete set above. The tween needs 15 frames, so 30 leave
    // room for both callbacks.
    Global::CoroutinesHolder()->WaitForTween(tween, [&] { finished = true; });
    Step(30);
    EXPECT_TRUE(ownCallback);
    EXPECT_TRUE(finished);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(Deferred, WaitForTweenOnACompletedTweenFinishesAtTheNextCheckAndOnAKilledOneNever) {
    bool finished = false;
    Engine::TweenHandle done = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    // Completed before the wait begins, so the wait has to look at the tween's state and cannot
    // depend on a completion event still to come.
    done.Complete();
    Global::CoroutinesHolder()->WaitForTween(done, [&] { finished = true; });
    EXPECT_FALSE(finished);
    Step();
    EXPECT_TRUE(finished);

    bool killedFinished = false;
    Engine::TweenHandle killed = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    Engine::RoutineHandle wait =
        Global::CoroutinesHolder()->WaitForTween(killed, [&] { killedFinished = true; });
    // Lets the wait run for a few frames first, so the kill happens in the middle of it.
    Step(5);
    killed.Kill();
    Step(120);
    EXPECT_FALSE(killedFinished);
    EXPECT_FALSE(wait.IsRunning()); // the wait does not linger forever
}

TEST_F(Deferred, TimersFireOnceOnScaledTime) {
    int fired = 0;
    auto zero = Timer::Create(0.0f, [&] { ++fired; });
    Step();
    EXPECT_EQ(fired, 1); // an interval of 0 fires in its first update
    Step(5);
    EXPECT_EQ(fired, 1);

    fired = 0;
    std::weak_ptr<Timer> unkept;
    {
        auto t = Timer::Create(0.5f, [&] { ++fired; });
        // A weak pointer does not keep the timer alive, so once the block ends only the update
        // loop can be holding it.
        unkept = t;
    }
    GamePause::Pause();
    Step(60);
    EXPECT_EQ(fired, 0);
    GamePause::Unpause();
    Step(31);
    EXPECT_EQ(fired, 1); // fired although nobody kept it
    Step();
    EXPECT_TRUE(unkept.expired()); // and let go once it left the loop
}

TEST_F(Deferred, ATimerFiresOnTheFrameItsIntervalIsReachedExactly) {
    int fired = 0;
    auto t = std::make_shared<Timer>(1.0f);
    t->OnEnd = [&] { ++fired; };
    t->Start();
    // UpdateObject is called by hand because steps of 1/60 s are not exact in binary and could not
    // land on the interval precisely. Firing at exactly 1.0 requires the comparison to include
    // equality.
    for (int frame = 1; frame <= 3; ++frame)
        t->UpdateObject(UpdateLayer::Update, 0.25f); // exact in binary: 0.25, 0.5, 0.75
    EXPECT_EQ(fired, 0);
    t->UpdateObject(UpdateLayer::Update, 0.25f); // 1.0 exactly
    EXPECT_EQ(fired, 1);
}

TEST_F(Deferred, StopKeepsTheCountAndStartRestartsIt) {
    int fired = 0;
    auto t = std::make_shared<Timer>(1.0f);
    t->OnEnd = [&] { ++fired; };
    t->Start();
    Step(30);
    t->Stop();
    Step(60);
    EXPECT_EQ(fired, 0);
    // The 60 frames after Stop added nothing, and the half second already counted can still be
    // read.
    EXPECT_NEAR(t->Elapsed(), 0.5f, 0.02f);
    t->Start();
    // 59 frames make 59/60 s, just short of the interval. Had Start kept the earlier 0.5 s, the
    // timer would have fired about halfway through.
    Step(59);
    EXPECT_EQ(fired, 0);
    Step(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(Deferred, StartingARunningTimerRegistersItTwice) {
    int fired = 0;
    auto t = std::make_shared<Timer>(1.0f);
    t->OnEnd = [&] { ++fired; };
    t->Start();
    Step();
    t->Start(); // back to 0, and counted twice per frame from now on
    Step(29);
    EXPECT_EQ(fired, 0);
    // Two registrations advance the same count, so 29 frames add 58 steps of 1/60 s.
    EXPECT_NEAR(t->Elapsed(), 58.0f / 60.0f, 1e-4f);
    // The first of these frames brings the count to about 60/60 and the second takes it clearly
    // past, whatever the rounding.
    Step(2);
    EXPECT_EQ(fired, 2); // each registration fires once, then both leave
    Step(60);
    EXPECT_EQ(fired, 2);
}

} // namespace
