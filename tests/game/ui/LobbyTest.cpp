// The shipped lobby screen on its own: the tab locks by completed levels with their captions, tabs
// that show their pages and keep their state, the start that runs only after the hide animation (and
// never without somewhere to go), and the settings popup's switches.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "game/audio/AudioManager.h"
#include "game/core/Global.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/SettingsPopup.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Orvane;
using namespace Orvane::UI;
using MetaSystems::EMetaSystemType;

namespace {

// Puts the real lobby on a canvas built anew for each test and judges it from outside, by taps,
// stepped time and what the tabs, pages and popups then report. SetUp keeps the controller,
// ShowLobby shows the screen and steps past its opening, and the tests go on from there. Progress
// and panel buttons are set before the lobby is shown, because the first checks are about how it
// opens. The start callback travels in the screen's parameters, and a log records when it runs
// against the screen's own events.
class LobbyTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // controller without a check of their own.
        ASSERT_NE(ui, nullptr);
    }
    // Without an argument the lobby still gets a parameters object, just with an empty callback.
    // That is a different case from ShowScreen with no parameters, which the start test covers on
    // its own.
    LobbyScreen* ShowLobby(std::function<void()> onStart = {}) {
        auto p = std::make_shared<LobbyScreen::Parameters>();
        p->OnStartGame = std::move(onStart);
        LobbyScreen* lobby = ui->ShowScreen<LobbyScreen>(p);
        StepSeconds(0.6f);
        return lobby;
    }
    // Builds the expected text from the same localization key and format, so the check holds for
    // whatever wording is loaded. The argument is the level number shown to the player, one more
    // than the completed count.
    static std::string LockCaption(int level) {
        return Engine::Localization::Format(Engine::Localization::Get("lobby_tab_locked"), level);
    }
    // The path must exist in the tab's template and end in an object with a Label, as both lookups
    // are used without a check.
    static std::string CaptionOf(Lobby::LobbyTab& tab) {
        return tab.GetGameObject().Find("Locked/Caption")->GetComponent<Engine::UI::Label>()->GetText();
    }

    UIController* ui = nullptr;
};

struct LockCase {
    const char* name;
    /// Completed levels: `offset` from none, or from where the talents or the content open.
    enum class From { Nothing, Talents, Content } from;
    // Added to the chosen threshold, so the rows stay valid when the shipped thresholds move: -1
    // from the talents is the last count at which they are still locked.
    int offset;
    bool talentsLocked, contentLocked, storeLocked;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside LockCase;
// failures then print the row's name instead of raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class Locks : public LobbyTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, TabsAreLockedByCompletedLevelsWithTheLevelTheyOpenAt) {
    const LockCase& c = GetParam();
    const MetaSystems::MetaSystemsController& systems = Global::MetaSystemsController();
    const int talents = systems.GetCompletedLevelsToUnlock(EMetaSystemType::Upgrades);
    const int content = systems.GetCompletedLevelsToUnlock(EMetaSystemType::Content);
    ASSERT_GT(talents, 0) << "the shipped talents open after some levels";
    // The rows lean on this order: "ContentOpen" expects the talents to be open as well, and
    // "TalentsOpen" expects the content to be still locked.
    ASSERT_GT(content, talents);
    const int base = c.from == LockCase::From::Talents   ? talents
                     : c.from == LockCase::From::Content ? content
                                                         : 0;
    // If the talents opened after 4 levels, the -1 row would complete 3. That row also expects the
    // store to be open, which takes one completed level, so the talents must need at least two.
    const int completed = base + c.offset;
    Global::PlayerProgress().SetCompletedLevels(completed);
    LobbyScreen* lobby = ShowLobby();
    ASSERT_NE(lobby, nullptr);

