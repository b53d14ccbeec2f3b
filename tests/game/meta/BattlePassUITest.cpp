// The battle-pass popups on the shipped templates and ladder, driven by taps: the ladder's states and
// its scroll to the stage that matters, a claim, buying the rest of a stage, the premium offer that sells
// nothing, the season's announcement, and every popup closing when the season ends; and the battle
// pass in the shipped lobby: the announcement through the lobby's queue, the button with its countdown
// and alert dot on the battle page's right panel, which shows only while a season runs.
#include "game/ui/UIFixture.h"

#include "engine/core/Application.h"
#include "game/core/Global.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/startup/EnterPoint.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvane;
using namespace Orvane::BattlePass;

namespace {

// Drives the battle-pass popups the way a player would and compares what they show with the rules
// in BattlePassHelper and the manager. The set-up builds the canvas, opens the system, runs its
// start-up step and lets one tick start season 1, so a test begins with a running season. Tests
// then set experience, claims and gems through the helpers, show a popup, step frames until its
// animation has ended, and tap its objects. Waits are capped at a number of frames, so an
// animation that hangs fails the test instead of blocking it.
class BattlePassUI : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts();
        ASSERT_NE(ui, nullptr);
        Global::PlayerProgress().SetCompletedLevels(10);
        // The battle pass's own start-up step: the manager, its experience row and its lobby button.
        for (const Startup::InitializationStep& step : Startup::EnterPoint::InitializationSteps())
            if (step.name == "BattlePassManager.Initialize") step.run();
        // The loop above finds the step by its name and runs nothing when no name matches; this
        // check stops the test in that case.
        ASSERT_TRUE(Global::BattlePassManager().IsInitialized());
        Step(13); // the first tick starts season 1
        ASSERT_TRUE(Global::BattlePassManager().IsSeasonActive());
    }

    /// Shows a popup and waits until its show animation has ended.
    template <class T> T* ShowAndWait() {
        // Returns the popup even when its animation has not ended after 120 frames, and null when
        // it could not be shown, so callers check the pointer first.
        T* popup = ui->ShowScreen<T>();
        // EXPECT instead of ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_NE(popup, nullptr);
        for (int i = 0; popup && !popup->IsShown() && i < 120; ++i)
            Step();
        return popup;
    }
    /// Waits until no T is on screen (its hide animation has ended); false if it stays.
    template <class T> bool WaitGone() {
        // Leaves the loop as soon as the screen has gone; the 120 frames are the upper limit.
        for (int i = 0; i < 120 && ui->IsOnScreen<T>(); ++i)
            Step();
        return !ui->IsOnScreen<T>();
    }
    // A missing label becomes a visible word, so the comparison fails with a readable message
    // instead of a null access.
    static std::string Text(const Engine::UI::Label* label) { return label ? label->GetText() : "<none>"; }
    static int Gems() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard); }
    static int Coins() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft); }
    // The vertical offset of the list inside its scroll view. It is 0 at the top and grows as the
    // list moves towards later stages.
    static float ListY(BattlePassPopup& p) { return p.StagesList()->AnchoredPosition().y; }

    UI::UIController* ui = nullptr;
};

