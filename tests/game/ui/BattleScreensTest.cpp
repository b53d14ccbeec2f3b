// The battle's screens on the shipped templates: the perk offer (short offers, the paid refresh), the
// pause screen, the health bar, the gameplay screen's first press and progress bar, and the result
// screen (its rewards, the video bonus, the way back to the lobby). Each test runs on a private copy
// of the shipped assets with the balance numbers it needs patched in.
#include "UIFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/core/IntegerFormatter.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/gameplay/ui/BattleScreens.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/gameplay/ui/HealthBar.h"
#include "game/gameplay/ui/LevelCompletedScreen.h"
#include "game/gameplay/ui/PauseScreen.h"
#include "game/gameplay/ui/PerksScreen.h"
#include "game/gameplay/ui/RewardsScreen.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/RewardContentUI.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

using namespace Orvane;
using namespace Orvane::UI;
using Rewards::ERewardType;

namespace {

// Registers itself as the IGameController instance for as long as it lives, so a call to leave the
// level or reload the lobby adds to a counter instead of changing the scene. Because nothing is
// torn down, a test can go on inspecting the screens after the call. Declare it as a local before
// the tap that leaves the level; its destructor clears the registration again.
class GameControllerStandIn : public IGameController {
public:
    GameControllerStandIn() { SetInstance(this); }
    ~GameControllerStandIn() override { ClearInstance(this); }
    void LeaveLevel() override { ++leaves; }
    void LoadContentGameplay() override {}
    void ReloadLobby() override { ++reloads; }
    int leaves = 0;
    int reloads = 0;
};

// Shared ground for the screen tests. SetUp prepares the private assets, the test may then rewrite
// the perk bank, and MakeScreens comes last because it initialises the perks manager. The helpers
// that show perks need `ui` and `screens`, which are null until MakeScreens has run.
class BattleScreensTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        UseOwnAssets();
        // The copy has to come before the cache is cleared and the texts are loaded, so that both
        // later steps work on a complete folder. Overwriting lets it run over files the folder may
        // already hold.
        std::filesystem::copy(std::string(ORVANE_SOURCE_DIR) + "/assets", assets->Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        Engine::Resources::Clear();
        Engine::Localization::LoadFolder(Engine::Resources::Root() / "Localization");
        // Expected numbers in the tests come from these values: a refresh costs 25 gems, the bonus
        // turns 40 coins into 120, and the coin floors are 50 and then 30. Changing one here means
        // changing the tests that count with it.
        Patch("Parameters/GeneralParameters.json",
              {{"refreshPreksPrice", 25}, {"rewardsMultiplier", 3}, {"startLevelRewards", {50, 30}}});
    }

    /// Overwrites top-level keys of a copied asset.
    void Patch(const std::string& relative, const nlohmann::json& values) {
        const std::filesystem::path file = assets->Path() / relative;
        std::ifstream in(file);
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
        // Each key replaces its whole top-level value: nested objects are not merged, and a key
        // the file lacks is added. Keys not named in `values` keep their content, and ordered_json
        // keeps their order.
        for (auto it = values.begin(); it != values.end(); ++it)
            j[it.key()] = it.value();
        WriteAsset(relative, j.dump());
        // Drops what was loaded before the write, so the next load reads the patched file.
        Engine::Resources::Clear();
    }

