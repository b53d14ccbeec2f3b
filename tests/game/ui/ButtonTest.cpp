// Buttons driven by real pointer events: the order of a tap's events, sliding off, switching off during
// a press, hold-to-repeat timing, the pressed scale while paused, checkboxes and state switchers, and a
// button inside a scroll view that is dragged.
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/HapticPreset.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/ButtonUI.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::UI;
using Engine::GameObject;

namespace {

// Drives buttons on a real canvas with simulated pointer gestures and checks which events come out
// and in what order. The fixture builds the canvas, MakeButton puts a button on it, and Record
// appends the button's events to one shared list that the tests compare or count. Record has to
// run before the gesture, and the tests step a frame before they ask for a button's centre and
// press it. The list keeps growing through a test, so later counts include earlier gestures unless
// it is cleared. The hold and animation tests also advance time between press and release.
class ButtonTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::UI::Canvas>();
        Engine::UI::Canvas::UpdateCanvases();
    }
    /// A 300 x 200 UI-unit button with an image at `anchored` (UI units from the canvas centre).
    template <class B = ButtonUI>
    B* MakeButton(const std::string& name = "Button", glm::vec2 anchored = {0, 0},
                  GameObject* parent = nullptr) {
        // The address is taken of the transform, not of the conditional: a null parent falls back
        // to the canvas.
        GameObject* o = Engine::UI::CreateUIObject(name, &(parent ? parent : canvasObject)->GetTransform());
        auto& rect = Engine::UI::RectTransform::Of(*o);
        rect.SetSizeDelta({300, 200});
        rect.SetAnchoredPosition(anchored);
        o->AddComponent<Engine::UI::Image>();
        return o->AddComponent<B>();
    }
    /// Records a button's four events in order.
    void Record(ButtonUI* b) {
        b->Pressed.Subscribe(this, [this] { events.push_back("Pressed"); });
        b->Unpressed.Subscribe(this, [this] { events.push_back("Unpressed"); });
        b->Clicked.Subscribe(this, [this] { events.push_back("Clicked"); });
        // The new value becomes part of the entry, so a switch on and a switch off can be told
        // apart and counted separately.
        b->StateChanged.Subscribe(this, [this](bool v) { events.push_back(v ? "State:on" : "State:off"); });
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    /// Sound objects named "ButtonClick" under the audio manager.
    int ClickSounds() const {
        // Reads `audio` without a check, so a test has to create the audio manager before it calls
        // this. Children already being destroyed are left out, so a finished sound that is still
        // attached does not count.
        int n = 0;
        for (Engine::Transform* child : audio->GetTransform().Children())
            if (child->GetGameObject().Name() == "ButtonClick" && !child->GetGameObject().IsDestroying()) ++n;
        return n;
    }

    GameObject* canvasObject = nullptr;
    // Null until a test creates the manager itself; only the tap test does.
    Audio::AudioManager* audio = nullptr;
    std::vector<std::string> events;
};

// One tap gives four entries because Unpressed comes twice, before and after Clicked. A subscriber
// to Unpressed must therefore cope with being called again without a new Pressed.
TEST_F(ButtonTest, ATapRaisesPressedUnpressedClickedUnpressedAndPlaysOneClickAndOneHaptic) {
    audio = GameObject::Create("AudioManager")->AddComponent<Audio::AudioManager>();
    Global::PlayerProgress().SetVibrationEnabled(true);
    // The counters are static and outlive a test, so without the reset haptics fired earlier would
    // add to the expected count of 1.
    Audio::HapticFeedback::ResetCounters();
    ButtonUI* button = MakeButton();
    Record(button);
    Step();
    Tap(CentreOf(button->GetGameObject()));
    EXPECT_EQ(events, (std::vector<std::string>{"Pressed", "Unpressed", "Clicked", "Unpressed"}));
    EXPECT_EQ(ClickSounds(), 1);
    EXPECT_EQ(Audio::HapticFeedback::FiredCount(), 1);
    EXPECT_EQ(Audio::HapticFeedback::LastFired(), Global::GeneralParameters().ButtonClickHapticPreset());
    EXPECT_FALSE(button->IsPressed());
}

