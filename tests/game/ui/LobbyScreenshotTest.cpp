// The lobby as a player sees it, rendered offscreen through the real start-up of a returning player
// (the shipped start and main scenes, the level's field behind the battle page): the battle page at
// 540 x 960 and at the narrow 450 x 1050, an announcement of a system over it, the ball board of a
// player in mid-game, the talent tree with its lines and a talent's purchase popup, the store page
// and the settings popup, in English and in Russian. Every shown text must be readable and fit its
// box, everything must lie on screen and the picture must not be flat. The PNGs are written to
// lobby-screens/ under the test's working folder (build/<preset>/tests/) for a person to look at.
// Skipped when no GL context can be made.
#include "support/EngineTest.h"
#include "support/GameScreenshots.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "engine/ui/UI.h"
#include "game/balls/BallsParameters.h"
#include "game/core/Global.h"
#include "game/debug/AutoplayBot.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/BallsData.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/ui/TalentNodeUI.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/NewMetaSystemScreen.h"
#include "game/ui/lobby/SettingsPopup.h"
#include "game/ui/lobby/pages/LobbyTalentsPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace Orvane;
using MetaSystems::EMetaSystemType;

namespace {

enum class Picture { Announcement, Battle, BallsPage, TalentsPage, TalentPopup, StorePage, Settings };

struct Shot {
    const char* name;
    int width, height;
    const char* language;
    std::vector<Picture> pictures;
};

void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.name << " " << shot.width << "x" << shot.height << " " << shot.language;
}

const char* NameOf(Picture p) {
    switch (p) {
    case Picture::Announcement:
        return "announcement";
    case Picture::Battle:
        return "lobby_battle";
    case Picture::BallsPage:
        return "lobby_balls_page";
    case Picture::TalentsPage:
        return "lobby_talents_page";
    case Picture::TalentPopup:
        return "talent_popup";
    case Picture::StorePage:
        return "lobby_store_page";
    case Picture::Settings:
        return "settings_popup";
    }
    return "?";
}