    EXPECT_EQ(lobby->TalentsTab()->IsLocked(), c.talentsLocked);
    EXPECT_EQ(lobby->ContentTab()->IsLocked(), c.contentLocked);
    EXPECT_EQ(lobby->StoreTab()->IsLocked(), c.storeLocked);
    EXPECT_FALSE(lobby->BallsTab()->IsLocked()) << "the balls tab is never locked";
    EXPECT_FALSE(lobby->BattleTab()->IsLocked());
    // The caption names the level the player will be on when the tab opens.
    if (c.talentsLocked) {
        EXPECT_EQ(CaptionOf(*lobby->TalentsTab()), LockCaption(talents + 1));
    }
    if (c.contentLocked) {
        EXPECT_EQ(CaptionOf(*lobby->ContentTab()), LockCaption(content + 1));
    }
    if (c.storeLocked) {
        // The store opens after one completed level, when the player is on level 1 + 1 = 2. The
        // row with nothing completed is the one that gets here.
        EXPECT_EQ(CaptionOf(*lobby->StoreTab()), LockCaption(2));
    }
    // A locked tab takes no press; an open one shows its page.
    for (Lobby::LobbyTab* tab : {lobby->TalentsTab(), lobby->ContentTab(), lobby->StoreTab()}) {
        Tap(tab->GetGameObject());
        // One comparison serves both cases: a locked tab must stay unselected after the tap, an
        // open one must become selected.
        EXPECT_EQ(tab->IsSelected(), !tab->IsLocked()) << tab->GetGameObject().Name();
        EXPECT_EQ(tab->Page()->GetGameObject().ActiveSelf(), !tab->IsLocked());
        // Going back to the battle tab gives the next tab in the loop the same starting point.
        Tap(lobby->BattleTab()->GetGameObject());
    }
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Progress, Locks,
    ::testing::Values(LockCase{"NoLevelCompleted", LockCase::From::Nothing, 0, true, true, true},
                      LockCase{"OneBeforeTheTalents", LockCase::From::Talents, -1, true, true, false},
                      LockCase{"TalentsOpen", LockCase::From::Talents, 0, false, true, false},
                      LockCase{"ContentOpen", LockCase::From::Content, 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, TabsSwitchPagesThatKeepTheirStateAndTheBattleTabComesFirst) {
    // One completed level puts the player on the second, which the ribbon check below expects.
    Global::PlayerProgress().SetCompletedLevels(1);
    LobbyScreen* lobby = ShowLobby();
    ASSERT_NE(lobby, nullptr);
    auto* battle = lobby->BattlePage();
    auto* balls = lobby->GetBallsPage();
    ASSERT_TRUE(battle && balls);
    EXPECT_TRUE(lobby->BattleTab()->IsSelected());
    EXPECT_TRUE(battle->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(balls->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(battle->GetGameObject()
                  .Find("SafeArea/Header/Ribbon/Level")
                  ->GetComponent<Engine::UI::Label>()
                  ->GetText(),
              "Level 2");

    // Taken before any switch, so the later comparison spans a full trip to the balls page and
    // back.
    Engine::Ref<Lobby::Pages::LobbyBallsPage> same(balls);
    Tap(lobby->BallsTab()->GetGameObject());
    EXPECT_TRUE(balls->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(battle->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(ui->IsLobbyScreenActive()) << "a page is no screen: the lobby stays on top";
    Tap(lobby->BattleTab()->GetGameObject());
    EXPECT_TRUE(battle->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(lobby->GetBallsPage(), same.Get()) << "the page is kept, not made again";
    // No daily system exists yet: both side panels are hidden.
    EXPECT_FALSE(battle->GetGameObject().Find("SafeArea/LeftPanel")->ActiveSelf());
    EXPECT_FALSE(battle->GetGameObject().Find("SafeArea/RightPanel")->ActiveSelf());
}

TEST_F(LobbyTest, ThePanelButtonsShowForTheSystemsThatSaySoAndOpenThem) {
    int opened = 0;
    bool pass = false;
    // The first function answers whether the button shows, the second runs on a press. Both are
    // registered before the lobby opens.
    Lobby::LobbyPanelButtons::Set(Lobby::ELobbyPanelButton::DailyQuests,
                                  {[] { return true; }, [&] { ++opened; }});
    // The flag is captured by reference, so changing it later changes the answer without
    // registering again.
    Lobby::LobbyPanelButtons::Set(Lobby::ELobbyPanelButton::BattlePass, {[&] { return pass; }, [] {}});
    LobbyScreen* lobby = ShowLobby();
    Engine::GameObject& page = lobby->BattlePage()->GetGameObject();
    EXPECT_TRUE(page.Find("SafeArea/LeftPanel")->ActiveSelf());
    EXPECT_TRUE(page.Find("SafeArea/LeftPanel/DailyQuestsButton")->ActiveSelf());
    EXPECT_FALSE(page.Find("SafeArea/LeftPanel/DailyRewardsButton")->ActiveSelf());
    EXPECT_FALSE(page.Find("SafeArea/RightPanel")->ActiveSelf());
    Tap(*page.Find("SafeArea/LeftPanel/DailyQuestsButton"));
    EXPECT_EQ(opened, 1);
    // A season that starts while the page is shown brings the right panel at once.
    pass = true;
    // The flag has to be true before the event is raised, since the button is checked right after
    // it with no frame in between.
    EventBus::BattlePassSeasonStarted.Raise();
    EXPECT_TRUE(page.Find("SafeArea/RightPanel/BattlePassButton")->ActiveSelf());
}

TEST_F(LobbyTest, StartRunsOnlyOnceTheHideAnimationHasEndedAndAnOtherHideStartsNothing) {
    ScreenEventLog log;
    LobbyScreen* lobby = ShowLobby([&] { log.Mark("start"); });
    ASSERT_NE(lobby, nullptr);
    Engine::GameObject& start = *lobby->BattlePage()->GetGameObject().Find("SafeArea/Start/StartButton");
    Tap(start);
    Tap(start); // a second tap on a hiding lobby does nothing more
    EXPECT_TRUE(lobby->IsHiding());
    EXPECT_EQ(log.Count("start"), 0) << "not while the lobby animates out";
    StepSeconds(0.6f);
    // Two taps must give one start. The assertion also guarantees that the search for "start"
    // below finds an entry.
    ASSERT_EQ(log.Count("start"), 1);
    // After the base: the lobby is no longer on top and has reported itself hidden.
    const auto hidden = std::find(log.events.begin(), log.events.end(), "Hidden:LobbyScreen");
    const auto started = std::find(log.events.begin(), log.events.end(), "start");
    // A missing "Hidden" entry fails here too: its search would return the end, whose index lies
    // past every entry.
    EXPECT_LT(hidden - log.events.begin(), started - log.events.begin());
    EXPECT_FALSE(ui->IsLobbyScreenActive());

    // Hidden by someone else (a picture level loading), or pressed without parameters: nothing starts.
    lobby = ShowLobby([&] { log.Mark("start"); });
    // Hides the lobby without the button, so the callback is present but must stay unused.
    ui->HideScreen<LobbyScreen>();
    StepSeconds(0.6f);
    // Shown with no parameters at all, so the tap on start has no callback to reach.
    lobby = ui->ShowScreen<LobbyScreen>();
    StepSeconds(0.6f);
    Tap(*lobby->BattlePage()->GetGameObject().Find("SafeArea/Start/StartButton"));
    StepSeconds(0.6f);
    // Still the one start from the first part; neither later hide added to it.
    EXPECT_EQ(log.Count("start"), 1);
    EXPECT_EQ(ui->GetScreen<LobbyScreen>(), nullptr);
}

TEST_F(LobbyTest, TheSettingsSwitchesShowTheStoredStateAndActAtOnce) {
    // The switches act on this manager and the checks below dereference it, so it must exist
    // before the taps.
    Engine::GameObject::Create("Audio")->AddComponent<Audio::AudioManager>();
    // Music is the one setting changed here; sounds on and vibration off are what the test expects
    // of untouched progress.
    Global::PlayerProgress().SetMusicEnabled(false);
    LobbyScreen* lobby = ShowLobby();
    Tap(*lobby->GetGameObject().Find("SafeArea/TopBar/SettingsButton"));
    StepSeconds(0.6f);
    auto* settings = ui->GetScreen<SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(ui->IsLobbyScreenActive());
    EXPECT_TRUE(settings->SoundsCheckbox()->IsChecked());
    EXPECT_FALSE(settings->MusicCheckbox()->IsChecked());
    EXPECT_FALSE(settings->VibrationsCheckbox()->IsChecked());
    EXPECT_EQ(settings->GetGameObject().Find("Card/Version")->GetComponent<Engine::UI::Label>()->GetText(),
              std::string("Version ") + Engine::Application::Version());

    Tap(settings->SoundsCheckbox()->GetGameObject());
    Tap(settings->MusicCheckbox()->GetGameObject());
    Tap(settings->VibrationsCheckbox()->GetGameObject());
    const Progress::PlayerProgress& progress = Global::PlayerProgress();
    EXPECT_FALSE(progress.IsSoundsEnabled());
    EXPECT_FALSE(Global::AudioManager()->IsSoundsEnabled());
    EXPECT_TRUE(progress.IsMusicEnabled());
    EXPECT_TRUE(Global::AudioManager()->IsMusicEnabled());
    EXPECT_TRUE(progress.IsVibrationEnabled());
    // A plain text search in the stored data, so it depends on the order of the three keys and on
    // there being no spaces between them.
    EXPECT_NE(
        StoredProgress().find(R"("isSoundsEnabled":false,"isMusicEnabled":true,"isVibrationEnabled":true)"),
        std::string::npos);

    Tap(*settings->GetGameObject().Find("Card/Close"));
    StepSeconds(0.6f);
    EXPECT_TRUE(ui->IsLobbyScreenActive());
}

} // namespace