    /// A perk bank of `n` plain perks (ids 1..n, no conditions).
    void WritePerkBank(int n) {
        // Doubled braces are fmt's escape for literal ones, and the first placeholder puts a comma
        // before every item except the first. With n = 0 the loop does not run and the bank
        // becomes a valid empty list. Call this before MakeScreens.
        std::string items;
        for (int i = 1; i <= n; ++i)
            items += fmt::format(
                R"({}{{"id": {}, "perkName": "perk_damage", "icon": "Sprites/Perks/Damage", "weight": 10,
                "numberOfDropsPerGame": 5, "perkParameters": {{"type": "DamagePerkParameters", "value": 0.25}}}})",
                i > 1 ? "," : "", i);
        WriteAsset("DataBanks/PerkBank.json", "{\"items\": [" + items + "]}");
        Engine::Resources::Clear();
    }

    // The ASSERT macros need a void function and end just this helper, not the calling test, which
    // is why the results go into members instead of a return value.
    void MakeScreens() {
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
        // The instance is looked up after MakeCanvas because the canvas publishes it. The cast to
        // the concrete class gives the tests more than the interface offers.
        screens = dynamic_cast<BattleScreens*>(Flow::IBattleScreens::Instance());
        ASSERT_NE(screens, nullptr) << "the game canvas publishes the battle screens";
        Global::PerksManager().Initialize();
    }

    /// Shows the perk offer and runs its show animation; `finished` counts the Finish calls.
    PerksScreen* ShowPerks() {
        screens->ShowPerksScreen({}, [this] { ++finished; });
        // Long enough for the show animation to end, so the buttons can be tapped when the pointer
        // is returned.
        StepSeconds(0.6f);
        return ui->GetScreen<PerksScreen>();
    }

    // Looks the object up by its slash-separated path below the screen's root. The path must
    // exist, since the result is a reference; the expectation prints the path that was not found.
    Engine::GameObject& Named(ScreenBase& screen, const std::string& path) {
        Engine::GameObject* o = screen.GetGameObject().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // Collects the perks in button order. A button counts when it and all its parents are active,
    // so one inside a hidden card is left out. A shown button without a perk still adds its null
    // entry, which lets a test notice it.
    static std::vector<const Perks::PerkConfig*> ShownPerks(const PerksScreen& s) {
        std::vector<const Perks::PerkConfig*> shown;
        for (const auto& b : s.PerkButtons())
            if (b && b->GetGameObject().ActiveInHierarchy()) shown.push_back(b->PerkConfig());
        return shown;
    }

    UIController* ui = nullptr;
    BattleScreens* screens = nullptr;
    // Starts at 0 for each test because googletest builds a new fixture every time. It is not
    // reset between two offers in the same test.
    int finished = 0;
};

// ---------------------------------------------------------------------------------------------
// Perks screen

class ShortOffer : public BattleScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortOffer, ShowsOnlyThePerksItHasAndEveryShownButtonTakesItsPerk) {
    // The bank is written before the screens are made, so the offer is drawn from exactly this
    // many perks.
    const int bankSize = GetParam();
    WritePerkBank(bankSize);
    MakeScreens();
    PerksScreen* s = ShowPerks();
    ASSERT_NE(s, nullptr);
    const std::vector<const Perks::PerkConfig*> shown = ShownPerks(*s);
    // An offer holds at most three perks: banks of 1, 2, 3 and 5 show 1, 2, 3 and 3 buttons.
    ASSERT_EQ(shown.size(), std::min<size_t>(static_cast<size_t>(bankSize), 3));
    for (const Perks::PerkConfig* perk : shown)
        EXPECT_NE(perk, nullptr) << "a shown button always carries a perk";
    // Checks the buttons left over. With a bank of 1, PerkButton1 and PerkButton2 must be switched
    // off themselves, not merely sit under a hidden parent; with three perks shown the loop does
    // not run.
    for (size_t i = shown.size(); i < 3; ++i)
        EXPECT_FALSE(Named(*s, "Card/Perks/PerkButton" + std::to_string(i)).ActiveSelf());

    // Taps the last shown button, so each bank size tries a different end of the offer: with 2
    // perks it is PerkButton1. The index cannot wrap below zero, since the size check above has
    // already ruled out an empty list.
    Tap(Named(*s, "Card/Perks/PerkButton" + std::to_string(shown.size() - 1)));
    EXPECT_TRUE(s->IsHiding());
    ASSERT_EQ(Global::PerksManager().SelectedPerks().size(), 1u);
    EXPECT_EQ(Global::PerksManager().SelectedPerks()[0], shown.back());
    EXPECT_EQ(finished, 0) << "the game resumes only once the screen has gone";
    // Runs the hide animation to its end. The finish callback must come exactly once, and not
    // before this point.
    StepSeconds(0.6f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ui->GetScreen<PerksScreen>(), nullptr);
}

// Covers banks smaller than, equal to and larger than the three buttons. The generator gives names
// such as 2Perks; googletest needs them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BankSizes, ShortOffer, ::testing::Values(1, 2, 3, 5),
                         [](const auto& info) { return std::to_string(info.param) + "Perks"; });

