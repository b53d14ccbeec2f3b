/*
 * Runs small coroutines frame by frame and checks when they resume, what ends them and what they
 * leave behind. Each test starts a routine, mostly on the fixture's owner component, moves time on
 * with Step and then looks at what the routine wrote into local variables. Those locals are
 * captured or passed by reference, so they must outlive the routine's last resume. The expected
 * counts rest on 60 steps making up one second.
 */
#include "support/EngineTest.h"

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class Owner : public Component {
    ENGINE_COMPONENT(Owner)
};

// Lives as a local inside a coroutine, so its destructor runs when the coroutine's frame is
// destroyed. This is how a test sees that a routine stopped in mid-wait still releases its locals.
struct Guard {
    bool* released;
    ~Guard() { *released = true; }
};

class Routines_ : public Testing::EngineTest {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("owner")->AddComponent<Owner>();
    }
};

// Notes the frame number before and after the wait, so the size of the vector tells how far the
// routine has come and the difference tells how long it waited.
Routine CountSeconds(std::vector<int64_t>& frames, float seconds) {
    frames.push_back(Time::FrameCount());
    co_await Wait::Seconds(seconds);
    frames.push_back(Time::FrameCount());
}

TEST_F(Routines_, RunsAtOnceUpToItsFirstWaitThenResumesOnTime) {
    std::vector<int64_t> frames;
    Step();
    owner->StartRoutine(CountSeconds(frames, 1.0f));
    ASSERT_EQ(frames.size(), 1u);
    // Stops one frame short of a full second to show that the wait does not end early; the next
    // single step completes it.
    Step(59);
    EXPECT_EQ(frames.size(), 1u);
    Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1] - frames[0], 60);
}

TEST_F(Routines_, ZeroSecondsWaitsForTheNextResume) {
    std::vector<int64_t> frames;
    owner->StartRoutine(CountSeconds(frames, 0.0f));
    EXPECT_EQ(frames.size(), 1u);
    Step();
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(Routines_, ScaledWaitsStandStillAtTimeScaleZeroButFramesAndUnscaledGoOn) {
    std::vector<std::string> seen;
    auto routine = [&]() -> Routine {
        co_await Wait::NextFrame();
        seen.push_back("frame");
        co_await Wait::SecondsUnscaled(0.5f);
        seen.push_back("unscaled");
        co_await Wait::Seconds(0.5f);
        seen.push_back("scaled");
    };
    Time::SetTimeScale(0.0f);
    owner->StartRoutine(routine());
    // One step for NextFrame and 30 for the half second of unscaled time make 31. The scaled wait
    // begins then, and the 300 steps that follow must not move it.
    Step(31);
    EXPECT_THAT(seen, ElementsAre("frame", "unscaled"));
    Step(300);
    EXPECT_THAT(seen, ElementsAre("frame", "unscaled"));
    Time::SetTimeScale(1.0f);
    Step(31);
    EXPECT_THAT(seen, ElementsAre("frame", "unscaled", "scaled"));
}

TEST_F(Routines_, StopsWithItsOwnerAndReleasesItsLocals) {
    struct Case {
        const char* name;
        std::function<void(Owner*)> end;
    };
    std::vector<Case> cases = {
        {"disabled", [](Owner* o) { o->SetEnabled(false); }},
        {"deactivated", [](Owner* o) { o->GetGameObject().SetActive(false); }},
        {"destroyed", [](Owner* o) { Destroy(&o->GetGameObject()); }},
    };
    for (auto& c : cases) {
        Owner* o = GameObject::Create(c.name)->AddComponent<Owner>();
        bool released = false;
        int ticks = 0;
        // Takes pointers as parameters instead of captures: parameters are copied into the
        // coroutine's frame, while captures stay in the lambda object and would depend on its
        // lifetime.
        auto routine = [](bool* released, int* ticks) -> Routine {
            Guard g{released};
            for (;;) {
                co_await Wait::NextFrame();
                ++*ticks;
            }
        };
        RoutineHandle h = o->StartRoutine(routine(&released, &ticks));
        Step(3);
        EXPECT_EQ(ticks, 3) << c.name;
        // After this call the component may be gone, so the checks below use only the locals and
        // the handle, never o.
        c.end(o);
        Step(3);
        EXPECT_EQ(ticks, 3) << c.name;
        EXPECT_TRUE(released) << c.name;
        EXPECT_FALSE(h.IsRunning()) << c.name;
    }
}

TEST_F(Routines_, StopByHandleAndNestedRoutines) {
    std::vector<std::string> seen;
    auto child = [&](std::string name) -> Routine {
        seen.push_back(name + " begins");
        co_await Wait::NextFrame();
        seen.push_back(name + " ends");
    };
    auto parent = [&]() -> Routine {
        co_await child("a");
        co_await child("b");
        seen.push_back("parent ends");
    };
    owner->StartRoutine(parent());
    Step(3);
    EXPECT_THAT(seen, ElementsAre("a begins", "a ends", "b begins", "b ends", "parent ends"));

    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            co_await Wait::NextFrame();
            ++ticks;
        }
    };
    // This routine has no owner whose end could stop it and it loops forever, so the handle is
    // what ends it.
    RoutineHandle h = Routines::Start(forever());
    Step(2);
    h.Stop();
    Step(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Routines_, EndOfFrameResumesInTheSameFrame) {
    std::vector<int64_t> frames;
    auto routine = [&]() -> Routine {
        co_await Wait::NextFrame();
        frames.push_back(Time::FrameCount());
        co_await Wait::EndOfFrame();
        frames.push_back(Time::FrameCount());
    };
    owner->StartRoutine(routine());
    // A single step has to cover both resumes, or the second entry would be missing.
    Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(Routines_, AnExceptionEndsOnlyThatRoutine) {
    Log::Capture log;
    auto bad = []() -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    };
    int ticks = 0;
    auto good = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await Wait::NextFrame();
            ++ticks;
        }
    };
    RoutineHandle b = owner->StartRoutine(bad());
    owner->StartRoutine(good());
    // The bad routine throws at its first resume while the good one still has three to go; its
    // full count shows that the exception did not cut the frame's other routines short.
    Step(4);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(ticks, 3);
}

} // namespace
