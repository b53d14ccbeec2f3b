// The screen manager's contract on small test screens of its own (0.1 s show and hide animations):
// reuse, a second instance while one hides, the lobby state and its events, toasts, destruction
// without hidden events, hiding deactivated or missing screens, parameters of the wrong type.
#include "UIFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ui/CommonScreens.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::UI;

namespace {

/// Counts its Show calls and keeps its parameters.
class TestScreen : public ScreenBase {
    ENGINE_COMPONENT(TestScreen)
public:
    struct Parameters : ScreenParameters {
        int value = 0;
    };
    // The count goes up only when the manager really calls Show, which tells a reused screen from
    // a newly shown one. TakeParameters yields null when the object is of another type.
    void Show(std::shared_ptr<ScreenParameters> p) override {
        ScreenBase::Show(p);
        ++showCalls;
        parameters = TakeParameters<Parameters>(p);
    }
    int showCalls = 0;
    std::shared_ptr<Parameters> parameters;
};

class TestLobbyScreen : public ScreenBase {
    ENGINE_COMPONENT(TestLobbyScreen)
public:
    // This answer alone makes the screen count as the lobby, whose activation and deactivation
    // events the tests follow.
    bool IsLobbyScreen() const override { return true; }
};

class TestPopup : public PopupBase {
    ENGINE_COMPONENT(TestPopup)
public:
    // Adds no fields of its own, only those of PopupBase.
    static void Describe(Engine::Fields<TestPopup>& f) { f.Base<PopupBase>(); }
};

// A second popup type is needed to stack two popups, because showing a type that is already up
// returns the existing screen.
class OtherPopup : public PopupBase {
    ENGINE_COMPONENT(OtherPopup)
public:
    static void Describe(Engine::Fields<OtherPopup>& f) { f.Base<PopupBase>(); }
};

} // namespace

// The test templates name their components by these type names, so a test screen must be
// registered before its template can be instantiated.
ENGINE_REGISTER_COMPONENT(TestScreen);
ENGINE_REGISTER_COMPONENT(TestLobbyScreen);
ENGINE_REGISTER_COMPONENT(TestPopup);
ENGINE_REGISTER_COMPONENT(OtherPopup);

namespace {

// Builds a full-size screen template by joining strings, with no escaping. The name becomes the
// object's name and so appears in logged events, as in "Show:Test". The extra text lands right
// after the type's closing quote, so it must begin with a comma: LoadingScreen with ,
// "background": "." ends as {"type": "LoadingScreen", "background": "."}. The children argument
// must be a complete JSON array.
std::string ScreenTemplate(const std::string& name, const std::string& type, const std::string& extra = "",
                           const std::string& children = "[]") {
    return R"({"name": ")" + name + R"(", "children": )" + children + R"(, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup"}, {"type": "Image"},
        {"type": "UIAnimator", "states": [
          {"name": "Show", "tracks": [{"property": "Alpha", "from": 0, "to": 1, "duration": 0.1}]},
          {"name": "Hide", "tracks": [{"property": "Alpha", "to": 0, "duration": 0.1}]}]},
        {"type": ")" +
           type + "\"" + extra + "}]}";
}

// Writes its own small templates into the asset folder, so the tests depend on neither the look
// nor the timing of the shipped screens. Templates and texts must be in place before a screen is
// shown. TransitionScreen gets no template on purpose; the missing-template test relies on that.
class ScreenManagerTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        // The file name must match the screen's type name, since ShowScreen finds the template as
        // Screens/ plus that name.
        WriteAsset("Screens/TestScreen.json", ScreenTemplate("Test", "TestScreen"));
        WriteAsset("Screens/TestLobbyScreen.json", ScreenTemplate("Lobby", "TestLobbyScreen"));
        WriteAsset("Screens/TestPopup.json", ScreenTemplate("Popup", "TestPopup"));
        WriteAsset("Screens/OtherPopup.json", ScreenTemplate("Other", "OtherPopup"));
        WriteAsset("Screens/LoadingScreen.json",
                   ScreenTemplate("Loading", "LoadingScreen", R"(, "background": ".")"));
        WriteAsset(
            "Screens/MessageScreen.json",
            ScreenTemplate(
                "Toast", "MessageScreen", R"(, "messageText": "Text")",
                R"([{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Label"}]}])"));
        WriteAsset("Localization/English.json", R"({"hello": "Hello there", "toast": "Toast"})");
        Engine::Localization::LoadFolder(Engine::Resources::Root() / "Localization");
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
        log = std::make_unique<ScreenEventLog>(); // after the fixture has dropped every listener
    }
    /// Show and hide animations last 0.1 s: this is comfortably past their end.
    void AnimationEnds() { Step(8); }

    UIController* ui = nullptr;
    // Records screen and lobby events in one list, so the tests can check their order as well as
    // their number.
    std::unique_ptr<ScreenEventLog> log;
};