TEST_F(BattleScreensTest, AnOfferWithNothingToOfferHidesAtOnceAndStillResumes) {
    WritePerkBank(0);
    MakeScreens();
    screens->ShowPerksScreen({}, [this] { ++finished; });
    // Nobody taps anything here: an empty offer has to close itself and call the finish callback
    // once, or the battle would stay stopped behind a screen without choices.
    StepSeconds(0.8f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ui->GetScreen<PerksScreen>(), nullptr);
}

TEST_F(BattleScreensTest, TheRefreshShowsExactlyWhileTheGemsPayForItAndAPaidRefreshDrawsANewOffer) {
    MakeScreens();
    struct Case {
        int gems;
        bool shown;
    };
    // Around the price of 25: 20 gems are too few, 25 are exactly enough, and 60 leave some over.
    for (Case c : {Case{20, false}, Case{25, true}, Case{60, true}}) {
        SCOPED_TRACE(c.gems);
        // Add takes a difference, so the wanted total minus the present amount sets the balance:
        // going from 25 to 60 adds 35.
        CurrencyTypeExtensions::Add(ECurrencyType::Hard,
                                    c.gems - CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard));
        PerksScreen* s = ShowPerks();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->IsRefreshShown(), c.shown);
        // Removes the offer without choosing a perk, then steps once, so the next round starts
        // with no perks screen up.
        ui->DestroyScreen(s);
        Step();
    }

    // The loop ends with 60 gems, so this adds -35 and leaves exactly the price of one refresh.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard,
                                25 - CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard));
    PerksScreen* s = ShowPerks();
    ASSERT_TRUE(s->IsRefreshShown());
    Tap(Named(*s, "Card/Refresh/RefreshButton"));
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 0);
    // The visible buttons must match the offer in content and order after the refresh, which also
    // shows that the buttons were filled again.
    EXPECT_EQ(ShownPerks(*s), s->Offer());
    EXPECT_EQ(s->Offer().size(), 3u);
    EXPECT_FALSE(s->IsRefreshShown()) << "0 gems left cannot pay another refresh";
    EXPECT_FALSE(s->IsHiding());
}

TEST_F(BattleScreensTest, ARefusedRefreshDrawsNothingAndSpendsNothing) {
    MakeScreens();
    CurrencyTypeExtensions::Add(ECurrencyType::Hard,
                                25 - CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard));
    PerksScreen* s = ShowPerks();
    ASSERT_TRUE(s->IsRefreshShown());
    // The gems go elsewhere while the button is up.
    ASSERT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 20));
    // Keeps its own copy of the list, so a changed offer would show up in the comparisons below.
    // By now 25 - 20 = 5 gems remain, less than the price, while the button is still up.
    const std::vector<const Perks::PerkConfig*> before = s->Offer();
    // Shows that the tap used no random number. The generator is seeded with 5, the tap runs, and
    // the next value is read; seeding with 5 again and reading the first value must give the same
    // number. A draw in between would have moved the sequence on.
    Engine::Random::InitState(5);
    Tap(Named(*s, "Card/Refresh/RefreshButton"));
    const float next = Engine::Random::Value();
    Engine::Random::InitState(5);
    EXPECT_EQ(next, Engine::Random::Value()) << "no perk was drawn";
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 5);
    EXPECT_EQ(s->Offer(), before);
    EXPECT_EQ(ShownPerks(*s), before);
    // The refused tap also brings the button up to date: it disappears because 5 gems cannot pay
    // 25.
    EXPECT_FALSE(s->IsRefreshShown());
    EXPECT_FALSE(s->IsHiding()) << "the choice is still open";
}

// ---------------------------------------------------------------------------------------------
// Health bar and gameplay screen

