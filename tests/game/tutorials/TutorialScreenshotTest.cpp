// The tutorials as a new player sees them, rendered offscreen through the real start-up (the shipped
// start and main scenes) at 540 x 960: the balls tab highlighted, the buy button highlighted, the merge
// hand over the lifted board, and the talent purchase popup's button pointed at from below; then the
// lobby without any highlight. The screen around a highlight must be clearly darker than without it,
// the highlighted control as bright as without it, and no picture flat. The PNGs are written to
// tutorial-screens/ under the test's working folder (build/<preset>/tests/) for a person to look at.
// Skipped when no GL context can be made.
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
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

#include <cstdlib>
#include <functional>
#include <iostream>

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
    const std::filesystem::path dir = std::filesystem::current_path() / "tutorial-screens";
    std::filesystem::create_directories(dir);
    auto file = [&](const char* name) { return dir / (std::string(name) + "_540x960.png"); };
    Statics::ResetAll();
    EventBus::ClearAllListeners();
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
    const char* before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    setenv("LC_ALL", "en_US.UTF-8", 1);
    Engine::AppOptions options = Testing::OffscreenOptions(file("lobby_after"), data.Path(), 540, 960);
    options.startScene = "Scenes/Start";
    Engine::App app(options);
    if (!app.Init() || !app.Device()) {
        app.Shutdown();
        GTEST_SKIP() << "no GL context here";
    }
    Testing::PinLoadedLibraries();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            app.Frame();
    };
    auto frameUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            app.Frame();
        return done();
    };
    auto tapAt = [&](glm::vec2 at) {
        Engine::Input::InjectDown(at);
        app.Frame();
        Engine::Input::InjectUp(at);
        app.Frame();
    };
    auto rectOf = [](const Engine::GameObject& o) {
        return Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(o)).ScreenRect();
    };
    auto take = [&](const char* name) {
        ASSERT_TRUE(app.WriteScreenshot(file(name)));
        EXPECT_GT(Testing::Spread(file(name)), 0.2f) << name;
        std::cout << "[ screenshot ] " << file(name).string() << "\n";
    };
    const Tutorials::TutorialFocus& focus = Global::TutorialsManager().Focus();
    auto focusedOn = [&](const char* name) {
        return frameUntil([&] { return focus.button && focus.button->GetGameObject().Name() == name; }, 900);
    };
    UI::UIController* ui = UI::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };

    // The balls tab under its arrow; the start button is dimmed.
    ASSERT_TRUE(focusedOn("Balls"));
    ASSERT_TRUE(frameUntil([&] { return !ui->IsOnScreen<UI::LoadingScreen>(); }, 300));
    frames(20);
    take("tutorial_balls_tab");
    const Engine::UI::Rect tab = rectOf(lobby()->BallsTab()->GetGameObject());
    const Engine::UI::Rect start =
        rectOf(*lobby()->BattlePage()->GetGameObject().Find("SafeArea/Start/StartButton"));
    tapAt(tab.Center());

    ASSERT_TRUE(focusedOn("BuyButton"));
    frames(20);
    take("tutorial_buy_button");
    tapAt(rectOf(focus.button->GetGameObject()).Center());

    ASSERT_TRUE(frameUntil([&] { return focus.mergeBalls; }, 300));
    frames(40); // the hand on its way from one ball to the other
    take("tutorial_merge");
    const auto merge = Debug::SpendingRules::PairToMerge();
    ASSERT_TRUE(merge.has_value());
    UI::BallMatrix* matrix = lobby()->GetBallsPage()->Matrix();
    const glm::vec2 from(matrix->ElementAt(merge->from.x, merge->from.y)->VisualWorldCentre());
    const glm::vec2 onto(matrix->ElementAt(merge->onto.x, merge->onto.y)->VisualWorldCentre());
    Engine::Input::InjectDown(from);
    app.Frame();
    for (int i = 1; i <= 8; ++i) {
        Engine::Input::InjectMove(from + (onto - from) * (static_cast<float>(i) / 8.0f));
        app.Frame();
    }
    Engine::Input::InjectUp(onto);
    app.Frame();

    // The talents tutorial follows: tab, first node, then the popup's button from below.
    ASSERT_TRUE(focusedOn("Talents"));
    tapAt(rectOf(focus.button->GetGameObject()).Center());
    ASSERT_TRUE(focusedOn("TalentNode"));
    tapAt(rectOf(focus.button->GetGameObject()).Center());
    ASSERT_TRUE(focusedOn("PurchaseButton"));
    frames(20);
    take("tutorial_talent_purchase");
    tapAt(rectOf(focus.button->GetGameObject()).Center());

    ASSERT_TRUE(frameUntil(
        [&] {
            return !focus.IsSet() && ui->IsLobbyScreenActive() && Global::LobbyScreenQueueManager().IsIdle();
        },
        600));
    tapAt(rectOf(lobby()->BattleTab()->GetGameObject()).Center());
    frames(30);
    take("lobby_after");
    EXPECT_LT(MeanBrightness(file("tutorial_balls_tab"), start),
              0.6f * MeanBrightness(file("lobby_after"), start))
        << "the screen round the highlight is darkened";
    EXPECT_GT(MeanBrightness(file("tutorial_balls_tab"), tab),
              0.8f * MeanBrightness(file("lobby_after"), tab))
        << "the highlighted tab is drawn above the darkening";

    app.Shutdown();
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    Engine::Localization::Clear();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

} // namespace
