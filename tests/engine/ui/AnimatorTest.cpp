// The animator of named states: end reports in unscaled time, the zero-time evaluation, events, tracks.
#include "UITest.h"

#include "engine/core/Time.h"

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

// Builds one screen from JSON for each test: a root with a canvas group, an animator and an event
// recorder, and a child called Card. The Show, Hide and Spin states cover one-shot, open-start and
// looping playback.
class AnimatorTest : public UITest {
protected:
    void SetUp() override {
        // The base set-up comes first; canvasObject, the parent of the new screen, belongs to that
        // fixture.
        UITest::SetUp();
        // Both assets are written before Instantiate, because the screen refers to this controller
        // by path.
        WriteAsset("UI/Animations/Pop.json", R"({"states": [
          {"name": "Show", "endEvent": "OnScreenShown", "events": [{"time": 0.1, "name": "Halfway"}], "tracks": [
            {"property": "Alpha", "from": 0, "to": 1, "duration": 0.2, "ease": "Linear"},
            {"target": "Card", "property": "Scale", "from": 0.5, "to": 1, "duration": 0.2, "ease": "Linear"},
            {"target": "Card", "property": "Position", "from": [0, -100], "to": [0, 0], "duration": 0.1, "delay": 0.1,
             "ease": "Linear"}]},
          {"name": "Hide", "endEvent": "OnScreenHidden", "tracks": [
            {"property": "Alpha", "to": 0, "duration": 0.15, "ease": "Linear"}]},
          {"name": "Spin", "loop": true, "tracks": [{"target": "Card", "property": "Rotation", "from": 0, "to": 360, "duration": 1, "ease": "Linear"}]}
        ]})");
        WriteAsset("Screens/Pop.json", R"({"name": "Pop",
          "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                         {"type": "CanvasGroup"}, {"type": "UIAnimator", "controller": "UI/Animations/Pop"},
                         {"type": "EventSinkForTest"}],
          "children": [{"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [400, 300],
                                                        "anchoredPosition": [10, 20]}, {"type": "Image"}]}]})");
        screen = Instantiate("Screens/Pop", &canvasObject->GetTransform());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them.
        ASSERT_NE(screen, nullptr);
        animator = screen->GetComponent<UIAnimator>();
        group = screen->GetComponent<CanvasGroup>();
        card = screen->Find("Card");
    }

    GameObject* screen = nullptr;
    UIAnimator* animator = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* card = nullptr;
};