TEST_F(BattleScreensTest, TheHealthBarShowsTheRoundedUpValueAndTheBackBarFollowsLater) {
    MakeScreens();
    Engine::GameObject* o = Engine::Instantiate(std::string_view("UI/Templates/CannonHealthBar"),
                                                &ui->HUDContainer()->GetTransform());
    auto* bar = o->GetComponent<HUD::HealthBar>();
    ASSERT_NE(bar, nullptr);
    // With true as the last argument the bar jumps to its value and both sliders stand at full,
    // which gives the delayed slider a known start.
    bar->SetValue(100.0f, 100.0f, true);
    bar->SetValue(9.2f, 100.0f, false);
    // 9.2 is shown as 10, while the main slider keeps the exact share, 9.2 / 100 = 0.092.
    EXPECT_EQ(bar->ValueText()->GetText(), "10");
    EXPECT_FLOAT_EQ(bar->MainValue(), 0.092f);
    // Half a second is still inside the 0.6 s delay, so the back slider has not moved. The further
    // 0.7 s make 1.2 s in all, enough for the delay and the slide down to 0.092.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->BackValue(), 1.0f) << "the lost amount shows for 0.6 s";
    StepSeconds(0.7f);
    EXPECT_NEAR(bar->BackValue(), 0.092f, 1e-4f);
    // The game paused (a perk choice): the catch-up waits.
    bar->SetValue(4.0f, 100.0f, false);
    // With the time scale at 0 the back slider must stay at 0.092 through 1.5 s of steps, longer
    // than the whole catch-up took before. It would otherwise be heading for 0.04.
    Engine::Time::SetTimeScale(0.0f);
    StepSeconds(1.5f);
    EXPECT_NEAR(bar->BackValue(), 0.092f, 1e-4f);
    // The time scale is global to the engine, so it is put back before the remaining checks.
    Engine::Time::SetTimeScale(1.0f);
    // Setting the value at once also cancels the catch-up still pending from the paused part: both
    // sliders are full and nothing is moving.
    bar->SetValue(100.0f, 100.0f, true);
    EXPECT_FLOAT_EQ(bar->MainValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->BackValue(), 1.0f);
    EXPECT_FALSE(bar->IsBackSliderMoving());
    bar->SetValue(-3.0f, 0.0f, true); // nonsense from a broken balance: an empty bar, never a crash
    EXPECT_EQ(bar->ValueText()->GetText(), "0");
    EXPECT_FLOAT_EQ(bar->MainValue(), 0.0f);
}

TEST_F(BattleScreensTest, TheGameplayScreenStartsTheLevelOnTheFirstPressAndOffersItsProgressBar) {
    MakeScreens();
    int started = 0;
    GameplayScreen* s = screens->ShowGameplayScreen([&] { ++started; });
    ASSERT_NE(s, nullptr);
    StepSeconds(0.5f);
    // Asking with null and asking with the gameplay screen itself must give the same bar.
    auto* bar = dynamic_cast<HUD::HealthBar*>(screens->GetLevelProgressBar(nullptr));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, screens->GetLevelProgressBar(s));
    bar->SetValue(37.5f, 100.0f, true);
    // This bar shows a percentage, 37.5 of 100 as 38%, where the cannon's bar shows a plain
    // number.
    EXPECT_EQ(bar->ValueText()->GetText(), "38%");
    EXPECT_TRUE(s->TutorialOverlay()->ActiveSelf());
    EXPECT_EQ(s->LitPerkStars(), 0) << "no stars outside picture levels";

    // The press the touch area passes on (the scene's cannon input raises it).
    Gameplay::CannonInput::InputPress.Raise();
    // The repeated press must not start the level again; the count stays at 1.
    Gameplay::CannonInput::InputPress.Raise();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(s->TutorialOverlay()->ActiveSelf());

    bool hidden = false;
    screens->HideGameplayScreen([&] { hidden = true; });
    // Checked before any time passes: the bar is withheld as soon as hiding begins, while the
    // callback is looked for after the animation.
    EXPECT_EQ(screens->GetLevelProgressBar(nullptr), nullptr) << "a hiding screen's bar is not offered";
    StepSeconds(0.6f);
    EXPECT_TRUE(hidden);
}

// ---------------------------------------------------------------------------------------------
// Pause screen

