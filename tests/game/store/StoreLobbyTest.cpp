// The store and the daily rewards inside the shipped lobby, on the game clock moved through its offset
// as the debug tools move it: the store tab's badge while a free reward waits, the page's tiles paying
// through their videos, the free coins back four hours later (not a second sooner), and a day later a
// new daily claim offered over the lobby with the dot on its button.
#include "game/ui/UIFixture.h"

#include "engine/core/Application.h"
#include "game/ads/AdsManager.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/ui/RewardsScreen.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/meta/ui/DailyRewardsAlertIndicator.h"
#include "game/meta/ui/DailyRewardsPopup.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/store/StoreManager.h"
#include "game/store/StoreParameters.h"
#include "game/store/ui/StoreAlertIndicator.h"
#include "game/store/ui/StoreContentUI.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/lobby/LobbyPanelButtons.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"
#include "game/ui/lobby/pages/LobbyStorePage.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::UI;

namespace {

class StoreLobbyTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts();
        ASSERT_NE(ui, nullptr);
        // A player of level 5: the store tab and the daily rewards are open.
        Global::PlayerProgress().SetCompletedLevels(4);
        Global::AdsManager().SetEnabledDebugMode(true); // a rewarded video pays at once
        Global::StoreManager().Initialize();
        Global::DailyRewardsManager().SetScreens(std::make_unique<DailyRewardsScreens>());
        Global::DailyRewardsManager().Initialize(); // counts today: a claim waits
        // The battle page's button, as the start-up sets it.
        Lobby::LobbyPanelButtons::Set(Lobby::ELobbyPanelButton::DailyRewards,
                                      {[] { return Global::DailyRewardsManager().IsAvailable(); },
                                       [] { Global::DailyRewardsManager().ShowPopup(); }});
        Global::LobbyScreenQueueManager().Initialize();
    }
    LobbyScreen* ShowLobby() {
        LobbyScreen* lobby = ui->ShowScreen<LobbyScreen>(std::make_shared<LobbyScreen::Parameters>());
        StepSeconds(1.0f);
        return lobby;
    }
    /// The screen of type T that is up (shown or showing), or nullptr.
    template <class T> T* Up() const {
        T* screen = ui->GetScreen<T>();
        return screen && screen->GetGameObject().ActiveInHierarchy() && !screen->IsHiding() ? screen
                                                                                            : nullptr;
    }
    /// Claims what the calendar offers, leaves the rewards screen and closes the calendar.
    void ClaimAndClose(DailyRewardsPopup& popup) {
        Tap(popup.ClaimButton()->GetGameObject());
        StepSeconds(1.0f);
        RewardsScreen* rewards = Up<RewardsScreen>();
        ASSERT_NE(rewards, nullptr) << "the claim shows what it paid";
        rewards->Hide();
        StepSeconds(1.0f);
        popup.Hide();
        StepSeconds(1.0f);
        EXPECT_TRUE(ui->IsLobbyScreenActive());
    }

    UIController* ui = nullptr;
};

TEST_F(StoreLobbyTest, FreeRewardsAndDailyClaimsFollowTheGameClockInTheLobby) {
    LobbyScreen* lobby = ShowLobby();
    ASSERT_NE(lobby, nullptr);
    auto* storeBadge = lobby->GetGameObject().GetComponentInChildren<DailyQuests::StoreAlertIndicator>(true);
    auto* dailyBadge =
        lobby->GetGameObject().GetComponentInChildren<DailyRewards::DailyRewardsAlertIndicator>(true);
    ASSERT_TRUE(storeBadge && dailyBadge);

    // The day's claim is offered over the lobby as it comes up; the dot stays until it is claimed.
    DailyRewardsPopup* popup = Up<DailyRewardsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(dailyBadge->IsShown());
    ClaimAndClose(*popup);
    EXPECT_FALSE(dailyBadge->IsShown());
    EXPECT_EQ(Global::PlayerProgress().DailyRewardsData().DailyRewardsCountReceived(), 1);

    // Both free rewards wait on a new game: the store tab shows its dot until both are collected.
    EXPECT_TRUE(storeBadge->IsShown());
    lobby->StoreTab()->Open();
    Step();
    Lobby::Pages::LobbyStorePage* page = lobby->GetStorePage();
    ASSERT_NE(page, nullptr);
    FreeCoinsStoreContentUI* coins = page->FreeCoins();
    FreeGemsStoreContentUI* gems = page->FreeGems();
    ASSERT_TRUE(coins && gems);
    const int32_t coinsBefore = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    Tap(coins->Button()->GetGameObject());
    EXPECT_GT(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), coinsBefore);
    EXPECT_TRUE(coins->IsTimerEnabled());
    EXPECT_TRUE(storeBadge->IsShown()) << "the gems still wait";
    Tap(gems->Button()->GetGameObject());
    EXPECT_TRUE(gems->IsTimerEnabled());
    EXPECT_FALSE(storeBadge->IsShown());

    // Four hours on through the clock offset: the coins' interval has run, but a remaining time of
    // zero is not ready yet; a second later they are, within one readiness check.
    ASSERT_EQ(Global::StoreParameters().FreeCoinsInterval(), 4 * 3600);
    TimeManager::SetHoursOffset(4);
    StepSeconds(0.25f);
    EXPECT_EQ(Global::StoreManager().RemainingTimeCoins(), 0);
    EXPECT_TRUE(coins->IsTimerEnabled());
    EXPECT_FALSE(storeBadge->IsShown());
    clock->Advance(1);
    StepSeconds(0.25f);
    EXPECT_FALSE(coins->IsTimerEnabled());
    EXPECT_TRUE(coins->Button()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(gems->IsTimerEnabled()) << "the gems come back once a day";
    EXPECT_TRUE(storeBadge->IsShown());
    EXPECT_EQ(Up<DailyRewardsPopup>(), nullptr) << "the same day: nothing new to claim";

    // A day on, back on the battle tab: the day is counted within a tick and its claim offered over the
    // lobby at once.
    lobby->BattleTab()->Open();
    Step();
    EXPECT_FALSE(dailyBadge->IsShown());
    TimeManager::SetDaysOffset(1);
    StepSeconds(0.5f);
    EXPECT_EQ(Global::PlayerProgress().DailyRewardsData().CountDayInGame(), 2);
    StepSeconds(1.0f);
    popup = Up<DailyRewardsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ClaimButton()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(dailyBadge->IsShown());
    ClaimAndClose(*popup);
    EXPECT_EQ(Global::PlayerProgress().DailyRewardsData().DailyRewardsCountReceived(), 2);
}

} // namespace
