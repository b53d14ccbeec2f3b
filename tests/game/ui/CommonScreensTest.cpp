// The shipped screens through the shipped canvas: each shows and hides through its own animations; the
// confirm popup answers at the tap; the loading screen takes a picture; toasts wrap long texts.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "engine/ui/Sprite.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/RewardedPromoScreen.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::UI;

namespace {

// Shows the game's common screens on the shipped canvas and checks their callbacks, contents and
// lifetime. Each test asks the controller for a screen by type, usually lets its animation run out
// with AnimationEnds, then taps or hides it. A hidden screen is destroyed once its animation is
// over, so tests hold an Engine::Ref to see whether it still exists. The canvas and the event log
// are made anew for each test, so log counts start from zero.
class CommonScreensTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `ui`
        // without checking it.
        ASSERT_NE(ui, nullptr);
        log = std::make_unique<ScreenEventLog>();
    }
    /// Long enough for any shipped show or hide animation.
    void AnimationEnds() { StepSeconds(0.6f); }

    // Runs one full show and hide. The callbacks capture local counters by reference, so both have
    // to be done before this returns; the two AnimationEnds calls see to that.
    template <class T> void ShowsAndHides(std::shared_ptr<ScreenParameters> parameters = nullptr) {
        SCOPED_TRACE(std::string(T::kTypeName));
        int shown = 0, hidden = 0;
        T* screen = ui->ShowScreen<T>(std::move(parameters), [&] { ++shown; });
        // Leaves only this helper when it fails. The calling test goes on with the next screen,
        // and the trace above names the one that failed.
        ASSERT_NE(screen, nullptr);
        // The raw pointer cannot tell that its screen is gone; the Ref turns false when it is
        // destroyed.
        Engine::Ref<T> ref(screen);
        AnimationEnds();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(screen->IsShown());
        EXPECT_FLOAT_EQ(screen->GetCanvasGroup()->Alpha(), 1.0f);
        ui->HideScreen<T>([&] { ++hidden; });
        AnimationEnds();
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(ref);
    }

    UIController* ui = nullptr;
    std::unique_ptr<ScreenEventLog> log;
};

TEST_F(CommonScreensTest, EveryShippedScreenShowsAndHidesThroughItsAnimations) {
    ShowsAndHides<LoadingScreen>();
    ShowsAndHides<TransitionScreen>();
    ShowsAndHides<ConfirmPopup>(std::make_shared<ConfirmPopup::Parameters>());
    ShowsAndHides<RewardedPromoScreen>(std::make_shared<RewardedPromoScreen::Parameters>());
    EXPECT_EQ(log->Count("Shown:LoadingScreen"), 1);
    EXPECT_EQ(log->Count("Hidden:ConfirmPopup"), 1);
}

TEST_F(CommonScreensTest, TheConfirmPopupRunsYesAtTheTapWhileItIsStillAnimatingOut) {
    auto p = std::make_shared<ConfirmPopup::Parameters>();
    int yes = 0;
    ConfirmPopup* popup = nullptr;
    bool hidingAtTheCallback = false;
    p->YesButtonClicked = [&] {
        ++yes;
        // `popup` is assigned only when ShowScreen returns, hence the null check. The flag records
        // the state at the moment of the callback, which a check after the tap could not prove.
        hidingAtTheCallback = popup && popup->IsHiding();
    };
    popup = ui->ShowScreen<ConfirmPopup>(p);
    Engine::Ref<ConfirmPopup> ref(popup);
    AnimationEnds();
    Tap(popup->YesButton()->GetGameObject());
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(hidingAtTheCallback);
    EXPECT_TRUE(ref); // still animating out
    EXPECT_EQ(log->Count("Hidden:ConfirmPopup"), 0);
    // A hiding popup takes no second tap.
    Tap(popup->YesButton()->GetGameObject());
    // The popup still exists here, so the tap is aimed at a live button. It is the hiding state
    // that keeps the answer from running twice.
    EXPECT_EQ(yes, 1);
    AnimationEnds();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log->Count("Hidden:ConfirmPopup"), 1);
}

// Each round opens a fresh popup, closes it one way and waits until it is destroyed, so the next
// ShowScreen does not meet the old one.
TEST_F(CommonScreensTest, NoTheCrossAndATapBesideTheCardOnlyClose) {
    for (const char* closer : {"Card/Buttons/No", "Card/Close", "Scrim"}) {
        SCOPED_TRACE(closer);
        auto p = std::make_shared<ConfirmPopup::Parameters>();
        int yes = 0;
        p->YesButtonClicked = [&] { ++yes; };
        ConfirmPopup* popup = ui->ShowScreen<ConfirmPopup>(p);
        Engine::Ref<ConfirmPopup> ref(popup);
        AnimationEnds();
        Engine::GameObject* button = popup->GetGameObject().Find(closer);
        ASSERT_NE(button, nullptr);
        // The scrim is tapped near the bottom edge, away from the card.
        const glm::vec2 at = std::string(closer) == "Scrim" ? glm::vec2(270, 30) : CentreOf(*button);
        Tap(at);
        EXPECT_TRUE(popup->IsHiding());
        AnimationEnds();
        EXPECT_FALSE(ref);
        EXPECT_EQ(yes, 0);
    }
    // A tap on the card itself closes nothing.
    ConfirmPopup* popup = ui->ShowScreen<ConfirmPopup>(std::make_shared<ConfirmPopup::Parameters>());
    AnimationEnds();
    // The message lies on the card in front of the scrim, so this tap must not fall through and
    // count as one beside the card.
    Tap(*popup->GetGameObject().Find("Card/Message"));
    EXPECT_FALSE(popup->IsHiding());
}