// The one Unpressed belongs to leaving the button. Coming back raises no second Pressed, and the
// release then adds nothing, even though it lands on the button.
TEST_F(ButtonTest, SlidingOffAndBackBeforeTheReleaseDoesNotClick) {
    ButtonUI* button = MakeButton();
    Record(button);
    Step();
    const glm::vec2 centre = CentreOf(button->GetGameObject());
    Press(centre);
    MoveTo(centre + glm::vec2(0, 300)); // off the button
    MoveTo(centre);
    Release(centre);
    EXPECT_EQ(events, (std::vector<std::string>{"Pressed", "Unpressed"}));
}

TEST_F(ButtonTest, SwitchingInteractableOffDuringAPressEndsItAndTheReleaseDoesNotClick) {
    ButtonUI* button = MakeButton();
    Record(button);
    Step();
    const glm::vec2 centre = CentreOf(button->GetGameObject());
    Press(centre);
    button->SetInteractable(false);
    // Checked before the release, so both events come from the SetInteractable call itself, with
    // the state change reported ahead of the Unpressed.
    EXPECT_EQ(events, (std::vector<std::string>{"Pressed", "State:off", "Unpressed"}));
    Release(centre);
    EXPECT_EQ(Count("Clicked"), 0);
    // Not interactable: a press is ignored. Setting the same value still reports it.
    Tap(centre);
    // The ignored tap adds no entry, so the fourth entry in the list below is this repeated call
    // alone.
    button->SetInteractable(false);
    EXPECT_EQ(events, (std::vector<std::string>{"Pressed", "State:off", "Unpressed", "State:off"}));
    // Shows that the interrupted press leaves nothing behind: the next tap gives the first Clicked
    // of the whole test.
    button->SetInteractable(true);
    Tap(centre);
    EXPECT_EQ(Count("Clicked"), 1);
}

// The button's own flag and its effective state differ here: Interactable() stays true while
// IsInteractable() is false because of the group on the parent. Code that asks whether a button
// can be used needs the second.
TEST_F(ButtonTest, AButtonUnderANonInteractableCanvasGroupIgnoresThePointer) {
    GameObject* panel = Engine::UI::CreateUIObject("Panel", &canvasObject->GetTransform());
    Engine::UI::RectTransform::Of(*panel).Stretch();
    auto* group = panel->AddComponent<Engine::UI::CanvasGroup>();
    group->SetInteractable(false);
    ButtonUI* button = MakeButton("Button", {0, 0}, panel);
    Record(button);
    Step();
    Tap(CentreOf(button->GetGameObject()));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(button->Interactable());
}

struct HoldCase {
    const char* name;
    // Total time between press and release, including the part before a switch-off.
    float holdSeconds;
    bool slideOff;
    int clicksWhileHeld;
    // Clicks the release adds on top of those counted while held, not a total.
    int clicksAfterRelease;
    /// Seconds into the hold at which the button is switched off (below 0: never).
    float switchOffAt = -1.0f;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// HoldCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class HoldableButtonTest : public ButtonTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldableButtonTest, ClicksFollowTheHoldTiming) {
    const HoldCase& c = GetParam();
    // Made from a template, as designers make it: `button` is bound before the holdable wakes.
    WriteAsset("Templates/Hold.json", R"({"name": "Hold", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"}, {"type": "ButtonUI"},
        {"type": "ButtonUIHoldable", "button": ".", "firstDelay": 0.5, "secondDelay": 0.3, "interval": 0.1}]})");
    GameObject* o = Engine::Instantiate(std::string_view("Templates/Hold"), &canvasObject->GetTransform());
    ASSERT_NE(o, nullptr);
    ButtonUI* button = o->GetComponent<ButtonUI>();
    // Already true before the first frame. If the holdable had not reached its button, the timing
    // checks below would be testing a plain button.
    ASSERT_TRUE(button->IsHoldableState());
    Record(button);
    Step();

    const glm::vec2 centre = CentreOf(*o);
    Press(centre);
    // Slides before any time passes, so the whole hold is spent off the button.
    if (c.slideOff) MoveTo(centre + glm::vec2(0, 400));
    if (c.switchOffAt >= 0.0f) {
        StepSeconds(c.switchOffAt);
        button->SetInteractable(false);
        // Waits out the rest, so the total stays holdSeconds: with 1.2 and 0.85 that is another
        // 0.35 s in which a repeat still running would show up.
        StepSeconds(c.holdSeconds - c.switchOffAt);
    } else {
        StepSeconds(c.holdSeconds);
    }
    // Counted before the release, to keep repeat clicks apart from the click of a short tap.
    EXPECT_EQ(Count("Clicked"), c.clicksWhileHeld) << c.name;
    Release(c.slideOff ? centre + glm::vec2(0, 400) : centre);
    // Thirty more frames give a repeat that outlived the release the chance to show itself as an
    // extra click.
    Step(30);
    EXPECT_EQ(Count("Clicked"), c.clicksWhileHeld + c.clicksAfterRelease) << c.name;
}

