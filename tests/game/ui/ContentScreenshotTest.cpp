// The picture packs as a player sees them, rendered offscreen through the real start-up of a returning
// player: the pack list (one pack under way and liked, one affordable, one too dear), a pack's level
// list (completed, available and locked levels with their crowns), and a picture level in play with a
// part of its cubes shot away. Every shown text of the lobby must fit its box and the pictures must not
// be flat. The PNGs are written to content-screens/ under the test's working folder
// (build/<preset>/tests/) for a person to look at. Skipped when no GL context can be made.
#include "support/EngineTest.h"
#include "support/GameScreenshots.h"

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/content/ContentManager.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ui/LevelCompletedScreen.h"
#include "game/gameplay/ui/PerksScreen.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"
#include "game/ui/content/ContentEntries.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orvane;
using MetaSystems::EMetaSystemType;

namespace {

struct Shot {
    const char* name;
    int width, height;
    const char* language;
    bool level; // also the picture level
};

void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.name << " " << shot.width << "x" << shot.height << " " << shot.language;
}

/// A returning player on level 10 with 45 gems, every system announced, two levels of the first
/// pack won and that pack liked.
void StoreReturningPlayer(const std::filesystem::path& dir) {
    Testing::StoreReturningPlayer(dir, [](Progress::PlayerProgress& progress) {
        Testing::LevelTenWithEverySystem(progress);
        progress.ContentData().SetCompletedLevels(1, 2);
        progress.ContentData().SwitchLike(1);
        progress.BallsData().SetLevel(0, 0, 2);
        progress.BallsData().SetLevel(1, 0, 5);
    });
}

class ContentScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(ContentScreenshot, PacksLevelsAndAPictureInPlay) {
    const Shot& shot = GetParam();
    Testing::TempDir data;
    Testing::GameShotRun run("content-screens", shot.width, shot.height, shot.language);
    StoreReturningPlayer(data.Path());
    if (!run.Start(data.Path(), "content_packs")) GTEST_SKIP() << "no GL context here";
    UI::UIController* ui = UI::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };
    ASSERT_TRUE(run.WaitForIdleLobby());

    run.Tap(lobby()->ContentTab()->GetGameObject());
    run.Frames(20);
    UI::Lobby::Pages::LobbyContentPage* page = lobby()->GetContentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->SpawnedPacks().size(), 3u);
    // The first pack is under way (2 of 8, 25 %), the second affordable with 45 gems, the third not.
    EXPECT_FALSE(page->SpawnedPacks()[0]->IsLocked());
    EXPECT_EQ(page->SpawnedPacks()[0]->ProgressLabel().find("25%") != std::string::npos, true)
        << page->SpawnedPacks()[0]->ProgressLabel();
    EXPECT_TRUE(page->SpawnedPacks()[1]->PurchaseButton()->IsInteractable());
    EXPECT_FALSE(page->SpawnedPacks()[2]->PurchaseButton()->IsInteractable());
    Testing::ExpectTextsFit(lobby()->GetGameObject(), shot.width, shot.height);
    run.Take("content_packs");
    // The dear pack's button follows the gems: clickable as soon as they reach its price.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 14);
    EXPECT_FALSE(page->SpawnedPacks()[2]->PurchaseButton()->IsInteractable());
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1);
    EXPECT_TRUE(page->SpawnedPacks()[2]->PurchaseButton()->IsInteractable());

    run.Tap(page->SpawnedPacks()[0]->GetGameObject());
    run.Frames(20);
    ASSERT_TRUE(page->IsLevelsViewShown());
    ASSERT_EQ(page->SpawnedLevels().size(), 8u);
    Testing::ExpectTextsFit(lobby()->GetGameObject(), shot.width, shot.height);
    run.Take("content_levels");
    if (shot.level) {
        run.Tap(page->SpawnedLevels()[2]->GetGameObject());
        ASSERT_TRUE(run.FrameUntil(
            [&] {
                Flow::LevelController* level = Flow::LevelController::Current();
                return level && level->IsLaunched() && !ui->IsOnScreen<UI::LoadingScreen>();
            },
            900));
        run.Frames(30);
        EXPECT_TRUE(Global::ContentManager().IsContentMode());
        // The first press runs the level; then an eighth of the cubes go, as if shot away (less than
        // the first perk step), and the block comes nearer.
        const glm::vec2 field(static_cast<float>(shot.width) * 0.5f, static_cast<float>(shot.height) * 0.3f);
        Engine::Input::InjectDown(field);
        run.App().Frame();
        Engine::Input::InjectUp(field);
        run.Frames(10);
        std::vector<Gameplay::Cube*> cubes = ObjectPool<Gameplay::Cube>::GetList();
        ASSERT_GT(cubes.size(), 40u);
        std::sort(cubes.begin(), cubes.end(), [](Gameplay::Cube* a, Gameplay::Cube* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        for (size_t i = 0; i < cubes.size() / 8; ++i)
            cubes[i]->DealDamage(cubes[i]->CurrentHealth());
        run.Frames(240);
        run.Take("content_level_in_play");
        // The rest of the cubes go: the result screen pays the crowns of a first win.
        for (Gameplay::Cube* cube : std::vector<Gameplay::Cube*>(ObjectPool<Gameplay::Cube>::GetList()))
            if (!cube->IsDead()) cube->DealDamage(cube->CurrentHealth());
        // The perk choices of the cubes shot away come first; the first perk is taken each time.
        ASSERT_TRUE(run.FrameUntil(
            [&] {
                if (auto* perks = ui->GetScreen<UI::PerksScreen>();
                    perks && perks->IsShown() && !perks->IsHiding())
                    if (Engine::GameObject* button = perks->GetGameObject().Find("Card/Perks/PerkButton0"))
                        run.Tap(*button);
                auto* result = ui->GetScreen<UI::LevelCompletedScreen>();
                return result && result->IsShown();
            },
            1200));
        run.Frames(60);
        EXPECT_EQ(Global::PlayerProgress().ContentData().GetCompletedLevels(1), 3);
        run.Take("content_level_result");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContentScreenshot,
                         ::testing::Values(Shot{"Phone", 540, 960, "English", true},
                                           // The longer Russian texts still fit on the narrow screen.
                                           Shot{"NarrowRussian", 450, 1050, "Russian", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