TEST_F(ScreenManagerTest, AScreenIsShownHiddenAndDestroyedThroughItsAnimations) {
    std::vector<std::string> order;
    auto p = std::make_shared<TestScreen::Parameters>();
    p->value = 7;
    TestScreen* screen = ui->ShowScreen<TestScreen>(p, [&] { order.push_back("onShown"); });
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTransform().Parent(), &ui->ScreensContainer()->GetTransform());
    // The same shared object arrives, not a copy, so the caller can still read what the screen
    // writes into it.
    EXPECT_EQ(screen->parameters, p);
    EXPECT_TRUE(screen->GetCanvasGroup()->BlocksRaycasts());
    // The first frame of the show animation is applied at once: the screen never flashes fully drawn.
    EXPECT_FLOAT_EQ(screen->GetCanvasGroup()->Alpha(), 0.0f);
    EXPECT_EQ(log->events, std::vector<std::string>{"Show:Test"});
    EXPECT_FALSE(screen->IsShown());

    AnimationEnds();
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(order, std::vector<std::string>{"onShown"});
    EXPECT_EQ(log->events, (std::vector<std::string>{"Show:Test", "Shown:Test"}));

    // The Ref turns false once the screen is destroyed. After the hide ends the raw pointer
    // dangles and must not be used.
    Engine::Ref<TestScreen> ref(screen);
    ui->HideScreen<TestScreen>([&] { order.push_back("onHidden"); });
    EXPECT_TRUE(screen->IsHiding());
    // Input is cut off as soon as the hide begins, while the screen is still visible, so a late
    // tap cannot reach it.
    EXPECT_FALSE(screen->GetCanvasGroup()->BlocksRaycasts());
    AnimationEnds();
    EXPECT_EQ(order, (std::vector<std::string>{"onShown", "onHidden"}));
    EXPECT_EQ(log->events, (std::vector<std::string>{"Show:Test", "Shown:Test", "Hide:Test", "Hidden:Test"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ui->GetScreen<TestScreen>(), nullptr);
}

TEST_F(ScreenManagerTest, ShowingATypeThatIsUpReusesItRunsTheCallbackAtOnceAndIgnoresTheParameters) {
    auto first = std::make_shared<TestScreen::Parameters>();
    TestScreen* screen = ui->ShowScreen<TestScreen>(first);
    Step(2); // still showing
    int calls = 0;
    auto second = std::make_shared<TestScreen::Parameters>();
    EXPECT_EQ(ui->ShowScreen<TestScreen>(second, [&] { ++calls; }), screen);
    // The callback runs although the screen is still animating in, so for a reused screen it does
    // not mean "fully shown".
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(screen->showCalls, 1);
    EXPECT_EQ(screen->parameters, first);
    AnimationEnds();
    // Had the earlier callback also joined OnShown, it would have run at the end of the animation
    // and the count after this call would be 3.
    EXPECT_EQ(ui->ShowScreen<TestScreen>(nullptr, [&] { ++calls; }), screen);
    EXPECT_EQ(calls, 2); // the callback was not also added to OnShown
    EXPECT_EQ(log->Count("Show:Test"), 1);
}

TEST_F(ScreenManagerTest, ASecondInstanceIsMadeWhileTheFirstHidesAndTheOlderOneIsFoundFirst) {
    TestScreen* older = ui->ShowScreen<TestScreen>();
    AnimationEnds();
    ui->HideScreen<TestScreen>();
    Step(2);
    TestScreen* newer = ui->ShowScreen<TestScreen>();
    ASSERT_NE(newer, older);
    // GetScreen returns the oldest instance even while it hides, whereas ShowScreen passes over
    // hiding ones. Code that needs the live screen should keep the pointer ShowScreen returned.
    EXPECT_EQ(ui->GetScreen<TestScreen>(), older);
    // Asked again, the one that is up (not the hiding one) is reused: no third screen.
    EXPECT_EQ(ui->ShowScreen<TestScreen>(), newer);
    AnimationEnds();
    EXPECT_EQ(ui->GetScreen<TestScreen>(), newer);
    EXPECT_TRUE(newer->IsShown());
    EXPECT_FALSE(newer->IsHiding());
}

TEST_F(ScreenManagerTest, HidingTwiceRestartsTheHideAndRunsEveryCallbackAtItsEnd) {
    ui->ShowScreen<TestScreen>();
    AnimationEnds();
    int hidden = 0;
    ui->HideScreen<TestScreen>([&] { ++hidden; });
    Step(4);
    // Restarts the animation from its beginning. After 4 + 4 steps the first hide would be over,
    // yet neither callback has run; both wait for the restarted one. ScreenHide is raised for each
    // call, ScreenHidden once.
    ui->HideScreen<TestScreen>([&] { ++hidden; });
    Step(4); // the first hide would have ended by now
    EXPECT_EQ(hidden, 0);
    AnimationEnds();
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(log->Count("Hide:Test"), 2);
    EXPECT_EQ(log->Count("Hidden:Test"), 1);
}

TEST_F(ScreenManagerTest, APopupOverTheLobbyDeactivatesItAtOnceAndTheLobbyComesBackAtTheEndOfItsHide) {
    ui->ShowScreen<TestLobbyScreen>();
    EXPECT_TRUE(ui->IsLobbyScreenActive());
    AnimationEnds();
    ui->ShowScreen<TestPopup>();
    // Checked without a step in between: the lobby goes inactive when the popup is shown, not when
    // its animation ends.
    EXPECT_FALSE(ui->IsLobbyScreenActive());
    ui->ShowScreen<OtherPopup>(); // a second popup over the first raises nothing
    AnimationEnds();
    ui->HideScreen<OtherPopup>();
    AnimationEnds();
    EXPECT_FALSE(ui->IsLobbyScreenActive()); // the first popup is still on top

    log->events.clear();
    // The callback writes into the same log as the events, which is what makes its place among
    // them checkable.
    ui->HideScreen<TestPopup>([&] { log->Mark("onHidden"); });
    Step(2);
    EXPECT_FALSE(ui->IsLobbyScreenActive()); // not while the popup animates out
    AnimationEnds();
    EXPECT_TRUE(ui->IsLobbyScreenActive());
    // The lobby comes back before the hide callers hear of it and before ScreenHidden.
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"Hide:Popup", "LobbyActivated", "onHidden", "Hidden:Popup"}));
}