// firstDelay 0.5, secondDelay 0.3, interval 0.1: clicks at 0.5, 0.8, 0.9, 1.0 ... while held.
INSTANTIATE_TEST_SUITE_P(Holds, HoldableButtonTest,
                         ::testing::Values(HoldCase{"a short tap clicks once at the release", 0.1f, false, 0,
                                                    1},
                                           HoldCase{"held past the first delay", 0.6f, false, 1, 0},
                                           HoldCase{"held first + second + 2 x interval", 1.02f, false, 4, 0},
                                           // Leaving the button unpresses it: one click, then no more.
                                           HoldCase{"slid off before the first delay", 1.2f, true, 1, 0},
                                           // Switched off mid-press: the repeat stops at once and the
                                           // release sends nothing, not even a tap's click.
                                           HoldCase{"switched off before the first delay", 1.2f, false, 0, 0,
                                                    0.2f},
                                           HoldCase{"switched off after two clicks", 1.2f, false, 2, 0, 0.85f}),
                         [](const auto& info) { return Testing::CaseName(info.param.name); });

TEST_F(ButtonTest, AnAnimatedButtonGrowsWhilePressedEvenWhileThePauseHoldsTheGame) {
    auto* button = MakeButton<AnimatedButton>();
    Step();
    // Stays at 0 for the rest of the test, so the shrinking button below is animated under the
    // pause too. An animation driven by scaled time would not move at all.
    Engine::Time::SetTimeScale(0.0f);
    const glm::vec2 centre = CentreOf(button->GetGameObject());
    Press(centre);
    Step(5);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, AnimatedButton::ScaleMultiplier, 1e-4f);
    Release(centre);
    Step(5);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // The override, set before the first frame, makes it shrink instead.
    WriteAsset("Templates/Shrink.json", R"({"name": "Shrink", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200], "anchoredPosition": [0, 500]}, {"type": "Image"},
        {"type": "AnimatedButton"}, {"type": "AnimatedButtonScaleOverride", "button": ".", "scale": 0.9}]})");
    // Placed 500 units above the first button. Both are 200 high, so they do not overlap and the
    // press reaches only this one.
    GameObject* o = Engine::Instantiate(std::string_view("Templates/Shrink"), &canvasObject->GetTransform());
    Step();
    Press(CentreOf(*o));
    Step(5);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 0.9f, 1e-4f);
    // Switched off mid-press, it comes back to rest without an animation waiting to be seen.
    o->SetActive(false);
    // No frame is stepped after SetActive(false), so the scale has to be restored within that
    // call.
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    Release(CentreOf(*o));
}

