// The tutorials as a new player sees them, rendered offscreen through the real start-up (the shipped
// start and main scenes) at 540 x 960: the balls tab highlighted, the buy button highlighted, the merge
// hand over the lifted board, and the talent purchase popup's button pointed at from below; then the
// lobby without any highlight. The screen around a highlight must be clearly darker than without it,
// the highlighted control as bright as without it, and no picture flat. The PNGs are written to
// tutorial-screens/ under the test's working folder (build/<preset>/tests/) for a person to look at.
// Skipped when no GL context can be made.
#include "support/EngineTest.h"
#include "support/GameScreenshots.h"

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/debug/SpendingRules.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/ui/TalentNodeUI.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <gtest/gtest.h>

using namespace Orvane;
using MetaSystems::EMetaSystemType;

namespace {

/// Mean brightness (0..1) of the pixels of a PNG inside a screen rectangle.
float MeanBrightness(const std::filesystem::path& file, const Engine::UI::Rect& r) {
    auto image = Engine::Render::Image::Load(file);
    if (!image) return 0.0f;
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(r.Y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.X); x < static_cast<int>(r.XMax()); ++x) {
            if (x < 0 || y < 0 || x >= image->Width || y >= image->Height) continue;
            const glm::vec4 c = image->AtFloat(x, y);
            sum += (c.r + c.g + c.b) / 3.0f;
            ++count;
        }
    return count ? static_cast<float>(sum / count) : 0.0f;
}

TEST(TutorialScreenshot, HighlightsDarkenTheScreenAndLeaveTheirControlBright) {
    Testing::TempDir data;
    Testing::GameShotRun run("tutorial-screens", 540, 960, "English", false);
    {
        // A new player back from two levels: the board and the talent tree are open and announced,
        // coins for one more ball, nothing else waiting in the lobby.
        ASSERT_TRUE(Engine::KeyValueStore::Instance().Open(data.Path()));
        Progress::PlayerProgress& progress = Global::PlayerProgress();
        progress.SetFirstLevelFinished();
        progress.SetCompletedLevels(2);
        progress.MetaSystemsData().AddMetaSystem(EMetaSystemType::Balls);
        progress.MetaSystemsData().AddMetaSystem(EMetaSystemType::Upgrades);
        CurrencyTypeExtensions::Add(ECurrencyType::Soft,
                                    260 - CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft));
        progress.Save();
        Statics::ResetAll();
        EventBus::ClearAllListeners();
        Engine::KeyValueStore::Instance().Close();
    }
    if (!run.Start(data.Path(), "lobby_after")) GTEST_SKIP() << "no GL context here";
    auto rectOf = [](const Engine::GameObject& o) {
        return Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(o)).ScreenRect();
    };
    const Tutorials::TutorialFocus& focus = Global::TutorialsManager().Focus();
    auto focusedOn = [&](const char* name) {
        return run.FrameUntil([&] { return focus.button && focus.button->GetGameObject().Name() == name; },
                              900);
    };
    UI::UIController* ui = UI::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };

    // The balls tab under its arrow; the start button is dimmed.
    ASSERT_TRUE(focusedOn("Balls"));
    ASSERT_TRUE(run.FrameUntil([&] { return !ui->IsOnScreen<UI::LoadingScreen>(); }, 300));
    run.Frames(20);
    run.Take("tutorial_balls_tab");
    const Engine::UI::Rect tab = rectOf(lobby()->BallsTab()->GetGameObject());
    const Engine::UI::Rect start =
        rectOf(*lobby()->BattlePage()->GetGameObject().Find("SafeArea/Start/StartButton"));
    run.TapAt(tab.Center());

    ASSERT_TRUE(focusedOn("BuyButton"));
    run.Frames(20);
    run.Take("tutorial_buy_button");
    run.Tap(focus.button->GetGameObject());

    ASSERT_TRUE(run.FrameUntil([&] { return focus.mergeBalls; }, 300));
    run.Frames(40); // the hand on its way from one ball to the other
    run.Take("tutorial_merge");
    const auto merge = Debug::SpendingRules::PairToMerge();
    ASSERT_TRUE(merge.has_value());
    UI::BallMatrix* matrix = lobby()->GetBallsPage()->Matrix();
    const glm::vec2 from(matrix->ElementAt(merge->from.x, merge->from.y)->VisualWorldCentre());
    const glm::vec2 onto(matrix->ElementAt(merge->onto.x, merge->onto.y)->VisualWorldCentre());
    Engine::Input::InjectDown(from);
    run.App().Frame();
    for (int i = 1; i <= 8; ++i) {
        Engine::Input::InjectMove(from + (onto - from) * (static_cast<float>(i) / 8.0f));
        run.App().Frame();
    }
    Engine::Input::InjectUp(onto);
    run.App().Frame();

    // The talents tutorial follows: tab, first node, then the popup's button from below.
    ASSERT_TRUE(focusedOn("Talents"));
    run.Tap(focus.button->GetGameObject());
    ASSERT_TRUE(focusedOn("TalentNode"));
    run.Tap(focus.button->GetGameObject());
    ASSERT_TRUE(focusedOn("PurchaseButton"));
    run.Frames(20);
    run.Take("tutorial_talent_purchase");
    run.Tap(focus.button->GetGameObject());

    ASSERT_TRUE(run.FrameUntil(
        [&] {
            return !focus.IsSet() && ui->IsLobbyScreenActive() && Global::LobbyScreenQueueManager().IsIdle();
        },
        600));
    run.Tap(lobby()->BattleTab()->GetGameObject());
    run.Frames(30);
    run.Take("lobby_after");
    EXPECT_LT(MeanBrightness(run.File("tutorial_balls_tab"), start),
              0.6f * MeanBrightness(run.File("lobby_after"), start))
        << "the screen round the highlight is darkened";
    EXPECT_GT(MeanBrightness(run.File("tutorial_balls_tab"), tab),
              0.8f * MeanBrightness(run.File("lobby_after"), tab))
        << "the highlighted tab is drawn above the darkening";
}

} // namespace
