/*
 * Exercises the event type and the static bus events through one shared log: handlers append to
 * `heard`, and the tests compare its exact contents after raising. Order, skipped listeners and
 * nested calls therefore all show up as list contents. Besides plain raising, the tests cover
 * subscription identity (owner plus method, or owner alone for lambdas), changes made while a
 * raise is running, and owners that are destroyed while still subscribed. Listeners are either
 * plain fixture members or engine components, and only the components are destroyed mid-test.
 */
#include "support/GameTest.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

// At namespace scope so that lambdas without captures can write to it too. It outlives each test,
// which is why the fixture empties it.
std::vector<std::string> heard;

struct Listener {
    std::string name;
    void OnEvent() { heard.push_back(name); }
    void OnOther() { heard.push_back(name + ".other"); }
    void OnCell(int x, int y) {
        heard.push_back(name + "(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
};

class ListeningComponent : public Engine::Component {
    ENGINE_COMPONENT(ListeningComponent)
public:
    void OnEvent() { heard.push_back("component"); }
};

class Events : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        heard.clear();
    }
    Event<> e;
    Listener a{"a"}, b{"b"};
};

TEST_F(Events, RaiseCallsListenersInSubscriptionOrderAndNothingWithoutListeners) {
    e.Raise();
    EXPECT_TRUE(heard.empty());
    // `b` goes first on purpose: sorting by name or by declaration would give a different list
    // than subscription order.
    e.Subscribe(&b, &Listener::OnEvent);
    e.Subscribe(&a, &Listener::OnEvent);
    e.Subscribe(&a, &Listener::OnOther);
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("b", "a", "a.other"));
}

TEST_F(Events, AHandlerIsItsObjectAndMethod) {
    e.Subscribe(&a, &Listener::OnEvent);
    e.Subscribe(&b, &Listener::OnEvent);
    e.Subscribe(&a, &Listener::OnEvent);
    e.Subscribe(&a, &Listener::OnOther);
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("a", "b", "a", "a.other"));
    heard.clear();
    // Removes both registrations of a.OnEvent, and nothing of b or of a's other method.
    e.Unsubscribe(&a, &Listener::OnEvent);
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("b", "a.other"));
    heard.clear();
    e.Unsubscribe(&a, &Listener::OnEvent); // not subscribed any more: nothing
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("b", "a.other"));
}

TEST_F(Events, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener late{"late"};
    bool first = true;
    e.Subscribe(&a, [&] {
        heard.push_back("a");
        if (!first) return;
        first = false;
        e.Unsubscribe(&b, &Listener::OnEvent);  // b comes later: still called this time
        e.Subscribe(&late, &Listener::OnEvent); // not called this time
    });
    e.Subscribe(&b, &Listener::OnEvent);
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("a", "b"));
    heard.clear();
    // By now `first` is false, so the lambda only records itself; `b` has left the list and `late`
    // has joined it.
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("a", "late"));
}

TEST_F(Events, AnEventRaisedInsideAHandlerRunsItsListenersAtOnce) {
    Event<> inner;
    inner.Subscribe(&b, &Listener::OnEvent);
    e.Subscribe(&a, [&] {
        heard.push_back("a:before");
        inner.Raise();
        heard.push_back("a:after");
    });
    // The same event raised from inside its own handler nests too.
    int depth = 0;
    e.Subscribe(&b, [&] {
        // The outer call turns depth from 0 to 1 and raises again. The nested pass runs the first
        // handler, then this lambda with depth 1, which becomes 2 and writes "depth2". Back in the
        // outer call depth is still 2, so it writes "depth2" as well.
        if (depth++ == 0) e.Raise();
        heard.push_back("depth" + std::to_string(depth));
    });
    e.Raise();
    EXPECT_THAT(heard,
                ElementsAre("a:before", "b", "a:after", "a:before", "b", "a:after", "depth2", "depth2"));
}

TEST_F(Events, PayloadsReachTheHandlers) {
    Event<int, int> cell;
    cell.Subscribe(&a, &Listener::OnCell);
    std::string placement;
    Event<std::string> named;
    named.Subscribe(&b, [&](const std::string& p) { placement = p; });
    cell.Raise(3, 1);
    named.Raise("store_free_coins");
    EXPECT_THAT(heard, ElementsAre("a(3,1)"));
    EXPECT_EQ(placement, "store_free_coins");
}

TEST_F(Events, ALambdaOwnerIsItsIdentityForUnsubscribeAll) {
    e.Subscribe(&a, [] { heard.push_back("a:lambda"); });
    e.Subscribe(&a, &Listener::OnEvent);
    e.Subscribe(&b, [] { heard.push_back("b:lambda"); });
    // Takes out the lambda and the method registered under `a` together. A lambda has no method to
    // name, so its owner is the only handle for removing it.
    e.UnsubscribeAll(&a);
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("b:lambda"));
}

TEST_F(Events, ADestroyedObjectThatForgotToUnsubscribeIsSkippedAndDropped) {
    auto* c = Engine::GameObject::Create("listener")->AddComponent<ListeningComponent>();
    e.Subscribe(c, &ListeningComponent::OnEvent);
    e.Subscribe(c, [] { heard.push_back("component:lambda"); });
    e.Subscribe(&a, &Listener::OnEvent);
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("component", "component:lambda", "a"));
    // Nothing unsubscribes `c` here. The next raise has to skip both of its handlers, and the
    // count of 1 afterwards shows that they were dropped from the list, not just passed over.
    Engine::DestroyImmediate(&c->GetGameObject());
    heard.clear();
    e.Raise();
    EXPECT_THAT(heard, ElementsAre("a"));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST_F(Events, AnObjectDestroyedDuringARaiseIsNotCalledLaterInThatRaise) {
    auto* c = Engine::GameObject::Create("listener")->AddComponent<ListeningComponent>();
    // Destruction differs from unsubscribing: a listener unsubscribed during a raise is still
    // called in that raise, but a destroyed one must not be, since its object is gone.
    e.Subscribe(&a, [&] { Engine::DestroyImmediate(&c->GetGameObject()); });
    e.Subscribe(c, &ListeningComponent::OnEvent);
    e.Raise();
    EXPECT_TRUE(heard.empty());
}

TEST_F(Events, TheBusEventsAreIndependentAndSurviveTheirListeners) {
    EventBus::LevelStarted.Subscribe(&a, &Listener::OnEvent);
    EventBus::LevelCompleted.Subscribe(&b, &Listener::OnEvent);
    EventBus::BallChanged.Subscribe(&a, &Listener::OnCell);
    EventBus::LevelStarted.Raise();
    EventBus::BallChanged.Raise(1, 0);
    EXPECT_THAT(heard, ElementsAre("a", "a(1,0)"));
    // The bus events are static and outlive the fixture, while `a` and `b` do not, so their
    // subscriptions must be removed before the test ends. `b` is still subscribed to
    // LevelCompleted up to here, so the raise below would add "b" if clearing missed it.
    EventBus::ClearAllListeners();
    EventBus::LevelCompleted.Raise();
    EXPECT_THAT(heard, ElementsAre("a", "a(1,0)"));
}

} // namespace