TEST_F(BattleScreensTest, PauseStopsTheGameResumeGoesOnAndConfirmedExitLeavesTheLevel) {
    MakeScreens();
    // Stands in for the game before anything can leave the level, so the confirmed exit below is
    // counted.
    GameControllerStandIn game;
    Engine::GameObject::Create("LevelController")->AddComponent<Flow::LevelController>();
    // The exit button is offered once the first level is finished. Without this line it stays
    // inactive, as the test for a new player checks.
    Global::PlayerProgress().SetFirstLevelFinished();
    GameplayScreen* gameplay = screens->ShowGameplayScreen({});
    StepSeconds(0.5f);

    Tap(gameplay->PauseButton()->GetGameObject());
    PauseScreen* pause = ui->GetScreen<PauseScreen>();
    ASSERT_NE(pause, nullptr);
    // The game stops with the tap itself, before the pause card has had time to appear.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    StepSeconds(0.5f);
    Tap(Named(*pause, "Card/ResumeButton"));
    StepSeconds(0.5f);
    EXPECT_EQ(ui->GetScreen<PauseScreen>(), nullptr);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(game.leaves, 0);

    Tap(gameplay->PauseButton()->GetGameObject());
    pause = ui->GetScreen<PauseScreen>();
    StepSeconds(0.5f);
    // This reference is used again after the popup closes, so the pause panel has to be hidden and
    // shown, not built anew.
    Engine::GameObject& exit = Named(*pause, "Card/Row/ExitButton");
    ASSERT_TRUE(exit.ActiveInHierarchy());
    Tap(exit);
    StepSeconds(0.5f);
    ConfirmPopup* confirm = ui->GetScreen<ConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "asking keeps the game paused";
    EXPECT_FALSE(Named(*pause, "Card").ActiveSelf()) << "one card at a time: the pause panel waits";
    // "No": the popup goes and the panel is back; asking again hides it again.
    Tap(confirm->NoButton()->GetGameObject());
    // The time scale is still 0 here, so the popup can only close in this half second if its
    // hiding does not depend on scaled game time.
    StepSeconds(0.5f);
    EXPECT_EQ(ui->GetScreen<ConfirmPopup>(), nullptr);
    EXPECT_TRUE(Named(*pause, "Card").ActiveSelf());
    Tap(exit);
    StepSeconds(0.5f);
    confirm = ui->GetScreen<ConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(Named(*pause, "Card").ActiveSelf());
    Tap(confirm->YesButton()->GetGameObject());
    // Yes restores the time scale and leaves the level right away. The checks after the next half
    // second make sure that the closing pause screen does not change the scale again.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(game.leaves, 1) << "no coins earned: straight back to the lobby";
    StepSeconds(0.5f);
    EXPECT_EQ(ui->GetScreen<PauseScreen>(), nullptr);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(BattleScreensTest, PauseListsThePerksTakenReadOnlyAndANewPlayerCannotExit) {
    MakeScreens();
    // Perk 6 is applied before perk 5, so the checks on the entries show that the list follows the
    // order of taking, not the ids.
    const Perks::PerkConfig& damage = *Global::PerkBank()->GetItem(6);
    const Perks::PerkConfig& coins = *Global::PerkBank()->GetItem(5);
    Global::PerksManager().ApplyPerk(damage);
    Global::PerksManager().ApplyPerk(coins);
    // Opened directly on the canvas, with no gameplay screen behind it. The first level has not
    // been marked as finished, which is why the exit button and its row are expected to be off.
    PauseScreen* pause = ui->ShowScreen<PauseScreen>(std::make_shared<PauseScreen::Parameters>());
    StepSeconds(0.5f);
    const std::vector<PerkButton*> entries = pause->PerkEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->PerkConfig(), &damage);
    EXPECT_EQ(entries[1]->PerkConfig(), &coins);
    EXPECT_EQ(entries[0]->NameText()->GetText(), damage.Title());
    ASSERT_NE(damage.Icon(), nullptr);
    EXPECT_EQ(entries[0]->Icon()->GetSprite(), damage.Icon()); // the bank's sprite, not a text
    EXPECT_EQ(entries[1]->Icon()->GetSprite(), coins.Icon());
    EXPECT_FALSE(entries[0]->Button()->IsInteractable());
    EXPECT_FALSE(Named(*pause, "Card/NoPerks").ActiveSelf());
    EXPECT_FALSE(Named(*pause, "Card/Row/ExitButton").ActiveSelf());
    EXPECT_FALSE(Named(*pause, "Card/Row").ActiveSelf()) << "a row with no button leaves no empty band";
    // Tapping an entry must not act like a choice in the perk offer, which would close the screen.
    Tap(entries[0]->GetGameObject());
    EXPECT_FALSE(pause->IsHiding()) << "an entry of the list is not a button";
}

