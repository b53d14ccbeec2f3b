// The player panel of the pictures page and the profile popup, on the shipped templates and data (ranks
// bounded at 30, 100, 250, 500 and 1000 crowns; place 5000 at 0 crowns down to 1 at 1000): what the
// return animation decides, the animation itself with the lobby deaf until its end, the name shown as
// typed, and the popup's cards, hint, Apply and the keeping of an avatar whose pack is gone.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"
#include "game/ranks/RanksManager.h"
#include "game/ranks/RanksParameters.h"
#include "game/ranks/ui/PlayerInfoPanelUI.h"
#include "game/ranks/ui/PlayerProfilePopup.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Orvane;
using Ranks::AvatarID;
using Ranks::PanelAnimationPlan;
using Ranks::PlayerInfoPanelUI;
using UI::PlayerProfilePopup;

namespace {

// Drives the shipped lobby, player panel and profile popup against the real ranks and content
// managers, then compares labels, input state and stored progress. Two helpers lead to the panel:
// ShowPanel opens the pictures tab at rest, while ReturnFromAPictureLevel sets up a before and an
// after total and leaves the animation at its first moment. The plan cases ask for the animation's
// decisions without showing a screen, and the later tests play them in stepped time. The popup
// tests write progress first, open the popup, and check that edits reach progress through Apply.
class ProfileTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts();
        ASSERT_NE(ui, nullptr);
        Global::ContentManager().Initialize();
        Global::RanksManager().Initialize();
    }
    /// The lobby on its pictures page, with the player panel.
    PlayerInfoPanelUI* ShowPanel() {
        lobby = ui->ShowScreen<UI::LobbyScreen>(std::make_shared<UI::LobbyScreen::Parameters>());
        StepSeconds(0.6f);
        // Opened by a call and not a tap: the fixture completes no lobby levels, and a locked tab
        // takes no press.
        lobby->ContentTab()->Open();
        Step(2);
        UI::Lobby::Pages::LobbyContentPage* page = lobby->GetContentPage();
        // Null when the lobby has no pictures page, which the caller has to check.
        return page ? page->PlayerInfoPanel() : nullptr;
    }
    // Needs a lobby already stored by ShowPanel or ReturnFromAPictureLevel; ShowProfile does not
    // set one.
    bool LobbyTakesInput() const { return lobby->GetCanvasGroup()->BlocksRaycasts(); }
    /// The player came back from a picture level with `stored` crowns before it and `now` after.
    PlayerInfoPanelUI* ReturnFromAPictureLevel(int stored, int now) {
        // The three calls must keep their order. The first brings the total to the old figure,
        // Initialize takes that as the starting point, and the last adds the gain, 90 for a return
        // from 20 to 110. With Initialize last there would be no gain left to animate.
        Ranks::RanksManager& ranks = Global::RanksManager();
        // Adds to what is already there, so in a second call within one test `stored` is an
        // increase and not a total.
        ranks.AddPoints(stored);
        ranks.Initialize(); // the points at the level's launch
        ranks.AddPoints(now - stored);
        // No time is stepped here, unlike in ShowPanel, so a test sees the old figures and can
        // time the animation from its start.
        lobby = ui->ShowScreen<UI::LobbyScreen>(std::make_shared<UI::LobbyScreen::Parameters>());
        lobby->RestoreContentPage(1, 0);
        return lobby->GetContentPage()->PlayerInfoPanel();
    }
    PlayerProfilePopup* ShowProfile() {
        PlayerProfilePopup* popup = ui->ShowScreen<PlayerProfilePopup>();
        StepSeconds(0.5f);
        return popup;
    }
    static std::string LabelText(Engine::GameObject& root, const char* path) {
        Engine::GameObject* o = root.Find(path);
        return o ? o->GetComponent<Engine::UI::Label>()->GetText() : "?";
    }

    UI::UIController* ui = nullptr;
    // Set by the helpers that show a lobby and replaced by each new one; after DestroyAllScreens
    // it must not be used until a helper has set it again.
    UI::LobbyScreen* lobby = nullptr;
};

// ---------------------------------------------------------------------------------------------
// What the return animation does

