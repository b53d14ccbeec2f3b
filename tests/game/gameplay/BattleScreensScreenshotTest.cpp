// The battle's screens rendered offscreen over the main scene: the gameplay screen mid-level (balls in
// flight, the cannon's health bar, the progress bar down from 100 %), the perk offer over the paused
// field and the result of a won level with its reward cards. Every text on each screen must be readable
// and fit its box, and the screen must hold something besides the backdrop. The pictures are written to
// battle-screens/ under the test's working folder (build/debug/tests/) for a person to look at.
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"
#include "game/balls/BallsManager.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/ObjectPool.h"
#include "game/core/Statics.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ShippedBattle.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/gameplay/ui/BattleScreens.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/gameplay/ui/LevelCompletedScreen.h"
#include "game/gameplay/ui/PerksScreen.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"
#include "game/ui/UIController.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Orvane;

namespace {

/// Every shown text of the screen is laid out whole, readable and on screen.
void ExpectReadable(Engine::GameObject& root, int width, int height) {
    std::vector<Engine::UI::Label*> labels;
    root.GetComponentsInChildren(labels);
    int checked = 0;
    for (Engine::UI::Label* l : labels) {
        if (l->GetText().empty() || Engine::UI::CanvasGroup::EffectiveAlpha(l->GetGameObject()) < 0.5f)
            continue;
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

/// The spread of brightness over a coarse grid of the picture (a flat picture has none).
float Spread(const std::filesystem::path& file) {
    auto img = Engine::Render::Image::Load(file);
    if (!img) return 0.0f;
    float lo = 1.0f, hi = 0.0f;
    for (int y = 8; y < img->Height; y += 16)
        for (int x = 8; x < img->Width; x += 16) {
            const glm::vec4 p = img->AtFloat(x, y);
            const float v = std::max({p.r, p.g, p.b});
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo;
}

TEST(BattleScreensScreenshot, GameplayPerksAndResultOverTheMainScene) {
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "battle-screens";
    std::filesystem::create_directories(dir);
    const int width = 540, height = 960;
    Engine::App app(Testing::OffscreenOptions(dir / "gameplay.png", data.Path(), width, height));
    if (!app.Init() || !app.Device()) GTEST_SKIP() << "no GL context here";
    Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
    Engine::Localization::SetLanguage("English");
    Testing::StartBattleSystems({5, 4, 3, 2, 2, 1, 1, 1});
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 40); // the refresh can be paid

    Engine::GameObject* canvas = Engine::Instantiate(std::string_view("UI/Templates/GameCanvas"));
    ASSERT_NE(canvas, nullptr);
    canvas->DontDestroyOnLoad();
    UI::UIController* ui = canvas->GetComponent<UI::UIController>();
    auto* screens = dynamic_cast<UI::BattleScreens*>(Flow::IBattleScreens::Instance());
    ASSERT_TRUE(ui && screens);

    ASSERT_NE(Engine::SceneManager::LoadScene("Scenes/Main"), nullptr);
    Flow::LevelController* controller = Flow::LevelController::Current();
    Gameplay::Cannon* cannon = Gameplay::Cannon::Current();
    ASSERT_TRUE(controller && cannon);
    controller->PrepareLevel();
    app.Frame();
    UI::GameplayScreen* gameplay = screens->ShowGameplayScreen([controller] { controller->RunLevel(); });
    ASSERT_NE(gameplay, nullptr);
    controller->StartLevel();
    for (int i = 0; i < 40; ++i)
        app.Frame();
    // Shots fanned out through the touch area, then the pointer held with the aim line up.
    const float x = 270.0f, y = 300.0f;
    for (float turn : {-80.0f, 50.0f, 30.0f, -20.0f}) {
        Engine::Input::InjectDown({x, y});
        app.Frame();
        Engine::Input::InjectMove({x + turn, y});
        app.Frame();
        Engine::Input::InjectUp({x + turn, y});
        for (int i = 0; i < 24; ++i)
            app.Frame();
    }
    Engine::Input::InjectDown({x, y});
    app.Frame();
    Engine::Input::InjectMove({x + 30.0f, y});
    for (int i = 0; i < 3; ++i)
        app.Frame();
    EXPECT_TRUE(gameplay->IsStarted()) << "the first press on the field ran the level";
    EXPECT_GE(ObjectPool<Balls::Ball>::GetList().size(), 2u);
    ASSERT_NE(cannon->HealthBar(), nullptr) << "the cannon's health bar is on the HUD";
    ExpectReadable(gameplay->GetGameObject(), width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "gameplay.png"));
    EXPECT_GT(Spread(dir / "gameplay.png"), 0.2f);
    Engine::Input::InjectUp({x + 30.0f, y});
    app.Frame();

    // The perk offer, as a perk cube's destruction shows it.
    GamePause::Pause();
    screens->ShowPerksScreen({}, [] { GamePause::Unpause(); });
    for (int i = 0; i < 45; ++i)
        app.Frame();
    auto* perks = ui->GetScreen<UI::PerksScreen>();
    ASSERT_NE(perks, nullptr);
    EXPECT_TRUE(perks->IsRefreshShown());
    ExpectReadable(perks->GetGameObject(), width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "perks.png"));
    EXPECT_GT(Spread(dir / "perks.png"), 0.2f);
    perks->SelectPerk(perks->Offer().front());
    for (int i = 0; i < 30; ++i)
        app.Frame();

    // The result of a won level.
    screens->HideGameplayScreen({});
    cannon->ResetState(true);
    Flow::LevelResult result;
    result.Status = Levels::ELevelCompletionStatus::Success;
    result.SoftReward = 1375;
    result.HardReward = 5;
    result.LevelProgress = 0.0f;
    for (int i = 0; i < 5; ++i) // past the start-level floors, so the bonus shows
        Global::PlayerProgress().ReceiveStartLevelReward();
    screens->ShowLevelCompletedScreen(result);
    for (int i = 0; i < 90; ++i) // shown, and every card has popped in
        app.Frame();
    auto* completed = ui->GetScreen<UI::LevelCompletedScreen>();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->SpawnedRewards().size(), 2u);
    EXPECT_TRUE(completed->IsBonusOffered());
    ExpectReadable(completed->GetGameObject(), width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "level_completed.png"));
    EXPECT_GT(Spread(dir / "level_completed.png"), 0.2f);
    std::cout << "[ screenshot ] " << dir.string() << "\n";

    app.Shutdown();
    Engine::Localization::Clear();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

} // namespace