TEST_F(ScreenManagerTest, LobbyEventsComeOnlyOnChanges) {
    ui->ShowScreen<TestLobbyScreen>();
    ui->ShowScreen<TestPopup>();
    ui->ShowScreen<OtherPopup>();
    AnimationEnds();
    // One activation from the lobby itself and one deactivation from the first popup; the second
    // popup finds the lobby already inactive.
    EXPECT_EQ(log->Count("LobbyActivated"), 1);
    EXPECT_EQ(log->Count("LobbyDeactivated"), 1);
    // A deactivated popup does not count as top-most.
    ui->SetScreenEnabled(ui->GetScreen<OtherPopup>(), false);
    EXPECT_EQ(log->Count("LobbyActivated"), 1);
    // With both popups off, nothing covers the lobby any more, so this is the change that raises
    // the second activation.
    ui->SetScreenEnabled(ui->GetScreen<TestPopup>(), false);
    EXPECT_TRUE(ui->IsLobbyScreenActive());
    EXPECT_EQ(log->Count("LobbyActivated"), 2);
    ui->SetScreenEnabled(ui->GetScreen<TestPopup>(), true);
    EXPECT_FALSE(ui->IsLobbyScreenActive());
    EXPECT_EQ(log->Count("LobbyDeactivated"), 2);
}