struct PlanCase {
    const char* name;
    int stored, now;
    bool countPoints, promotion;
    // The bound is compared in promotion rows alone; the others carry 0 as a filler.
    int bound, placeFrom, placeTo;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelPlans : public ProfileTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PanelPlans, PointsPromotionAndPlace) {
    const PlanCase& c = GetParam();
    // Works from the two totals handed in, so no crowns need to be added first.
    const PanelAnimationPlan plan = PanelAnimationPlan::Make(Global::RanksManager(), c.stored, c.now);
    EXPECT_EQ(plan.countPoints, c.countPoints);
    EXPECT_EQ(plan.promotion, c.promotion);
    if (c.promotion) {
        EXPECT_EQ(plan.promotionBound, c.bound);
    }
    EXPECT_EQ(plan.placeFrom, c.placeFrom);
    EXPECT_EQ(plan.placeTo, c.placeTo);
    // A place that stays the same must not be counted, as in the row without crowns and the one
    // past the top.
    EXPECT_EQ(plan.CountsPlace(), c.placeFrom != c.placeTo);
}

// A crown is worth about five places: 40 crowns give 5000 - 200 = 4800 and 110 give 4450. From 20
// to 40 the total crosses the bound at 30, while 40 to 60 stays between 30 and 100. Past 1000
// crowns the place rests at 1, so 1200 to 1300 counts points but no place.
INSTANTIATE_TEST_SUITE_P(
    Returns, PanelPlans,
    ::testing::Values(PlanCase{"NoCrowns", 40, 40, false, false, 0, 4800, 4800},
                      PlanCase{"SameRank", 40, 60, true, false, 0, 4800, 4700},
                      PlanCase{"OneRankUp", 20, 40, true, true, 30, 4900, 4800},
                      // Two ranks at once: the count stops at the first rank's bound only.
                      PlanCase{"TwoRanksUp", 20, 110, true, true, 30, 4900, 4450},
                      PlanCase{"IntoTheLastRank", 400, 600, true, true, 500, 3000, 2000},
                      PlanCase{"WithinTheLastRankPastMaxPoints", 1200, 1300, true, false, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The panel

TEST_F(ProfileTest, APromotionCountsToTheBoundThenToTheTotalAndTheLobbyIsDeafUntilThePlaceIsDone) {
    // From 20 to 110 passes the bounds at 30 and 100, so the title must go from the first rank to
    // the third without showing the second.
    PlayerInfoPanelUI* panel = ReturnFromAPictureLevel(20, 110);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_FALSE(LobbyTakesInput());
    EXPECT_EQ(panel->PointsLabel(), "20") << "the old figures first";
    EXPECT_EQ(panel->PlaceLabel(), "4900");
    EXPECT_EQ(panel->RankTitleLabel(), "1. Rookie");

    // The points wait 0.6 s, then count to the old rank's bound in 0.75 s.
    StepSeconds(0.5f);
    // Half a second in, the wait is not yet over.
    EXPECT_EQ(panel->PointsLabel(), "20");
    StepSeconds(0.5f);
    // One second in, the count has run 0.4 of its 0.75 seconds. The checks ask just for a value
    // strictly between 20 and 30, so they do not depend on the easing.
    const int midway = std::stoi(panel->PointsLabel());
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 30);
    EXPECT_EQ(panel->RankTitleLabel(), "1. Rookie");
    // The pulse and the pop-in of the new rank.
    StepSeconds(1.2f);
    // At 2.2 seconds the count to the bound, over at 1.35, lies behind and the new rank is in
    // place, but the rest of the points and the place keep the lobby deaf.
    EXPECT_EQ(panel->RankTitleLabel(), "3. Artist") << "straight to the final rank";
    EXPECT_FALSE(LobbyTakesInput());
    StepSeconds(4.0f);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_TRUE(LobbyTakesInput());
    EXPECT_EQ(panel->PointsLabel(), "110");
    EXPECT_EQ(panel->PlaceLabel(), "4450");
    // The third rank runs from 100 to 250, so 110 crowns fill 10 of 150, about 0.067.
    EXPECT_NEAR(panel->RankProgressValue(), (110.0f - 100.0f) / 150.0f, 1e-3f);
    EXPECT_FALSE(panel->IsMaxLookShown());
    // The pop-in scales the rank, and it must end at exactly its normal size.
    EXPECT_EQ(lobby->GetContentPage()
                  ->GetGameObject()
                  .Find("SafeArea/PlayerPanel/Rank")
                  ->GetTransform()
                  .LocalScale(),
              glm::vec3(1.0f));
}

TEST_F(ProfileTest, CrossingIntoTheLastRankEndsWithTheMaxLookAndAFullBar) {
    PlayerInfoPanelUI* panel = ReturnFromAPictureLevel(400, 600);
    StepSeconds(6.0f);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_TRUE(panel->IsMaxLookShown());
    // By share, 600 between 500 and 1000 would be 0.2; the last rank shows a full bar instead.
    EXPECT_FLOAT_EQ(panel->RankProgressValue(), 1.0f);
    EXPECT_EQ(panel->RankTitleLabel(), "5. Legend");
    EXPECT_EQ(panel->PlaceLabel(), "2000");
}

TEST_F(ProfileTest, NoCrownsGiveTheInputBackAtOnceAndAPanelHiddenMidwayGivesItBackToo) {
    PlayerInfoPanelUI* panel = ReturnFromAPictureLevel(40, 40);
    // A single frame is enough, because equal totals leave nothing to count.
    Step();
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_TRUE(LobbyTakesInput());
    EXPECT_EQ(panel->PointsLabel(), "40");

    ui->DestroyAllScreens();
    Step();
    panel = ReturnFromAPictureLevel(0, 110); // 40 before, 150 now: a promotion at 100
    // Lands inside the count towards the bound at 100, so the panel is hidden with work still
    // pending.
    StepSeconds(1.0f);
    ASSERT_TRUE(panel->IsAnimating());
    EXPECT_FALSE(LobbyTakesInput());
    // Switches off the page and the panel with it. No frame is stepped before the next checks, so
    // the animation has to end and release the input during the hide itself.
    lobby->GetContentPage()->GetGameObject().SetActive(false);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_TRUE(LobbyTakesInput());
    // Gives a count that had survived the hide the time to overwrite the labels.
    StepSeconds(1.0f);
    EXPECT_EQ(panel->PointsLabel(), "150") << "the final figures, and no count goes on behind them";
    EXPECT_EQ(panel->PlaceLabel(), "4250");
    EXPECT_EQ(panel->RankTitleLabel(), "3. Artist");
}

TEST_F(ProfileTest, TheNameIsShownAsTypedTagsIncludedAndFollowsItsEvent) {
    PlayerInfoPanelUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    Engine::UI::Label* name = panel->PlayerNameLabel();
    const std::string generated = name->GetText();
    EXPECT_EQ(generated.rfind("Player_", 0), 0u) << generated;
    // The generated name must also be the stored one, or the panel would show a name that progress
    // does not hold.
    EXPECT_EQ(generated, Global::PlayerProgress().RanksData().PlayerName());

    const std::string typed = "<b>Z</b><size=300>";
    Global::RanksManager().SetPlayerName(typed);
    EXPECT_EQ(name->GetText(), typed);
    EXPECT_FALSE(name->RichText());
    // Every character is drawn: the tags are letters here, not markup.
    EXPECT_EQ(name->Layout().layout->Quads.size(), typed.size());
    EXPECT_NE(StoredProgress().find(R"("playerName":"<b>Z</b><size=300>")"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The profile popup

TEST_F(ProfileTest, TheCardsListUnlockedPicturesFirstTheCurrentOneChosenAndLockedOnesGreyAndDeaf) {
    // Unlocks the first picture of pack 2, so the list must lift it above the locked ones of pack
    // 1.
    Global::PlayerProgress().ContentData().SetCompletedLevels(2, 1);
    Global::PlayerProgress().RanksData().SetPlayerAvatar(AvatarID(2, 0));
    PlayerProfilePopup* popup = ShowProfile();
    ASSERT_NE(popup, nullptr);
    const auto& cards = popup->Cards();
    ASSERT_EQ(cards.size(), 25u) << "the default and 3 x 8 pictures";
    EXPECT_EQ(cards[0]->Avatar(), AvatarID(0, 0));
    EXPECT_EQ(cards[1]->Avatar(), AvatarID(2, 0));
    EXPECT_EQ(cards[2]->Avatar(), AvatarID(1, 0)) << "then the locked ones in pack order";
    EXPECT_TRUE(popup->ScrollView()->IsEnabled()) << "scrolls once shown";

    Ranks::AvatarContentUI* chosen = cards[1].Get();
    EXPECT_EQ(popup->SelectedAvatar(), chosen);
    // The chosen card and a locked one both refuse presses; the "Selected" and "Locked" objects
    // tell them apart.
    EXPECT_FALSE(chosen->Button()->IsInteractable());
    EXPECT_TRUE(chosen->GetGameObject().Find("Selected")->ActiveSelf());
    Ranks::AvatarContentUI* locked = cards[2].Get();
    EXPECT_FALSE(locked->Button()->IsInteractable());
    EXPECT_TRUE(locked->GetGameObject().Find("Locked")->ActiveSelf());
    EXPECT_TRUE(locked->GetGameObject().Find("Icon")->GetComponent<Engine::UI::Grayscale>()->IsEnabled());
    EXPECT_FALSE(cards[0]->GetGameObject().Find("Icon")->GetComponent<Engine::UI::Grayscale>()->IsEnabled());

    // A press on a locked card changes nothing; one on the default chooses it.
    Tap(locked->GetGameObject());
    EXPECT_EQ(popup->SelectedAvatar(), chosen);
    Tap(cards[0]->GetGameObject());
    EXPECT_EQ(popup->SelectedAvatar(), cards[0].Get());
    // Once the choice moves on, the former card must take presses again, or the player could not
    // go back to it.
    EXPECT_TRUE(chosen->Button()->IsInteractable());
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerAvatar(), AvatarID(2, 0)) << "saved only by Apply";
}

TEST_F(ProfileTest, ApplySavesTheTypedNameAndTheChosenAvatarAndAnEmptyNameShowsTheHintInstead) {
    // Two pictures won in pack 1 put (1, 0) and (1, 1) right after the default, which makes the
    // card at index 2 the second picture.
    Global::PlayerProgress().ContentData().SetCompletedLevels(1, 2);
    PlayerInfoPanelUI* panel = ShowPanel();
    const std::string before = Global::RanksManager().PlayerName();
    PlayerProfilePopup* popup = ShowProfile();
    ASSERT_NE(popup, nullptr);
    Engine::UI::InputField* field = popup->NameField();
    EXPECT_EQ(field->GetText(), before);

    // Emptied, then Apply: the hint, nothing saved, still open; the next press anywhere hides it.
    field->SetText("   ");
    Tap(popup->ApplyButton()->GetGameObject());
    EXPECT_TRUE(popup->IsWrongNameHintShown());
    EXPECT_FALSE(popup->IsHiding());
    EXPECT_EQ(Global::RanksManager().PlayerName(), before);
    // This press hides the hint and also gives the field the focus that the typed text needs
    // below.
    Tap(field->GetGameObject());
    EXPECT_FALSE(popup->IsWrongNameHintShown());

    // Typed into the field: sixteen letters at most, tags kept as letters.
    field->SetText("");
    Engine::Input::InjectText("<b>Kim</b> the Bold and Brave");
    Step();
    // The tags count towards the limit: "<b>Kim</b>" takes ten letters, " the " five more, and the
    // B is the sixteenth.
    EXPECT_EQ(field->GetText(), "<b>Kim</b> the B");
    Tap(popup->Cards()[2]->GetGameObject()); // (1, 1), the second picture won
    ASSERT_EQ(popup->SelectedAvatar()->Avatar(), AvatarID(1, 1));
    Tap(popup->ApplyButton()->GetGameObject());
    EXPECT_TRUE(popup->IsHiding());
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerName(), "<b>Kim</b> the B");
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerAvatar(), AvatarID(1, 1));
    EXPECT_NE(StoredProgress().find(R"("playerName":"<b>Kim</b> the B")"), std::string::npos);
    // The panel follows at once.
    EXPECT_EQ(panel->PlayerNameLabel()->GetText(), "<b>Kim</b> the B");
    StepSeconds(0.5f);
    EXPECT_FALSE(ui->IsOnScreen<PlayerProfilePopup>());

    // Closed with the cross: the edits are dropped.
    popup = ShowProfile();
    popup->NameField()->SetText("Dropped");
    // Changes the avatar as well as the name, so that closing is shown to drop both.
    Tap(popup->Cards()[0]->GetGameObject());
    Tap(*popup->GetGameObject().Find("Card/Close"));
    StepSeconds(0.5f);
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerName(), "<b>Kim</b> the B");
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerAvatar(), AvatarID(1, 1));
}

TEST_F(ProfileTest, ApplyWithTheSavedAvatarsPackGoneKeepsTheSavedAvatar) {
    // No shipped pack has this number, as if the avatar came from a pack since removed.
    Global::PlayerProgress().RanksData().SetPlayerAvatar(AvatarID(42, 3));
    PlayerProfilePopup* popup = ShowProfile();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SelectedAvatar(), nullptr) << "no card is the saved avatar";
    popup->NameField()->SetText("Robin");
    Tap(popup->ApplyButton()->GetGameObject());
    EXPECT_TRUE(popup->IsHiding());
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerName(), "Robin");
    // With no card chosen, Apply saves the name and must leave the avatar as it was, not replace
    // it with the default.
    EXPECT_EQ(Global::PlayerProgress().RanksData().PlayerAvatar(), AvatarID(42, 3));
    // Compares the pointers, so it must be the very same sprite: the fallback affects what is
    // drawn, while the stored avatar stays.
    EXPECT_EQ(Global::RanksManager().GetAvatarSprite(AvatarID(42, 3)).get(),
              Global::RanksParameters().DefaultAvatar().get())
        << "shown as the default picture";
}

} // namespace