// SetValue(true) moves the mark but leaves the list of changes empty. The first tap therefore
// flips true to false and the second flips it back, which gives {false, true}.
TEST_F(ButtonTest, ACheckboxFlipsOnAClickAndSetValueRaisesNothing) {
    WriteAsset("Templates/Check.json", R"({"name": "Check", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"}, {"type": "ButtonUI"},
        {"type": "Checkbox", "button": ".", "checkObject": "Mark"},
        {"type": "ButtonUIStateSwitcher", "button": ".", "activeState": "On", "inactiveState": "Off"}],
      "children": [{"name": "Mark", "components": [{"type": "RectTransform"}]},
                   {"name": "On", "components": [{"type": "RectTransform"}]},
                   {"name": "Off", "components": [{"type": "RectTransform"}]}]})");
    GameObject* o = Engine::Instantiate(std::string_view("Templates/Check"), &canvasObject->GetTransform());
    auto* box = o->GetComponent<Checkbox>();
    std::vector<bool> changes;
    box->ValueChanged.Subscribe(this, [&](bool v) { changes.push_back(v); });
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(o->Find("Mark")->ActiveSelf());
    box->SetValue(true);
    EXPECT_TRUE(o->Find("Mark")->ActiveSelf());
    EXPECT_TRUE(changes.empty());
    Step();
    Tap(*o);
    EXPECT_EQ(changes, std::vector<bool>{false});
    Tap(*o);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // The state switcher follows interactability.
    EXPECT_TRUE(o->Find("On")->ActiveSelf());
    EXPECT_FALSE(o->Find("Off")->ActiveSelf());
    o->GetComponent<ButtonUI>()->SetInteractable(false);
    // Both objects switch within the SetInteractable call, with no frame in between.
    EXPECT_FALSE(o->Find("On")->ActiveSelf());
    EXPECT_TRUE(o->Find("Off")->ActiveSelf());
}

// The content is 3000 high in a view of 1200, which leaves room to scroll. The same button is
// first tapped with a small wobble and then dragged, to show both sides of the threshold.
TEST_F(ButtonTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
    GameObject* view = Engine::UI::CreateUIObject("View", &canvasObject->GetTransform());
    Engine::UI::RectTransform::Of(*view).SetSizeDelta({800, 1200});
    view->AddComponent<Engine::UI::Image>();
    view->AddComponent<Engine::UI::RectMask>();
    GameObject* content = Engine::UI::CreateUIObject("Content", &view->GetTransform());
    auto& contentRect = Engine::UI::RectTransform::Of(*content);
    contentRect.SetSizeDelta({800, 3000});
    auto* scroll = view->AddComponent<Engine::UI::ScrollRect>();
    scroll->SetContent(&contentRect);
    ButtonUI* button = MakeButton("Item", {0, 0}, content);
    Record(button);
    Step();
    const glm::vec2 centre = CentreOf(button->GetGameObject());
    // Taken from the event system, so the distances below follow the threshold if it is changed.
    const float threshold = Engine::UI::EventSystem::DragThresholdPixels();

    // Moving less than the drag threshold is still a tap.
    Press(centre);
    MoveTo(centre + glm::vec2(0, threshold * 0.5f));
    Release(centre + glm::vec2(0, threshold * 0.5f));
    EXPECT_EQ(Count("Clicked"), 1);

    // Past the threshold the scroll view takes the press: the content moves and nothing clicks.
    events.clear();
    const float before = contentRect.AnchoredPosition().y;
    Press(centre);
    // Moves in six steps of one threshold each, so the drag goes on well after it has begun
    // instead of being one jump.
    for (int i = 1; i <= 6; ++i)
        MoveTo(centre + glm::vec2(0, threshold * static_cast<float>(i)));
    Release(centre + glm::vec2(0, threshold * 6.0f));
    EXPECT_EQ(Count("Clicked"), 0);
    // The button still hears the press, since at that moment nothing tells a tap from a drag. Only
    // the click is withheld.
    EXPECT_EQ(Count("Pressed"), 1);
    // Dragging upwards raises the content's anchored y, so the content follows the pointer.
    EXPECT_GT(contentRect.AnchoredPosition().y, before);
}

} // namespace
