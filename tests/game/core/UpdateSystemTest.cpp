/*
 * Tests the dispatcher that calls registered objects once per frame phase, and the pause that goes
 * with it. Probes append each call to a log shared within the fixture, so a test registers them,
 * runs a frame and compares who was called, in which layer and with which delta. Registrations
 * made during a pass wait for that layer's next pass, and much of the file checks the consequences
 * of this. The last tests use a component as registrant, because its object can be destroyed while
 * it is still registered.
 */
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/UpdateSystem.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

struct Call {
    std::string who;
    UpdateLayer layer;
    float delta;
    // Compares the deltas exactly, which works because the expected values are computed the same
    // way, as 1.0f / 60.
    bool operator==(const Call&) const = default;
};

// Records every call and runs an optional action inside it.
class Probe : public IUpdatable {
public:
    Probe(std::string name, std::vector<Call>& log) : name(std::move(name)), log(log) {}
    void UpdateObject(UpdateLayer layer, float deltaTime) override {
        // Records before running the action, so a call whose action throws still appears in the
        // log.
        log.push_back({name, layer, deltaTime});
        if (action) action();
    }
    std::string name;
    std::vector<Call>& log;
    std::function<void()> action;
};

std::vector<std::string> Names(const std::vector<Call>& calls) {
    std::vector<std::string> names;
    for (const Call& c : calls)
        names.push_back(c.who);
    return names;
}

class UpdateLoop : public Testing::GameTest {
protected:
    // Declared before the probes, which keep a reference to it, so it is built first and destroyed
    // last.
    std::vector<Call> log;
    Probe a{"a", log}, b{"b", log}, c{"c", log};
    void Frame() {
        // Leaves only the calls of the coming frame in the log.
        log.clear();
        Step();
    }
};

TEST_F(UpdateLoop, ChangesMadeDuringAPassApplyFromTheNextPass) {
    // `a` must be registered before `b`, so that its action runs while `b` is still waiting for
    // its turn in the same pass.
    UpdateSystem::AddToUpdate(&a, UpdateLayer::Update);
    UpdateSystem::AddToUpdate(&b, UpdateLayer::Update);
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("a", "b"));

    // a removes b (later in the list) and adds c: b still runs now, c only from the next pass.
    a.action = [&] {
        UpdateSystem::RemoveFromUpdate(&b, UpdateLayer::Update);
        UpdateSystem::AddToUpdate(&c, UpdateLayer::Update);
        a.action = nullptr;
    };
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("a", "b"));
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("a", "c"));
}

TEST_F(UpdateLoop, RegistrationIntoAnotherLayerDuringAPassStartsWithThatLayersNextPass) {
    UpdateSystem::AddToUpdate(&a, UpdateLayer::Update);
    a.action = [&] {
        UpdateSystem::AddToUpdate(&b, UpdateLayer::LateUpdate);
        a.action = nullptr;
    };
    Frame();
    // LateUpdate's pass of this same frame is its next pass.
    EXPECT_THAT(log, ElementsAre(Call{"a", UpdateLayer::Update, 1.0f / 60},
                                 Call{"b", UpdateLayer::LateUpdate, 1.0f / 60}));
}

TEST_F(UpdateLoop, PendingListSemantics) {
    // add + remove before the pass: left out.
    UpdateSystem::AddToUpdate(&a, UpdateLayer::Update);
    UpdateSystem::RemoveFromUpdate(&a, UpdateLayer::Update);
    // removing something never added: nothing.
    UpdateSystem::RemoveFromUpdate(&c, UpdateLayer::Update);
    // added twice: called twice per pass until removed twice.
    UpdateSystem::AddToUpdate(&b, UpdateLayer::Update);
    UpdateSystem::AddToUpdate(&b, UpdateLayer::Update);
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("b", "b"));
    // Each removal takes off one registration, so `b` goes from two calls per pass to one.
    UpdateSystem::RemoveFromUpdate(&b, UpdateLayer::Update);
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("b"));
    // remove and re-add an object that is registered: registered once.
    UpdateSystem::RemoveFromUpdate(&b, UpdateLayer::Update);
    UpdateSystem::AddToUpdate(&b, UpdateLayer::Update);
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("b"));
    UpdateSystem::RemoveFromUpdate(&b, UpdateLayer::Update);
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(UpdateLoop, MasksSelectLayersAndAFrameRunsThemInOrder) {
    // A mask of 0 selects no layer, so `a` must not show up at all. 15 is 1 + 2 + 4 + 8 and
    // selects all four layers.
    UpdateSystem::AddToUpdate(&a, static_cast<UpdateLayer>(0));
    UpdateSystem::AddToUpdate(&b, static_cast<UpdateLayer>(15));
    Step(2); // the first frame runs no fixed step
    Frame();
    const float dt = 1.0f / 60;
    // The fixed step gets its own fixed delta; the other three layers get the delta of the frame.
    EXPECT_THAT(log, ElementsAre(Call{"b", UpdateLayer::FixedUpdate, Engine::Time::FixedDeltaTime()},
                                 Call{"b", UpdateLayer::Update, dt}, Call{"b", UpdateLayer::LateUpdate, dt},
                                 Call{"b", UpdateLayer::EndOfFrame, dt}));
}