// ---------------------------------------------------------------------------------------------
// Result screen

struct ResultCase {
    // Becomes part of the googletest name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    Levels::ELevelCompletionStatus status;
    // What the level itself paid, before a coin floor is applied; the cards may therefore show
    // more.
    int soft, hard;
    bool leave;
    int completedBefore;    // completedLevels when the result shows
    int floorsBefore;       // startLevelReceivedRewards when the result shows
    std::vector<int> cards; // amounts shown, in order
    bool bonusOffered;
    int floorsTakenAfter; // startLevelReceivedRewards afterwards
};

// googletest finds this through the argument's namespace and prints the case name when a check
// fails, instead of the raw bytes of the struct. It must stay in the same namespace as ResultCase.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class Result : public BattleScreensTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Result, GrantsAndShowsItsRewardsAndOffersTheBonusOnlyWhenItCanMultiply) {
    const ResultCase& c = GetParam();
    MakeScreens();
    // Brings the progress to the state the case describes. It has to happen before the screen is
    // shown, because the coin floor depends on these counts.
    for (int i = 0; i < c.completedBefore; ++i)
        Global::PlayerProgress().CompleteLevel();
    for (int i = 0; i < c.floorsBefore; ++i)
        Global::PlayerProgress().ReceiveStartLevelReward();
    // Balances are read before the screen appears, so whatever the preparation or the screen pays
    // can be told apart.
    const int coins = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    const int gems = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    Flow::LevelResult result;
    result.Status = c.status;
    result.SoftReward = c.soft;
    result.HardReward = c.hard;
    result.LevelProgress = c.status == Levels::ELevelCompletionStatus::Success ? 0.0f : 0.5f;
    result.IsLeave = c.leave;
    screens->ShowLevelCompletedScreen(result);
    auto* s = ui->GetScreen<LevelCompletedScreen>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->AreContinueButtonsShown());
    // Time for the rewards to be granted and the cards to appear; until then the continue buttons
    // stay away.
    StepSeconds(2.0f);
    ASSERT_TRUE(s->AreRewardsReceived());

    std::vector<int> shown;
    // Adds up the cards by currency, to be compared with the change in the balances below. In
    // FirstWin the level paid 3 coins, but the card and the balance must both say 50.
    int shownCoins = 0, shownGems = 0;
    for (Rewards::RewardContentUI* card : s->SpawnedRewards()) {
        shown.push_back(card->Shown().Amount);
        (card->Shown().Currency == ECurrencyType::Hard ? shownGems : shownCoins) += card->Shown().Amount;
    }
    EXPECT_EQ(shown, c.cards);
    EXPECT_EQ(Named(*s, "Card/Rewards").ActiveSelf(), !c.cards.empty());
    EXPECT_TRUE(s->AreContinueButtonsShown()) << "the way on is always offered";
    EXPECT_TRUE(Named(*s, "Card/Buttons/ContinueButton").ActiveInHierarchy());
    EXPECT_EQ(s->IsBonusOffered(), c.bonusOffered);
    if (!c.bonusOffered) {
        // Without the bonus the buttons take only the continue button's room: no empty band.
        Engine::UI::RectTransform& buttons = Engine::UI::RectTransform::Of(Named(*s, "Card/Buttons"));
        // Lays the card out immediately, so the heights compared next already reflect the hidden
        // bonus button.
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(
            Engine::UI::RectTransform::Of(Named(*s, "Card")));
        EXPECT_NEAR(
            buttons.ScreenRect().Height,
            Engine::UI::RectTransform::Of(Named(*s, "Card/Buttons/ContinueButton")).ScreenRect().Height,
            1.0f);
    }
    EXPECT_EQ(Global::PlayerProgress().StartLevelReceivedRewards(), c.floorsTakenAfter);
    // The player must receive exactly what the cards show, floor included.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) - coins, shownCoins);
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) - gems, shownGems);
}

