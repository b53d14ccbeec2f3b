// The daily rewards popup with the shipped template and calendar: seven day cards in their states, the
// claim button for as long as claims wait, then the countdown to midnight; a day counted while the
// popup is up brings the button back.
#include "game/ui/UIFixture.h"

#include "engine/core/Application.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/ui/RewardsScreen.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/meta/DailyRewardsParameters.h"
#include "game/meta/MetaSystemsController.h"
#include "game/meta/ui/DailyRewardsPopup.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/RewardContentUI.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::UI;
using DailyRewards::EDayState;

namespace {

class DailyRewardsPopupTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts(nullptr);
        ASSERT_NE(ui, nullptr);
        Global::DailyRewardsManager().SetScreens(std::make_unique<DailyRewardsScreens>());
    }
    /// Makes the saved record hold `received` claims of `days` days.
    static void Record(int received, int days) {
        DailyRewards::DailyRewardsData& data = Global::PlayerProgress().DailyRewardsData();
        for (int d = 0; d < days; ++d)
            data.SetLastDateInGame();
        for (int r = 0; r < received; ++r)
            data.AdditionalDailyRewardsCountReceived();
    }
    DailyRewardsPopup* Open() {
        Global::DailyRewardsManager().ShowPopup();
        StepSeconds(1.0f);
        return ui->GetScreen<DailyRewardsPopup>();
    }
    static std::string Page(const DailyRewardsPopup& popup) {
        std::string page;
        for (const auto& day : popup.DayContainers())
            page += day->ShownState() == EDayState::Received         ? 'R'
                    : day->ShownState() == EDayState::ReadyToReceive ? 'r'
                                                                     : '-';
        return page;
    }
    /// The claim button's click as a player's tap would make it, over whatever covers the popup.
    static void Claim(DailyRewardsPopup& popup) { popup.ClaimButton()->PerformClick(); }

    UIController* ui = nullptr;
};

TEST_F(DailyRewardsPopupTest, ShowsTheWeekAndTheClaimButtonWhileClaimsWait) {
    Record(9, 13);
    DailyRewardsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->DayContainers().size(), 7u);
    EXPECT_EQ(Page(*popup), "RRrrrr-");
    const DailyRewards::DailyRewardsParameters& calendar = Global::DailyRewardsParameters();
    for (size_t d = 0; d < 7; ++d) {
        const DailyRewardsDayContainer& day = *popup->DayContainers()[d];
        SCOPED_TRACE("day " + std::to_string(d + 1));
        EXPECT_EQ(day.TitleText()->GetText(), "Day " + std::to_string(d + 1));
        ASSERT_EQ(day.RewardContents().size(), calendar.RewardsOfDay(static_cast<int>(d)).size());
        // The cards fit on their day.
        const Engine::UI::Rect box = Engine::UI::RectTransform::Of(day.GetGameObject()).ScreenRect();
        for (const auto& card : day.RewardContents()) {
            const Engine::UI::Rect r = Engine::UI::RectTransform::Of(card->GetGameObject()).ScreenRect();
            EXPECT_GE(r.X, box.X - 0.5f);
            EXPECT_LE(r.XMax(), box.XMax() + 0.5f);
            EXPECT_GE(r.Y, box.Y - 0.5f);
            EXPECT_LE(r.YMax(), box.YMax() + 0.5f);
        }
    }
    EXPECT_TRUE(popup->ClaimButton()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->TimerGroup()->ActiveSelf());

    // A tap pays day 3 and shows what it paid over the popup; the button stays while claims wait.
    const int32_t coins = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    Tap(popup->ClaimButton()->GetGameObject());
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) - coins,
              calendar.RewardsOfDay(2)[0].ConvertedAmount());
    EXPECT_EQ(Page(*popup), "RRRrrr-");
    EXPECT_TRUE(popup->ClaimButton()->GetGameObject().ActiveSelf());
    StepSeconds(1.0f);
    RewardsScreen* rewards = ui->GetScreen<RewardsScreen>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->Cards().size(), calendar.RewardsOfDay(2).size());

    for (int claim = 0; claim < 3; ++claim)
        Claim(*popup);
    EXPECT_EQ(Page(*popup), "RRRRRR-");
    EXPECT_FALSE(popup->ClaimButton()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->TimerGroup()->ActiveSelf());
    EXPECT_EQ(popup->TimerText()->GetText(), "12:00:00"); // the manual clock stands at noon
    clock->Advance(3725);
    Step();
    EXPECT_EQ(popup->TimerText()->GetText(), "10:57:55");
}

TEST_F(DailyRewardsPopupTest, ADayCountedWhileThePopupIsUpBringsTheButtonBack) {
    Global::PlayerProgress().SetCompletedLevels(Global::MetaSystemsController().GetCompletedLevelsToUnlock(
        MetaSystems::EMetaSystemType::DailyRewards)); // the calendar has just opened
    Global::DailyRewardsManager().Initialize();       // counts today
    DailyRewardsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Page(*popup), "r------");
    Claim(*popup);
    EXPECT_EQ(Page(*popup), "R------");
    EXPECT_TRUE(popup->TimerGroup()->ActiveSelf());

    clock->Advance(12 * 3600); // midnight
    StepSeconds(0.25f);
    EXPECT_EQ(Page(*popup), "Rr-----");
    EXPECT_TRUE(popup->ClaimButton()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->TimerGroup()->ActiveSelf());
}

} // namespace