TEST_F(UpdateLoop, PauseGivesZeroDeltasAndNoFixedStepsUntilUnpaused) {
    UpdateSystem::AddToUpdate(&a, static_cast<UpdateLayer>(15));
    Step(2);
    GamePause::Pause();
    GamePause::Pause(); // not counted: one Unpause is enough
    Frame();
    // A pause does not stop the calls: three layers still run with a delta of 0, and only
    // FixedUpdate is missing.
    EXPECT_THAT(log,
                ElementsAre(Call{"a", UpdateLayer::Update, 0.0f}, Call{"a", UpdateLayer::LateUpdate, 0.0f},
                            Call{"a", UpdateLayer::EndOfFrame, 0.0f}));
    GamePause::Unpause();
    Step(2);
    Frame();
    // Four calls mean that the fixed step is back. It comes first, so index 1 is the Update call.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].delta, 1.0f / 60);
}

TEST_F(UpdateLoop, RegistrationBeforeTheDispatcherExistsIsLost) {
    Engine::DestroyImmediate(&updateSystem->GetGameObject());
    ASSERT_EQ(UpdateSystem::Instance(), nullptr);
    // There is no dispatcher to take this registration and it is not kept for later. Objects must
    // therefore register after the dispatcher has been created.
    UpdateSystem::AddToUpdate(&a, UpdateLayer::Update);
    auto* fresh = Engine::GameObject::Create("UpdateSystem")->AddComponent<UpdateSystem>();
    ASSERT_EQ(UpdateSystem::Instance(), fresh);
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(UpdateLoop, ASecondDispatcherDestroysItsObjectAndTheFirstStays) {
    Engine::GameObject* second = Engine::GameObject::Create("Another");
    // The raw pointer cannot tell whether its object still exists; this reference turns false once
    // the object is destroyed.
    Engine::Ref<Engine::GameObject> ref(second);
    // The new component destroys the whole object during this call, so the returned pointer is
    // deliberately not kept.
    second->AddComponent<UpdateSystem>();
    EXPECT_FALSE(ref);
    EXPECT_EQ(UpdateSystem::Instance(), updateSystem);
    UpdateSystem::AddToUpdate(&a, UpdateLayer::Update);
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("a"));
}

TEST_F(UpdateLoop, AThrowingRegistrantEndsOnlyItsOwnPassForThisFrame) {
    // `a` sits in two layers, so the frame can show both sides: the rest of the Update pass is
    // lost, while LateUpdate still reaches `a`.
    UpdateSystem::AddToUpdate(&a, UpdateLayer::Update | UpdateLayer::LateUpdate);
    UpdateSystem::AddToUpdate(&b, UpdateLayer::Update);
    bool thrown = false;
    a.action = [&] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("broken registrant");
        }
    };
    Engine::Log::Capture capture;
    Frame();
    // b (later in Update) was skipped this frame; LateUpdate ran normally.
    EXPECT_THAT(log, ElementsAre(Call{"a", UpdateLayer::Update, 1.0f / 60},
                                 Call{"a", UpdateLayer::LateUpdate, 1.0f / 60}));
    EXPECT_TRUE(capture.Contains("broken registrant"));
    // The failure does not unregister anyone. The list is `a` and `b` from Update, then `a` again
    // from LateUpdate.
    Frame();
    EXPECT_THAT(Names(log), ElementsAre("a", "b", "a"));
}

class Ticking : public Engine::Component, public IUpdatable {
    ENGINE_COMPONENT(Ticking)
public:
    // Points to a counter outside the component, so the count can still be read after the
    // component is destroyed. It has to be set before the first frame, since UpdateObject
    // dereferences it without a check.
    int* calls = nullptr;
    void UpdateObject(UpdateLayer, float) override { ++*calls; }
};

TEST_F(UpdateLoop, ARegistrantDestroyedWithoutUnregisteringIsNeverCalledAgain) {
    int calls = 0;
    auto* t = Engine::GameObject::Create("ticking")->AddComponent<Ticking>();
    t->calls = &calls;
    // Two layers make two calls per frame: 2 after the first step and 4 after the second, in which
    // the object is already marked for destruction.
    UpdateSystem::AddToUpdate(t, UpdateLayer::Update | UpdateLayer::EndOfFrame);
    Step();
    EXPECT_EQ(calls, 2);
    Engine::Destroy(&t->GetGameObject()); // still alive (and called) until the end of this frame
    Step();
    EXPECT_EQ(calls, 4);
    Step(3);
    EXPECT_EQ(calls, 4);
    // The dead registrant must also leave both lists, not just be skipped, or the lists would keep
    // pointers to destroyed objects.
    EXPECT_TRUE(updateSystem->Container(UpdateLayer::Update).Objects().empty());
    EXPECT_TRUE(updateSystem->Container(UpdateLayer::EndOfFrame).Objects().empty());
}

TEST_F(UpdateLoop, ARegistrantDestroyedBeforeItsTurnIsSkippedInThatPass) {
    int calls = 0;
    Probe killer("killer", log);
    auto* t = Engine::GameObject::Create("ticking")->AddComponent<Ticking>();
    t->calls = &calls;
    UpdateSystem::AddToUpdate(&killer, UpdateLayer::Update);
    UpdateSystem::AddToUpdate(t, UpdateLayer::Update);
    killer.action = [&] {
        // Immediate destruction, unlike the test above, so the object is gone before the pass
        // reaches it. A registrant that was only removed at this point would still be called once.
        Engine::DestroyImmediate(&t->GetGameObject());
        killer.action = nullptr;
    };
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(updateSystem->Container(UpdateLayer::Update).Objects(), ElementsAre(&killer));
}

} // namespace
