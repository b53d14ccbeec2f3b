// The designer curve of the glow fade and the router of named animation events.
#include "support/GameTest.h"

#include "engine/scene/GameObject.h"
#include "game/gameplay/effects/AnimationCurve.h"
#include "game/gameplay/effects/AnimationEventsInterceptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;

namespace {

// Covers a curve without keys, straight interpolation and the smooth blend, reusing one set of
// keys so that the last two can be compared at the same times.
TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsOutsideThem) {
    AnimationCurve empty;
    // Without keys the curve returns the time itself, limited at the top to 1.
    EXPECT_FLOAT_EQ(empty.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(empty.Evaluate(2.0f), 1.0f);

    AnimationCurve curve;
    Engine::ReadContext ctx("curve");
    ASSERT_TRUE(
        Engine::FromJsonText(R"({"keys": [[1, 1], [0, 0], [0.5, 0.8]], "smooth": false})", curve, ctx));
    // The JSON lists the keys out of order on purpose; they are sorted by time before the first
    // evaluation.
    curve.SortKeys();
    struct Case {
        float time, value;
    };
    // Halfway from (0, 0) to (0.5, 0.8) gives 0.4, and halfway from (0.5, 0.8) to (1, 1) gives
    // 0.9. Times before the first key or after the last take that key's value.
    for (Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.25f, 0.4f}, Case{0.5f, 0.8f},
                   Case{0.75f, 0.9f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f}})
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.time;

    // The smooth blend eases in and out and never leaves the range of its keys.
    curve.smooth = true;
    // The straight line gives 0.16 at time 0.1, so a smaller value proves the slow start. At the
    // middle of the segment both blends meet at 0.4.
    EXPECT_LT(curve.Evaluate(0.1f), 0.16f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.4f, 1e-6f);
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        EXPECT_GE(curve.Evaluate(t), 0.0f);
        EXPECT_LE(curve.Evaluate(t), 1.0f);
    }
}

class AnimationEvents : public Testing::GameTest {};

struct Listener : Engine::Component {
    ENGINE_COMPONENT(Listener)
public:
    // Must be set before an event reaches OnShot, which dereferences it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnShot() { log->push_back("shot"); }
};

TEST_F(AnimationEvents, NamedEventsReachTheirSubscribersOnly) {
    auto* interceptor = Engine::GameObject::Create("Animated")->AddComponent<AnimationEventsInterceptor>();
    std::vector<std::string> log;
    auto* listener = Engine::GameObject::Create("Listener")->AddComponent<Listener>();
    listener->log = &log;
    interceptor->Subscribe("Shot", listener, &Listener::OnShot);
    // The address of the log serves only as the subscriber's identity, which a lambda lacks;
    // UnsubscribeAll uses it below.
    interceptor->Subscribe("Shot", &log, [&] { log.push_back("lambda"); });
    interceptor->Subscribe("Reload", &log, [&] { log.push_back("reload"); });

    interceptor->FireEvent("Shot");
    interceptor->FireEvent("Nobody");
    // Handlers run in the order they subscribed, and an event without subscribers does nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"shot", "lambda"}));

    interceptor->Unsubscribe("Shot", listener, &Listener::OnShot);
    interceptor->Unsubscribe("Unknown", listener, &Listener::OnShot);
    // Removes this owner's handlers for one event name only: its "Shot" lambda stays and still
    // fires below.
    interceptor->UnsubscribeAll("Reload", &log);
    log.clear();
    interceptor->FireEvent("Shot");
    interceptor->FireEvent("Reload");
    EXPECT_EQ(log, (std::vector<std::string>{"lambda"}));

    // A dead subscriber is skipped; a handler that destroys the interceptor at once is safe.
    interceptor->Subscribe("Shot", listener, &Listener::OnShot);
    Engine::DestroyImmediate(&listener->GetGameObject());
    // Subscribed last, so the logging lambda has already run when this handler destroys the
    // interceptor. Neither the interceptor nor the listener may be used after the event.
    interceptor->Subscribe("Shot", &log, [&] { Engine::DestroyImmediate(&interceptor->GetGameObject()); });
    log.clear();
    interceptor->FireEvent("Shot");
    EXPECT_EQ(log, (std::vector<std::string>{"lambda"}));
}

} // namespace