// Claims stages 1 and 3 of the three reached, leaving a gap at stage 2 for the ladder to find.
TEST_F(BattlePassUI, TheLadderShowsEveryStageAndScrollsToTheFirstUnclaimedReward) {
    BattlePassHelper::AddExperience(400); // level 3 of the shipped ladder
    BattlePassHelper::ClaimStageRewards(0, false);
    BattlePassHelper::ClaimStageRewards(2, false);
    // Shown without ShowAndWait, because the state during the show animation is checked too.
    BattlePassPopup* popup = ui->ShowScreen<BattlePassPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ScrollView()->IsEnabled()) << "no dragging before the popup has appeared";
    for (int i = 0; !popup->IsShown() && i < 120; ++i)
        Step();
    ASSERT_TRUE(popup->IsShown());
    // The scroll begins with the end of the show animation, so it has to be checked right after
    // the loop, before further frames pass.
    EXPECT_TRUE(popup->IsScrolling());
    EXPECT_FALSE(popup->ScrollView()->IsEnabled()) << "the player cannot drag while the list scrolls";

    const auto& entries = popup->StageElements();
    // One entry per stage of the parameters, which lets the loop below use one index for both.
    ASSERT_EQ(entries.size(), Global::BattlePassParameters().Stages().size());
    // The first three states follow from the claims above; the fourth stands for the remaining
    // stages.
    const EBattlePassRewardState expected[] = {
        EBattlePassRewardState::Claimed, EBattlePassRewardState::ReadyToClaim,
        EBattlePassRewardState::Claimed, EBattlePassRewardState::Locked};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        BattlePassStageContentUI* entry = entries[i].Get();
        ASSERT_NE(entry, nullptr);
        // min(i, 3) maps the fourth and later stages to Locked, so the table need not know the
        // length of the shipped ladder.
        EXPECT_EQ(entry->FreeCell()->State(), expected[std::min<size_t>(i, 3)]);
        // Premium cells are locked even on reached stages, because the season's premium row has
        // not been bought.
        EXPECT_EQ(entry->PremiumCell()->State(), EBattlePassRewardState::Locked);
        // At level 3 the next stage has index 3, since indexes count from 0.
        EXPECT_EQ(entry->IsOfferShown(), i == 3) << "the offer sits on the next stage to reach";
        EXPECT_FALSE(entry->FreeCell()->Cards().empty());
    }
    EXPECT_EQ(Text(entries[3]->PriceText()), std::to_string(BattlePassHelper::GetStagePrice()));
    EXPECT_EQ(Text(popup->TimerText()),
              SeasonCountdownText(Global::BattlePassManager().RemainingTimeSeason()));

    // The extra 0.1 s makes sure that the last frame of the scroll has passed.
    StepSeconds(BattlePassPopup::ScrollDuration + 0.1f);
    EXPECT_FALSE(popup->IsScrolling());
    EXPECT_TRUE(popup->ScrollView()->IsEnabled());
    EXPECT_EQ(popup->FocusedStage(), 1);
    // Compared with a tolerance of half a unit, as the position is the result of an animation in
    // floats.
    EXPECT_NEAR(ListY(*popup), popup->FocusPosition(1), 0.5f);
    EXPECT_GT(ListY(*popup), 0.0f) << "stage 2 sits below the top of the list";

    // A tap on stage 2's free cell claims it; the ladder then goes to stage 3, the highest reached.
    const int coins = Coins();
    // The cell changes state without reopening the popup, and the claim starts a second scroll.
    Tap(entries[1]->FreeCell()->GetGameObject());
    EXPECT_EQ(entries[1]->FreeCell()->State(), EBattlePassRewardState::Claimed);
    EXPECT_GT(Coins() + Gems(), coins);
    EXPECT_TRUE(BattlePassHelper::ContainsIndex(1, false));
    StepSeconds(BattlePassPopup::ScrollDuration + 0.1f);
    // With stages 1 to 3 claimed there is no gap left, so the focus falls on index 2, the highest
    // stage reached.
    EXPECT_EQ(popup->FocusedStage(), 2);
    EXPECT_NEAR(ListY(*popup), popup->FocusPosition(2), 0.5f);
}

// Claims the three reached stages first, so the stage bought later is the one that turns ready to
// claim.
TEST_F(BattlePassUI, BuyingTheRestOfAStageMovesTheOfferAndReadiesTheStage) {
    BattlePassHelper::AddExperience(400);
    for (int i = 0; i < 3; ++i)
        BattlePassHelper::ClaimStageRewards(i, false);
    // Empties the balance, including gems the claims may have paid, so the first tap on the buy
    // button has to fail.
    CurrencyTypeExtensions::Spend(ECurrencyType::Hard, Gems());
    BattlePassPopup* popup = ShowAndWait<BattlePassPopup>();
    ASSERT_NE(popup, nullptr);
    StepSeconds(BattlePassPopup::ScrollDuration + 0.1f);
    // Remembered to show later that a purchase does not move the bar of a popup that is already
    // open.
    const float fill = popup->ExperienceBar()->Fill();
    // Index 3 is the fourth stage, the next one to reach at level 3 and so the one that carries
    // the offer.
    BattlePassStageContentUI* offered = popup->StageElement(3);
    ASSERT_TRUE(offered && offered->IsOfferShown());

    Tap(offered->BuyButton()->GetGameObject());
    auto* buy = ui->GetScreen<BattlePassBuyStagePopup>();
    ASSERT_NE(buy, nullptr);
    for (int i = 0; !buy->IsShown() && i < 120; ++i)
        Step();
    // Read before the purchase: afterwards the helper would give the price of the following stage.
    const int price = BattlePassHelper::GetStagePrice();
    EXPECT_GT(price, 0);
    EXPECT_EQ(buy->Price(), price);

    Tap(buy->BuyButton()->GetGameObject());
    // A refused purchase leaves the popup open, so the player can come back to the same button.
    EXPECT_FALSE(buy->IsHiding()) << "short of gems: nothing happens";
    EXPECT_EQ(BattlePassHelper::GetCurrentLevel(), 3);

    // Exactly the price, so the balance of 0 below shows that this amount was taken, no more and
    // no less.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, price);
    Tap(buy->BuyButton()->GetGameObject());
    EXPECT_TRUE(buy->IsHiding());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(BattlePassHelper::GetCurrentLevel(), 4);
    // The entries of the open ladder follow the purchase: the offer moves from index 3 to index 4.
    EXPECT_FALSE(offered->IsOfferShown());
    EXPECT_TRUE(popup->StageElement(4)->IsOfferShown());
    EXPECT_EQ(offered->FreeCell()->State(), EBattlePassRewardState::ReadyToClaim);
    EXPECT_FLOAT_EQ(popup->ExperienceBar()->Fill(), fill) << "the bar keeps the values it was shown with";
}