TEST_F(ScreenManagerTest, AToastOverTheLobbyLeavesItActiveAndGoesAwayByItselfEvenWhilePaused) {
    ui->ShowScreen<TestLobbyScreen>();
    AnimationEnds();
    // Scaled time stands still from here on, so the toast's animations and its lifetime must run
    // on unscaled time to finish.
    Engine::Time::SetTimeScale(0.0f);
    MessageScreen* toast = ui->ShowMessage("hello");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetTransform().Parent(), &ui->MessageContainer()->GetTransform());
    EXPECT_EQ(toast->MessageText()->GetText(), "Hello there");
    EXPECT_TRUE(ui->IsLobbyScreenActive());
    MessageScreen* second = ui->ShowMessage("hello");
    EXPECT_NE(second, toast); // a new toast every call
    Engine::Ref<MessageScreen> ref(toast);
    AnimationEnds();
    EXPECT_TRUE(toast->IsShown());
    // The two waits bracket the end of the toast's life: the first stops just short of it, the
    // second lands inside the 0.1 s hide animation, where the toast is hiding but not yet
    // destroyed.
    StepSeconds(MessageScreen::ShowDuration - 0.1f);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->IsHiding());
    StepSeconds(0.15f); // the hide has begun; its animation takes 0.1 s
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->IsHiding());
    AnimationEnds();
    EXPECT_FALSE(ref);
    // The single activation is the one from showing the lobby; two toasts coming and going added
    // no lobby events.
    EXPECT_EQ(log->Count("LobbyActivated"), 1);
    EXPECT_EQ(log->Count("LobbyDeactivated"), 0);
}

TEST_F(ScreenManagerTest, DestroyAllScreensKeepsTheLoadingScreenAndInactiveScreensAndRaisesNothing) {
    ui->ShowScreen<TestLobbyScreen>();
    ui->ShowScreen<TestPopup>();
    ui->ShowLoadingScreen();
    ui->ShowScreen<TestScreen>();
    ui->ShowMessage("toast");
    AnimationEnds();
    // Deactivated before the sweep, because inactive screens survive it. The log is cleared
    // afterwards, so only what DestroyAllScreens raises is seen.
    ui->SetScreenEnabled(ui->GetScreen<TestPopup>(), false);
    log->events.clear();
    ui->DestroyAllScreens();
    EXPECT_TRUE(log->events.empty());
    EXPECT_FALSE(ui->IsOnScreen<TestLobbyScreen>());
    EXPECT_FALSE(ui->IsOnScreen<TestScreen>());
    EXPECT_FALSE(ui->IsOnScreen<MessageScreen>());
    EXPECT_TRUE(ui->IsOnScreen<LoadingScreen>());
    EXPECT_NE(ui->GetScreen<TestPopup>(), nullptr);
    // Later frames must stay silent too: no leftover animation or toast timer may raise an event
    // for a destroyed screen.
    Step(20);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(ui->GetScreen<TestScreen>(), nullptr);
    EXPECT_NE(ui->GetScreen<LoadingScreen>(), nullptr);
}