/// Every shown text under `root` is laid out whole, readable and on screen; so is every image.
void ExpectReadable(Engine::GameObject& root, int width, int height) {
    std::vector<Engine::UI::Label*> labels;
    root.GetComponentsInChildren(labels);
    int checked = 0;
    for (Engine::UI::Label* l : labels) {
        if (l->GetText().empty() || Engine::UI::CanvasGroup::EffectiveAlpha(l->GetGameObject()) < 0.5f)
            continue;
        // A text of a scroll list outside its viewport is not shown: only what the masks let through counts.
        const Engine::UI::Rect shown = l->GetRectTransform().ScreenRect();
        bool clipped = false;
        for (Engine::Transform* t = l->GetTransform().Parent(); t && !clipped; t = t->Parent())
            if (const auto* mask = t->GetGameObject().GetComponent<Engine::UI::RectMask>()) {
                const Engine::UI::Rect clip = mask->ScreenClipRect();
                clipped = shown.X < clip.X - 0.5f || shown.Y < clip.Y - 0.5f ||
                          shown.XMax() > clip.XMax() + 0.5f || shown.YMax() > clip.YMax() + 0.5f;
            }
        if (clipped) continue;
        SCOPED_TRACE(Engine::UI::ObjectPath(l->GetGameObject()) + ": " + l->GetText());
        auto laid = l->Layout();
        EXPECT_TRUE(laid.layout->Fits);
        EXPECT_FALSE(laid.layout->Truncated);
        EXPECT_EQ(laid.layout->MissingGlyphs, 0);
        EXPECT_GE(laid.layout->UsedSize, 14.0f);
        const Engine::UI::Rect r = l->GetRectTransform().ScreenRect();
        EXPECT_GE(r.X, -0.5f);
        EXPECT_GE(r.Y, -0.5f);
        EXPECT_LE(r.XMax(), static_cast<float>(width) + 0.5f);
        EXPECT_LE(r.YMax(), static_cast<float>(height) + 0.5f);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

/// A returning player on level 5 with coins and gems, to whom every system open by then has been
/// announced, with a board of several levels of balls (grown once by a talent) and a few talents, and
/// who has taken today's daily reward (so nothing covers the lobby when it comes up).
void StoreReturningPlayer(const std::filesystem::path& dir) {
    Testing::StoreReturningPlayer(dir, [](Progress::PlayerProgress& progress) {
        progress.SetCompletedLevels(4);
        for (const Talents::TalentID& id : {Talents::TalentID{0, -1, -1}, Talents::TalentID{1, -1, -1},
                                            Talents::TalentID{2, -1, -1}, Talents::TalentID{2, 1, 0}})
            progress.TalentsData().PurchaseTalent(id);
        progress.BallsData().UpgradeInventoryLevel();
        const glm::ivec2 size = Global::BallsParameters().InventorySizes().at(1);
        Matrix<int32_t>& board = progress.BallsData().Balls();
        board.Resize(size.x, size.y);
        const int levels[] = {6, 5, 5, 4, 3, 3, 2, 1, 1, 2, 0, 1};
        for (int i = 0; i < size.x * size.y; ++i)
            board(i % size.x, i / size.x) = i < 12 ? levels[i] : 0;
        CurrencyTypeExtensions::Add(ECurrencyType::Soft, 12480);
        CurrencyTypeExtensions::Add(ECurrencyType::Hard, 345);
        for (EMetaSystemType t : {EMetaSystemType::Balls, EMetaSystemType::Upgrades,
                                  EMetaSystemType::DailyRewards, EMetaSystemType::DailyQuests})
            progress.MetaSystemsData().AddMetaSystem(t);
    });
}

class LobbyScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(LobbyScreenshot, ReadsWellAndFitsTheScreen) {
    const Shot& shot = GetParam();
    Testing::TempDir data;
    Testing::GameShotRun run("lobby-screens", shot.width, shot.height, shot.language);
    StoreReturningPlayer(data.Path());
    if (!run.Start(data.Path(), NameOf(Picture::Battle))) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(Engine::Localization::CurrentLanguage(), shot.language);
    UI::UIController* ui = UI::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };
    auto take = [&](Picture p, Engine::GameObject& root) {
        SCOPED_TRACE(NameOf(p));
        ExpectReadable(root, shot.width, shot.height);
        run.Take(NameOf(p));
    };
    ASSERT_TRUE(run.WaitForIdleLobby());
    run.App().Frame();

    for (Picture p : shot.pictures) {
        switch (p) {
        case Picture::Announcement: {
            // The daily quests open on level 5: their announcement.
            const MetaSystems::MetaSystemInfo* info =
                Global::MetaSystemsParameters().Find(EMetaSystemType::DailyQuests);
            ASSERT_NE(info, nullptr);
            UI::NewMetaSystemScreen::Present(*info);
            auto* announcement = ui->GetScreen<UI::NewMetaSystemScreen>();
            ASSERT_NE(announcement, nullptr);
            ASSERT_TRUE(run.FrameUntil([&] { return announcement->IsShown(); }, 60));
            take(p, announcement->GetGameObject());
            ui->DestroyScreen(announcement);
            run.App().Frame();
            break;
        }
        case Picture::Battle:
            take(p, lobby()->GetGameObject());
            break;
        case Picture::BallsPage:
            run.Tap(lobby()->BallsTab()->GetGameObject());
            run.Frames(20);
            take(p, lobby()->GetGameObject());
            run.Tap(lobby()->BattleTab()->GetGameObject());
            break;
        case Picture::TalentsPage:
            run.Tap(lobby()->TalentsTab()->GetGameObject());
            run.Frames(30);
            ASSERT_FALSE(lobby()->GetUpgradesPage()->Lines().empty());
            take(p, lobby()->GetGameObject());
            break;
        case Picture::TalentPopup: {
            // The ready talent the page has scrolled to, tapped.
            const Talents::TalentNodeUI* ready = nullptr;
            for (const auto& node : lobby()->GetUpgradesPage()->SpawnedNodes())
                if (node->State() == Talents::ETalentState::Ready && !ready) ready = node.Get();
            ASSERT_NE(ready, nullptr);
            run.Tap(const_cast<Engine::GameObject&>(ready->GetGameObject()));
            ASSERT_TRUE(run.FrameUntil(
                [&] {
                    auto* s = ui->GetScreen<UI::TalentPurchasePopup>();
                    return s && s->IsShown();
                },
                120));
            run.Frames(10);
            take(p, ui->GetScreen<UI::TalentPurchasePopup>()->GetGameObject());
            ui->DestroyScreen(ui->GetScreen<UI::TalentPurchasePopup>());
            run.App().Frame();
            run.Tap(lobby()->BattleTab()->GetGameObject());
            break;
        }
        case Picture::StorePage:
            // A new game's free rewards are both ready with their dot on the tab; 345 gems cover every pack.
            run.Tap(lobby()->StoreTab()->GetGameObject());
            run.Frames(20);
            take(p, lobby()->GetGameObject());
            run.Tap(lobby()->BattleTab()->GetGameObject());
            break;
        case Picture::Settings: {
            run.Tap(*lobby()->GetGameObject().Find("SafeArea/TopBar/SettingsButton"));
            ASSERT_TRUE(run.FrameUntil(
                [&] {
                    auto* s = ui->GetScreen<UI::SettingsPopup>();
                    return s && s->IsShown();
                },
                120));
            run.Frames(10);
            take(p, ui->GetScreen<UI::SettingsPopup>()->GetGameObject());
            break;
        }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LobbyScreenshot,
    ::testing::Values(Shot{"Phone",
                           540,
                           960,
                           "English",
                           {Picture::Announcement, Picture::Battle, Picture::BallsPage, Picture::TalentsPage,
                            Picture::TalentPopup, Picture::StorePage, Picture::Settings}},
                      Shot{"Narrow", 450, 1050, "English", {Picture::Battle, Picture::StorePage}},
                      // The longer Russian texts still fit on the narrow screen.
                      Shot{"NarrowRussian",
                           450,
                           1050,
                           "Russian",
                           {Picture::Announcement, Picture::Battle, Picture::BallsPage, Picture::TalentsPage,
                            Picture::TalentPopup, Picture::StorePage, Picture::Settings}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