// A tap on a locked premium cell opens the offer instead of claiming.
TEST_F(BattlePassUI, PremiumCellsStayLockedAndTheirOfferSellsNothing) {
    // Plenty of gems, so an unchanged balance cannot be explained by a lack of them.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1000);
    BattlePassPopup* popup = ShowAndWait<BattlePassPopup>();
    ASSERT_NE(popup, nullptr);
    StepSeconds(BattlePassPopup::ScrollDuration + 0.1f);
    int purchases = 0;
    // Counts finished purchases of products, to show that the offer's button does not lead to one.
    EventBus::ProductPurchased.Subscribe(this, [&](const Integrations::IAP::IAPConfig*) { ++purchases; });

    Tap(popup->StageElement(0)->PremiumCell()->GetGameObject());
    auto* offer = ui->GetScreen<BattlePassPurchaseSeasonPopup>();
    ASSERT_NE(offer, nullptr);
    for (int i = 0; !offer->IsShown() && i < 120; ++i)
        Step();
    EXPECT_FALSE(BattlePassHelper::ContainsIndex(0, true));
    // rfind with position 0 can match at the very start only, so this asks whether the text begins
    // with "Ends in ".
    EXPECT_EQ(Text(offer->TimerText()).rfind("Ends in ", 0), 0u) << Text(offer->TimerText());
    Tap(offer->BuyButton()->GetGameObject());
    // Gives a delayed purchase or a closing popup half a minute of nothing but frames, 30 of them,
    // to show up before the checks.
    Step(30);
    EXPECT_EQ(Gems(), 1000);
    EXPECT_EQ(purchases, 0);
    EXPECT_FALSE(offer->IsHiding());
    EXPECT_TRUE(Global::PlayerProgress().BattlePassData().PurchasedSeasons().empty());
}

// The ladder is opened by the closing of the announcement, so the test waits for that before it
// looks for the ladder.
TEST_F(BattlePassUI, AfterTheSeasonsAnnouncementTheBattlePassOpens) {
    auto* start = ShowAndWait<BattlePassStartSeasonPopup>();
    ASSERT_NE(start, nullptr);
    const Engine::GameObject& card = *start->GetGameObject().Find("Card");
    // The number shown counts from 1: no season has been completed yet, so this is season 1.
    EXPECT_EQ(Text(card.Find("Number")->GetComponent<Engine::UI::Label>()), "Season 1");
    // The season's name is a text key, compared here after translation.
    EXPECT_EQ(Text(card.Find("Name")->GetComponent<Engine::UI::Label>()),
              Engine::Localization::Get(BattlePassHelper::GetCurrentSeasonConfig().SeasonName()));
    Tap(start->GotItButton()->GetGameObject());
    ASSERT_TRUE(WaitGone<BattlePassStartSeasonPopup>());
    EXPECT_TRUE(ui->IsOnScreen<BattlePassPopup>());
}