TEST_F(ScreenManagerTest, HidingADeactivatedScreenDestroysItAtOnceAndHidingNoneRunsTheCallbackAtOnce) {
    TestScreen* screen = ui->ShowScreen<TestScreen>();
    AnimationEnds();
    ui->SetScreenEnabled(screen, false);
    log->events.clear();
    int hidden = 0;
    ui->HideScreen<TestScreen>([&] { ++hidden; });
    // No step has run: a deactivated screen skips the hide animation, so its callback runs and the
    // screen is gone within the call.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(ui->GetScreen<TestScreen>(), nullptr);
    // Nothing is left to hide, but the callback still runs, so a caller that continues from it is
    // not left waiting.
    ui->HideScreen<TestScreen>([&] { ++hidden; });
    EXPECT_EQ(hidden, 2);
    Step(10);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(ScreenManagerTest, DestroyScreenRaisesScreenHideButNeverScreenHiddenNorTheHiddenCallbacks) {
    ui->ShowScreen<TestLobbyScreen>();
    TestPopup* popup = ui->ShowScreen<TestPopup>();
    AnimationEnds();
    bool hiddenCallback = false;
    // Subscribed on the popup itself, to show that its own OnHidden stays silent as well as the
    // global event.
    popup->OnHidden.Subscribe([&] { hiddenCallback = true; });
    log->events.clear();
    ui->DestroyScreen(popup);
    EXPECT_TRUE(ui->IsLobbyScreenActive());
    // The popup can no longer be found right after the call, without waiting for a frame.
    EXPECT_EQ(ui->GetScreen<TestPopup>(), nullptr);
    Step(20);
    EXPECT_FALSE(hiddenCallback);
    EXPECT_EQ(log->events, (std::vector<std::string>{"Hide:Popup", "LobbyActivated"}));
}

TEST_F(ScreenManagerTest, AScreenHiddenWhileShowingIsNeverShown) {
    TestScreen* screen = ui->ShowScreen<TestScreen>();
    Step(2);
    Engine::Ref<TestScreen> ref(screen);
    // Hidden through the screen rather than the controller; the events are the same. The
    // interrupted show never raises Shown, so code waiting for that event alone would not hear of
    // this screen again.
    screen->Hide();
    AnimationEnds();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log->events, (std::vector<std::string>{"Show:Test", "Hide:Test", "Hidden:Test"}));
}

TEST_F(ScreenManagerTest, WrongParametersAreNoParametersAndSetEnabledOnlySwitchesInput) {
    // Shares only the base type with the parameters TestScreen expects, so the screen gets null
    // instead of a wrongly cast pointer. Screens must therefore cope with missing parameters.
    struct Other : ScreenParameters {};
    TestScreen* screen = ui->ShowScreen<TestScreen>(std::make_shared<Other>());
    EXPECT_EQ(screen->parameters, nullptr);
    screen->SetEnabled(false);
    EXPECT_FALSE(screen->GetCanvasGroup()->BlocksRaycasts());
    EXPECT_TRUE(screen->IsEnabled()); // the component itself stays on
    screen->SetEnabled(true);
    EXPECT_TRUE(screen->GetCanvasGroup()->BlocksRaycasts());
}

TEST_F(ScreenManagerTest, AMissingTemplateIsReportedAndWhoeverWaitsGoesOn) {
    Engine::Log::Capture capture;
    int shown = 0;
    // The callback runs even though no screen was made, so "shown" callbacks must not assume that
    // the screen exists.
    EXPECT_EQ(ui->ShowScreen<TransitionScreen>(nullptr, [&] { ++shown; }), nullptr);
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(capture.Lines().empty());
    // The last logged line names the template path, which tells a maintainer which file to add.
    EXPECT_NE(capture.Lines().back().find("Screens/TransitionScreen"), std::string::npos);
    EXPECT_EQ(ui->GetScreen<TransitionScreen>(), nullptr);
}

} // namespace