using S = Levels::ELevelCompletionStatus;
// Cards list gems before coins, as in {5, 50}. A floor is used up in FirstWin alone, where the
// count goes from 0 to 1. In NoFloorLeft one floor is taken and no level is completed, so the
// second floor of 30 does not apply and the 7 coins stay 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, Result,
    ::testing::Values(
        // A first win (completedLevels already 1): gems, then the coin floor of 50; not multipliable.
        ResultCase{"FirstWin", S::Success, 3, 5, false, 1, 0, {5, 50}, false, 1},
        // Leaving never uses a floor: 40 coins, and the bonus stays.
        ResultCase{"Leave", S::Failed, 40, 0, true, 0, 0, {40}, true, 0},
        // A second loss of the first level: the floor was taken on the first one.
        ResultCase{"NoFloorLeft", S::Failed, 7, 0, false, 0, 1, {7}, true, 1},
        // Nothing earned and nothing to floor: the no-bonus state, the way on at once.
        ResultCase{"Nothing", S::Failed, 0, 0, true, 0, 0, {}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleScreensTest, TheBonusGrantsTheResultThreeTimesInAllAndShowsTheMultipliedAmounts) {
    MakeScreens();
    // Two calls match the two patched floors, 50 and 30, so the 40 coins below are not raised.
    Global::PlayerProgress().ReceiveStartLevelReward();
    Global::PlayerProgress().ReceiveStartLevelReward(); // the floors are used up
    Flow::LevelResult result;
    result.Status = Levels::ELevelCompletionStatus::Success;
    result.SoftReward = 40;
    result.HardReward = 5;
    result.LevelProgress = 0.0f;
    screens->ShowLevelCompletedScreen(result);
    // Read after the screen is shown but before time passes. The difference below therefore
    // includes the normal grant: 40 at first plus 80 from the bonus make 120 coins, and 5 plus 10
    // make 15 gems.
    const int coins = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    const int gems = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    StepSeconds(2.0f);
    auto* s = ui->GetScreen<LevelCompletedScreen>();
    ASSERT_TRUE(s->IsBonusOffered());
    // Calls the payout directly, without a video or a tap on the bonus button.
    s->MultiplyRewards();
    s->MultiplyRewards(); // a second video pays nothing more
    StepSeconds(1.0f);
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) - coins, 120);
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) - gems, 15);
    std::vector<int> shown;
    for (Rewards::RewardContentUI* card : s->SpawnedRewards())
        shown.push_back(card->Shown().Amount);
    EXPECT_EQ(shown, (std::vector<int>{15, 120}));
    EXPECT_FALSE(s->IsBonusOffered());
}

