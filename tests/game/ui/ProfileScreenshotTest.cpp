// The player panel and the profile as a player sees them, rendered offscreen through the real start-up
// of a returning player in the second rank with a few pictures won and one of them as avatar: the
// pictures page with the panel at its top, and the profile popup opened from the panel's avatar (the
// large avatar, the name field being edited, the grid of avatar cards with the chosen one framed and
// the locked ones grey), and the panel's count after a picture level caught as a new rank pops in.
// The name holds a "<" that must show as typed. Every shown text must fit its
// box and be readable, and the pictures must not be flat. The PNGs are written to profile-screens/
// under the test's working folder (build/<preset>/tests/) for a person to look at. Skipped when no GL
// context can be made.
#include "support/EngineTest.h"
#include "support/GameScreenshots.h"

#include "engine/app/App.h"
#include "engine/ui/UI.h"
#include "game/core/Global.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ranks/RanksManager.h"
#include "game/ranks/ui/PlayerInfoPanelUI.h"
#include "game/ranks/ui/PlayerProfilePopup.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/UIController.h"
#include "game/ui/content/ContentHintPopup.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

#include <gtest/gtest.h>

using namespace Orvane;
using MetaSystems::EMetaSystemType;

namespace {

constexpr const char* kName = "Mira <3";

struct Shot {
    const char* name;
    int width, height;
    const char* language;
};

void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.name << " " << shot.width << "x" << shot.height << " " << shot.language;
}

/// A returning player on level 10 in the second rank (60 crowns), three pictures of the first pack and
/// one of the second won, the first pack's second picture as avatar; today's reward already claimed.
void StoreReturningPlayer(const std::filesystem::path& dir) {
    Testing::StoreReturningPlayer(dir, [](Progress::PlayerProgress& progress) {
        Testing::LevelTenWithEverySystem(progress);
        progress.ContentData().SetCompletedLevels(1, 3);
        progress.ContentData().PurchaseContentPack(2);
        progress.ContentData().SetCompletedLevels(2, 1);
        progress.RanksData().SetPlayerName(kName);
        progress.RanksData().AddPlayerPoints(60);
        progress.RanksData().SetPlayerAvatar(Ranks::AvatarID(1, 1));
        progress.BallsData().SetLevel(0, 0, 2);
    });
}

class ProfileScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(ProfileScreenshot, ThePanelAndTheProfilePopup) {
    const Shot& shot = GetParam();
    Testing::TempDir data;
    Testing::GameShotRun run("profile-screens", shot.width, shot.height, shot.language);
    StoreReturningPlayer(data.Path());
    if (!run.Start(data.Path(), "profile_lobby")) GTEST_SKIP() << "no GL context here";
    UI::UIController* ui = UI::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };
    ASSERT_TRUE(run.WaitForIdleLobby());

    run.Tap(lobby()->ContentTab()->GetGameObject());
    run.Frames(20);
    UI::Lobby::Pages::LobbyContentPage* page = lobby()->GetContentPage();
    ASSERT_NE(page, nullptr);
    Ranks::PlayerInfoPanelUI* panel = page->PlayerInfoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PlayerNameLabel()->GetText(), kName);
    EXPECT_EQ(panel->PointsLabel(), "60");
    EXPECT_FALSE(panel->IsAnimating());
    Testing::ExpectTextsFit(lobby()->GetGameObject(), shot.width, shot.height);
    run.Take("profile_lobby");

    // The question mark beside the title: the page's hint.
    Engine::GameObject* hintButton = page->GetGameObject().Find("SafeArea/Packs/Hint");
    ASSERT_NE(hintButton, nullptr);
    run.Tap(*hintButton);
    ASSERT_TRUE(run.FrameUntil(
        [&] {
            auto* hint = ui->GetScreen<UI::ContentHintPopup>();
            return hint && hint->IsShown();
        },
        120));
    Testing::ExpectTextsFit(ui->GetScreen<UI::ContentHintPopup>()->GetGameObject(), shot.width, shot.height);
    run.Take("content_hint");
    run.Tap(*ui->GetScreen<UI::ContentHintPopup>()->GetGameObject().Find("Card/Ok"));
    ASSERT_TRUE(run.FrameUntil([&] { return !ui->IsOnScreen<UI::ContentHintPopup>(); }, 120));
    // Closing it brings what the lobby had queued meanwhile (a new season of the pass): closed too.
    ASSERT_TRUE(run.FrameUntil(
        [&] {
            if (ui->IsLobbyScreenActive() && Global::LobbyScreenQueueManager().IsIdle()) return true;
            std::vector<UI::PopupBase*> popups;
            ui->ScreensContainer()->GetGameObject().GetComponentsInChildren(popups);
            for (UI::PopupBase* p : popups)
                if (p->IsShown() && !p->IsHiding() && !p->CloseButtons().empty() && p->CloseButtons().back())
                    run.Tap(p->CloseButtons().back()->GetGameObject());
            return false;
        },
        600));

    run.Tap(panel->EditButton()->GetGameObject());
    ASSERT_TRUE(run.FrameUntil(
        [&] {
            auto* popup = ui->GetScreen<UI::PlayerProfilePopup>();
            return popup && popup->IsShown();
        },
        120));
    UI::PlayerProfilePopup* popup = ui->GetScreen<UI::PlayerProfilePopup>();
    ASSERT_EQ(popup->Cards().size(), 25u);
    ASSERT_NE(popup->SelectedAvatar(), nullptr);
    EXPECT_EQ(popup->SelectedAvatar()->Avatar(), Ranks::AvatarID(1, 1));
    EXPECT_EQ(popup->NameField()->GetText(), kName);
    // The player starts to edit the name: the field takes the focus and shows its caret.
    run.Tap(popup->NameField()->GetGameObject());
    EXPECT_TRUE(popup->NameField()->IsFocused());
    run.Frames(10);
    Testing::ExpectTextsFit(popup->GetGameObject(), shot.width, shot.height);
    // The card grid lies inside the screen.
    const Engine::UI::Rect grid =
        Engine::UI::RectTransform::Of(popup->ScrollView()->GetGameObject()).ScreenRect();
    EXPECT_GE(grid.X, 0.0f);
    EXPECT_LE(grid.XMax(), static_cast<float>(shot.width));
    EXPECT_GE(grid.Y, 0.0f);
    EXPECT_LE(grid.YMax(), static_cast<float>(shot.height));
    run.Take("profile_popup");
    // Emptied and applied: the hint under the field, and the popup stays.
    popup->NameField()->SetText("");
    run.Tap(popup->ApplyButton()->GetGameObject());
    run.Frames(5);
    EXPECT_TRUE(popup->IsWrongNameHintShown());
    Testing::ExpectTextsFit(popup->GetGameObject(), shot.width, shot.height);
    run.Take("profile_empty_name");

    // Back from a picture level that paid 50 crowns: the panel counts from 60 and pops in the third
    // rank (taken while the new rank is held large), the lobby deaf meanwhile.
    ui->DestroyAllScreens();
    run.Frames(2);
    Global::RanksManager().Initialize(); // the points at the level's launch
    Global::RanksManager().AddPoints(50);
    UI::LobbyScreen* back = ui->ShowScreen<UI::LobbyScreen>(std::make_shared<UI::LobbyScreen::Parameters>());
    ASSERT_NE(back, nullptr);
    back->RestoreContentPage(1, 2);
    panel = back->GetContentPage()->PlayerInfoPanel();
    ASSERT_TRUE(panel->IsAnimating());
    ASSERT_TRUE(run.FrameUntil([&] { return panel->RankTitleLabel().rfind("3.", 0) == 0; }, 300));
    run.Frames(12);
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_FALSE(back->GetCanvasGroup()->BlocksRaycasts());
    run.Take("profile_promotion");
    ASSERT_TRUE(run.FrameUntil([&] { return !panel->IsAnimating(); }, 600));
    EXPECT_EQ(panel->PointsLabel(), "110");
    EXPECT_TRUE(back->GetCanvasGroup()->BlocksRaycasts());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProfileScreenshot,
                         ::testing::Values(Shot{"Phone", 540, 960, "English"},
                                           // The longer Russian texts still fit on the narrow screen.
                                           Shot{"NarrowRussian", 450, 1050, "Russian"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