// Records animation events in the order they arrive. It sits on the same object as the animator,
// which is where the tests expect events to be delivered.
class EventSinkForTest : public Component, public IAnimationEventHandler {
    ENGINE_COMPONENT(EventSinkForTest)
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

TEST_F(AnimatorTest, PlayThenZeroUpdateShowsTheFirstFrameAtOnce) {
    ASSERT_EQ(group->Alpha(), 1);
    ASSERT_TRUE(animator->Play("Show"));
    EXPECT_EQ(group->Alpha(), 1); // Play alone applies nothing yet
    // A zero step evaluates the state without moving time, so a screen can take its first-frame
    // look before it is drawn.
    animator->Update(0);
    EXPECT_EQ(group->Alpha(), 0);
    // Position values are offsets from the resting place: (10, 20) plus (0, -100) gives the (10,
    // -80) expected below, whereas Scale is taken as it stands.
    EXPECT_EQ(card->GetTransform().LocalScale(), glm::vec3(0.5f));
    // The delayed position track is the first on its property, so it holds its start before the delay.
    EXPECT_EQ(RectTransform::Of(*card).AnchoredPosition(), glm::vec2(10, -80));
    EXPECT_TRUE(animator->IsPlaying("Show"));
    EXPECT_EQ(animator->NormalizedTime(), 0);
    EXPECT_TRUE(screen->GetComponent<EventSinkForTest>()->heard.empty()); // a zero step reports nothing

    // Starting later in the state.
    animator->Play("Show", 0.5f);
    animator->Update(0);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, EndsAreReportedInUnscaledTimeWhilePaused) {
    // With scaled time stopped, whatever progress follows can only come from unscaled time.
    Time::SetTimeScale(0);
    std::vector<std::string> ended;
    animator->onStateEnd.AddListener([&](const std::string& s) { ended.push_back(s); });
    auto* sink = screen->GetComponent<EventSinkForTest>();
    animator->Play("Show");
    animator->Update(0);
    // Six of the state's 12 frames, which is also the time of the Halfway event, so the event must
    // fire when its time is reached and not a frame later.
    Step(6); // 0.1 s
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"Halfway"}));
    EXPECT_TRUE(ended.empty());
    // 13 frames in total, one more than 0.2 s needs, so the end is certain to have been crossed.
    Step(7);
    EXPECT_EQ(ended, (std::vector<std::string>{"Show"}));
    // The end event named in the JSON reaches the handler after the timed one, separately from
    // onStateEnd, which passes the state's name.
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"Halfway", "OnScreenShown"}));
    EXPECT_FALSE(animator->IsPlaying("Show"));
    EXPECT_EQ(animator->NormalizedTime(), 1);
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_EQ(RectTransform::Of(*card).AnchoredPosition(), glm::vec2(10, 20)); // back at rest
    Step(30);
    EXPECT_EQ(ended.size(), 1u); // once

    // Hide starts from the current alpha and reports its own end.
    animator->Play("Hide");
    Step(10);
    EXPECT_EQ(ended.back(), "Hide");
    EXPECT_EQ(sink->heard.back(), "OnScreenHidden");
    EXPECT_EQ(group->Alpha(), 0);

    // A scaled-time animator stands still while paused.
    animator->SetUnscaledTime(false);
    animator->Play("Show");
    Step(30);
    EXPECT_TRUE(animator->IsPlaying("Show"));
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndStatesCanBeFoundByHash) {
    // The second string is put together at run time, so equal hashes must come from the characters
    // and not from a shared literal.
    EXPECT_EQ(UIAnimator::StringToHash("Show"), UIAnimator::StringToHash(std::string("Sh") + "ow"));
    EXPECT_NE(UIAnimator::StringToHash("Show"), UIAnimator::StringToHash("Hide"));
    ASSERT_TRUE(animator->Play(UIAnimator::StringToHash("Spin")));
    // 1.25 turns wrap to a quarter: 0.25 * 360 = 90 degrees. A looping state is still playing
    // after passing its length.
    animator->Update(1.25f);
    EXPECT_NEAR(Transform::QuatToEuler(card->GetTransform().LocalRotation()).z, 90, 0.5f);
    EXPECT_TRUE(animator->IsPlaying("Spin"));
    // Capturing starts before the failing call so that its message is caught.
    Log::Capture log;
    EXPECT_FALSE(animator->Play("Nope"));
    EXPECT_TRUE(log.Contains("animator has no state \"Nope\""));
}

TEST_F(AnimatorTest, ValidationNamesMissingTargets) {
    // Two different faults: the first track names an object that does not exist, while the second
    // names none and animates Fill on Broken itself, which has just a RectTransform and the
    // animator.
    WriteAsset("Screens/Broken.json", R"({"name": "Broken", "components": [{"type": "RectTransform"},
      {"type": "UIAnimator", "states": [{"name": "Show", "tracks": [{"target": "Nowhere", "property": "Alpha", "to": 1},
                                                                    {"property": "Fill", "to": 1}]}]}]})");
    GameObject* broken = Instantiate("Screens/Broken", &canvasObject->GetTransform());
    ValidationReport r = ValidateTree(*broken);
    // The count is asserted first because both entries are indexed below; they are expected in
    // track order.
    ASSERT_EQ(r.Problems().size(), 2u);
    EXPECT_EQ(r.Problems()[0],
              "Canvas/Broken: UIAnimator.states[Show].tracks[0].target: no object at \"Nowhere\"");
    EXPECT_NE(r.Problems()[1].find("tracks[1].target"), std::string::npos);
}

} // namespace

// Makes the type known by the name that the screen's JSON uses, so Instantiate can create it.
ENGINE_REGISTER_COMPONENT(EventSinkForTest);