// The popups are stacked, and the end of the season must close them whether or not they have
// finished appearing.
TEST_F(BattlePassUI, EveryBattlePassPopupClosesWhenTheSeasonEnds) {
    ShowAndWait<BattlePassPopup>();
    // These three get five frames and no wait for their show animations, unlike the ladder.
    ui->ShowScreen<BattlePassBuyStagePopup>();
    ui->ShowScreen<BattlePassPurchaseSeasonPopup>();
    ui->ShowScreen<BattlePassStartSeasonPopup>();
    Step(5);
    // One second past the season's end; the tick in the next step is what notices it.
    clock->Advance(Global::BattlePassParameters().SeasonDuration() + 1);
    Step(13);
    ASSERT_FALSE(Global::BattlePassManager().IsSeasonActive());
    EXPECT_TRUE(WaitGone<BattlePassPopup>());
    EXPECT_TRUE(WaitGone<BattlePassBuyStagePopup>());
    EXPECT_TRUE(WaitGone<BattlePassPurchaseSeasonPopup>());
    EXPECT_TRUE(WaitGone<BattlePassStartSeasonPopup>());
    // A tap on the announcement's button leads on to the ladder; these frames would reveal the
    // same happening after a forced close.
    Step(30);
    EXPECT_FALSE(ui->IsOnScreen<BattlePassPopup>()) << "an ended season's announcement opens nothing";
}

// Follows one season through the lobby, from its announcement to the disappearance of its button.
TEST_F(BattlePassUI, TheLobbyAnnouncesTheSeasonAndShowsItsButtonWhileItRuns) {
    // The queue is set up before the lobby appears, so it can react to the lobby being shown.
    Global::LobbyScreenQueueManager().Initialize();
    auto p = std::make_shared<UI::LobbyScreen::Parameters>();
    UI::LobbyScreen* lobby = ui->ShowScreen<UI::LobbyScreen>(p);
    ASSERT_NE(lobby, nullptr);
    StepSeconds(0.8f);
    auto* start = ui->GetScreen<BattlePassStartSeasonPopup>();
    ASSERT_TRUE(start && start->IsShown()) << "the lobby's queue announces the new season";
    // Showing the announcement clears the flag, so the same season is not announced again.
    EXPECT_FALSE(Global::BattlePassManager().IsShowPopupPending());
    Tap(start->GotItButton()->GetGameObject());
    ASSERT_TRUE(WaitGone<BattlePassStartSeasonPopup>());
    auto* ladder = ui->GetScreen<BattlePassPopup>();
    ASSERT_NE(ladder, nullptr);
    // The announcement's button opened the ladder; it has to close before the lobby counts as the
    // active screen.
    ladder->Hide();
    ASSERT_TRUE(WaitGone<BattlePassPopup>());
    ASSERT_TRUE(ui->IsLobbyScreenActive());

    UI::Lobby::Pages::LobbyBattlePage* page = lobby->BattlePage();
    ASSERT_NE(page, nullptr);
    Engine::GameObject& button = page->BattlePassButton()->GetGameObject();
    Engine::GameObject* panel = page->GetGameObject().Find("SafeArea/RightPanel");
    ASSERT_NE(panel, nullptr);
    // ActiveSelf tells about an object's own switch, not its parent's, so panel and button are
    // both asked.
    EXPECT_TRUE(panel->ActiveSelf() && button.ActiveSelf());
    auto* widget = button.GetComponent<BattlePassButton>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Text(widget->TimerText()),
              SeasonCountdownText(Global::BattlePassManager().RemainingTimeSeason()));
    EXPECT_EQ(widget->Icon()->GetSprite(), BattlePassHelper::GetCurrentSeasonConfig().IconSeason());
    auto* alert = button.GetComponentInChildren<BattlePassAlertIndicator>();
    ASSERT_NE(alert, nullptr);
    // No experience has been added, yet stage 1 counts as reached and its reward is still
    // unclaimed.
    EXPECT_TRUE(alert->IsShown()) << "the first stage's reward waits";

    // The button opens the ladder; a claim there clears the dot.
    Tap(button);
    StepSeconds(0.6f);
    // Asked for again, because the ladder opened after the announcement has been closed since.
    ladder = ui->GetScreen<BattlePassPopup>();
    ASSERT_NE(ladder, nullptr);
    Tap(ladder->StageElement(0)->FreeCell()->GetGameObject());
    EXPECT_TRUE(BattlePassHelper::ContainsIndex(0, false));
    EXPECT_FALSE(alert->IsShown());
    BattlePassHelper::AddExperience(200); // stage 2 reached
    // Checked without stepping a frame, so the dot has to follow the change of experience
    // directly.
    EXPECT_TRUE(alert->IsShown());

    // The season ends: the ladder closes and the button and its panel go at once.
    clock->Advance(Global::BattlePassParameters().SeasonDuration() + 1);
    Step(13);
    // Button and panel are checked right after the tick, while the popup below still gets time for
    // its hide animation.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_TRUE(WaitGone<BattlePassPopup>());
}

} // namespace