TEST_F(CommonScreensTest, TheConfirmPopupTakesOtherTexts) {
    auto p = std::make_shared<ConfirmPopup::Parameters>();
    p->TitleKey = "promo_headline";
    p->MessageKey = "ads_video_not_ready";
    ConfirmPopup* popup = ui->ShowScreen<ConfirmPopup>(p);
    // Compared right after ShowScreen with no frame stepped, so the texts are set while the screen
    // is being shown. The parameters carry localization keys, not finished texts.
    EXPECT_EQ(popup->GetGameObject().Find("Card/Ribbon/Title")->GetComponent<Engine::UI::Label>()->GetText(),
              Engine::Localization::Get("promo_headline"));
    EXPECT_EQ(popup->GetGameObject().Find("Card/Message")->GetComponent<Engine::UI::Label>()->GetText(),
              Engine::Localization::Get("ads_video_not_ready"));
}

TEST_F(CommonScreensTest, TheLoadingScreenShowsAGivenPictureAndKeepsItsOwnOtherwise) {
    ui->ShowLoadingScreen();
    LoadingScreen* shown = ui->GetScreen<LoadingScreen>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Background()->GetSprite(), nullptr);
    // Removes the first screen at once. While it is up, ShowScreen would return it and ignore the
    // new picture, as the end of this test shows.
    Engine::DestroyImmediate(&shown->GetGameObject());

    auto p = std::make_shared<LoadingScreen::Parameters>();
    p->BackgroundImage = Engine::Resources::Load<Engine::UI::Sprite>("Sprites/UI/Coin");
    // Without this, a sprite that failed to load would be null on both sides of the comparison
    // below and the test would pass without a picture.
    ASSERT_NE(p->BackgroundImage, nullptr);
    LoadingScreen* screen = ui->ShowScreen<LoadingScreen>(p);
    EXPECT_EQ(screen->Background()->GetSprite(), p->BackgroundImage);
    // A white tint leaves the picture's own colours unchanged.
    EXPECT_EQ(screen->Background()->GetColor(), Engine::Color::White());
    // While it is up, asking again changes nothing (the scene loader relies on it).
    auto other = std::make_shared<LoadingScreen::Parameters>();
    other->BackgroundImage = Engine::Resources::Load<Engine::UI::Sprite>("Sprites/UI/Gem");
    // The same pointer comes back, and the picture stays the first one, not the one just asked
    // for.
    EXPECT_EQ(ui->ShowScreen<LoadingScreen>(other), screen);
    EXPECT_EQ(screen->Background()->GetSprite(), p->BackgroundImage);
}

// Puts a one-line toast and a long one up together, so the short one's height serves as the
// measure for the growth.
TEST_F(CommonScreensTest, ALongToastWrapsAndGrowsInsteadOfCuttingItsText) {
    Engine::Localization::LoadTable("English", R"({"short": "Saved!",
        "long": "Your reward is waiting in the store: open it from the lobby and collect every coin before the timer ends."})",
                                    "test");
    MessageScreen* small = ui->ShowMessage("short");
    MessageScreen* big = ui->ShowMessage("long");
    Step(2);
    auto* smallLabel = small->MessageText();
    auto* bigLabel = big->MessageText();
    const auto smallLaid = smallLabel->Layout(), bigLaid = bigLabel->Layout();
    EXPECT_EQ(smallLaid.layout->Lines.size(), 1u);
    EXPECT_GE(bigLaid.layout->Lines.size(), 3u);
    EXPECT_TRUE(bigLaid.layout->Fits);
    EXPECT_FALSE(bigLaid.layout->Truncated);
    // The toast panel grew with its text and still lies on screen.
    const float smallHeight = Engine::UI::RectTransform::Of(*small->GetGameObject().Find("Toast")).Size().y;
    const Engine::UI::Rect bigToast =
        Engine::UI::RectTransform::Of(*big->GetGameObject().Find("Toast")).ScreenRect();
    // Size() is in UI units and ScreenRect() in pixels, so the small height is halved first. A
    // small toast of 100 units is 50 px, and the big one must then be taller than 90 px.
    EXPECT_GT(bigToast.Height, smallHeight * 0.5f * 1.8f); // screen px are half UI units here
    EXPECT_GE(bigToast.Y, 0.0f);
    EXPECT_GE(bigToast.X, 0.0f);
    EXPECT_LE(bigToast.XMax(), 540.0f);
}

} // namespace