TEST_F(BattleScreensTest, TheCountersCountUpAsTheCoinsLandAndNoCoinFliesOverTheNextScreen) {
    MakeScreens();
    Global::PlayerProgress().ReceiveStartLevelReward();
    Global::PlayerProgress().ReceiveStartLevelReward(); // the floors are used up
    Flow::LevelResult result;
    result.Status = Levels::ELevelCompletionStatus::Success;
    result.SoftReward = 700;
    result.LevelProgress = 0.0f;
    screens->ShowLevelCompletedScreen(result);
    auto* s = ui->GetScreen<LevelCompletedScreen>();
    ASSERT_NE(s, nullptr);
    CurrencyIndicator* coins = nullptr;
    std::vector<CurrencyIndicator*> counters;
    s->GetGameObject().GetComponentsInChildren(counters);
    // Picks the coin counter on the result screen itself, since the screen may carry one for each
    // currency.
    for (CurrencyIndicator* c : counters)
        if (c->Currency() == ECurrencyType::Soft) coins = c;
    ASSERT_NE(coins, nullptr);
    // Reads the label afresh on each call, so the checks see the text as it stands at that moment.
    auto text = [&] {
        return coins->GetGameObject().Find("Amount")->GetComponent<Engine::UI::Label>()->GetText();
    };
    CurrencyAnimator* animator = CurrencyAnimator::Instance();
    ASSERT_NE(animator, nullptr);

    // Steps frame by frame until the grant. The limit of 600 keeps a failure from hanging the
    // test; the assertion that follows reports it.
    for (int i = 0; i < 600 && !s->AreRewardsReceived(); ++i)
        Step();
    // The exact 700 also relies on the player starting without coins.
    ASSERT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), 700); // granted at once...
    StepSeconds(0.3f);
    EXPECT_EQ(text(), "0"); // ...but shown only as the coins land
    // Stops when one image fewer than the full set is in flight, to catch the counter partway. The
    // few extra steps let the text change before it is read.
    for (int i = 0; i < 600 && animator->FlyingCount() != CurrencyAnimator::ImagesCount - 1; ++i)
        Step();
    Step(5);
    EXPECT_NE(text(), "0");
    EXPECT_NE(text(), "700"); // a coin or two of seven have landed
    StepSeconds(2.0f);
    EXPECT_EQ(text(), "700");

    // Coins of the bonus in the air when the next screen comes up: they go with the counter's share.
    ASSERT_TRUE(s->IsBonusOffered());
    s->MultiplyRewards();
    // Waits until the bonus coins have taken off; otherwise the check after the next screen would
    // pass with nothing to remove.
    for (int i = 0; i < 600 && animator->FlyingCount() == 0; ++i)
        Step();
    ASSERT_GT(animator->FlyingCount(), 0);
    ui->ShowScreen<PauseScreen>(std::make_shared<PauseScreen::Parameters>());
    // No step lies between showing the pause screen and this check: the flying coins must be gone
    // immediately.
    EXPECT_EQ(animator->FlyingCount(), 0);
    StepSeconds(0.5f);
    // The counter must reach the full balance although its coins never landed: 700 tripled is
    // 2100. The expected text comes from the formatter, since large amounts may be shortened.
    EXPECT_EQ(text(),
              IntegerFormatter::FormatToShort(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft)));
}

TEST_F(BattleScreensTest, ContinueLeavesTheLevelOnce) {
    MakeScreens();
    GameControllerStandIn game;
    Engine::GameObject::Create("LevelController")->AddComponent<Flow::LevelController>();
    int cleared = 0;
    // The callback refers to the local counter, so the subscription is ended at the bottom of the
    // test, before that local goes away.
    EventBus::LevelCleared.Subscribe(this, [&] { ++cleared; });
    Flow::LevelResult result;
    result.Status = Levels::ELevelCompletionStatus::Failed;
    result.SoftReward = 12;
    screens->ShowLevelCompletedScreen(result);
    StepSeconds(2.0f);
    auto* s = ui->GetScreen<LevelCompletedScreen>();
    ASSERT_NE(s, nullptr);
    Engine::GameObject& button = Named(*s, "Card/Buttons/ContinueButton");
    ASSERT_TRUE(button.ActiveInHierarchy());
    // The second tap reaches a button whose screen is already hiding. Leaving and the LevelCleared
    // event must each still happen once.
    Tap(button);
    Tap(button);
    EXPECT_TRUE(s->IsHiding());
    EXPECT_EQ(game.leaves, 1);
    EXPECT_EQ(cleared, 1);
    EventBus::LevelCleared.UnsubscribeAll(this);
}

TEST_F(BattleScreensTest, TheRewardsScreenShowsACardPerRewardGrantsNothingAndClaimCloses) {
    MakeScreens();
    const int gems = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    auto p = std::make_shared<RewardsScreen::Parameters>();
    // Cards are expected in the order of this list: the 150 coins first, then the gems.
    p->Rewards = {{ERewardType::Currency, ECurrencyType::Soft, 150, true},
                  {ERewardType::Currency, ECurrencyType::Hard, 10, false}};
    auto* s = ui->ShowScreen<RewardsScreen>(p);
    StepSeconds(0.5f);
    const std::vector<Rewards::RewardContentUI*> cards = s->Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->Shown().Amount, 150);
    EXPECT_EQ(cards[1]->Shown().Currency, ECurrencyType::Hard);
    // The gem balance is unchanged although a card shows 10: this screen displays rewards, and
    // paying them is up to its caller.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), gems);
    Tap(Named(*s, "Card/ClaimButton"));
    EXPECT_TRUE(s->IsHiding());
}

} // namespace
