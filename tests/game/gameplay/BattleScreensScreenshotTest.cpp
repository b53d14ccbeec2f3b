// The battle's screens rendered offscreen over the main scene, on a phone (540 x 960), a tall phone
// (450 x 1050, 9:21) and a tablet (768 x 1024, 3:4): the hint before the first touch, the gameplay
// screen mid-level (balls in flight, the cannon's health bar, the progress bar down from 100 %), the
// cannon turned as far as it goes, the perk offer over the paused field, the pause screen of a first
// level, the leave question, and the result of a won level with its reward cards. Every text on each
// screen must be readable and fit its box, the screen must hold something besides the backdrop, and
// the layout must hold on every shape: the far end of the field below the top bar, the cannon and its
// health bar on screen and clear of the hint, the coin counter clear of the level bar. The pictures are
// written to battle-screens/<width>x<height>/ under the test's working folder (build/debug/tests/) for a
// person to look at.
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
#include "game/gameplay/ui/PauseScreen.h"
#include "game/gameplay/ui/PerksScreen.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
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

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class BattleScreensScreenshot : public testing::TestWithParam<Shape> {};

/// The screen rectangle of the object at `path` under `root`.
Engine::UI::Rect RectOf(Engine::GameObject& root, const char* path) {
    Engine::GameObject* o = root.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? Engine::UI::RectTransform::Of(*o).ScreenRect() : Engine::UI::Rect{};
}

bool Overlap(const Engine::UI::Rect& a, const Engine::UI::Rect& b) {
    return a.X < b.XMax() && b.X < a.XMax() && a.Y < b.YMax() && b.Y < a.YMax();
}

/// The lowest edge of the object at `path` and its children.
float Lowest(Engine::GameObject& root, const char* path) {
    Engine::GameObject* o = root.Find(path);
    if (!o) return 0.0f;
    std::vector<Engine::UI::RectTransform*> parts;
    o->GetComponentsInChildren(parts);
    float lowest = Engine::UI::RectTransform::Of(*o).ScreenRect().Y;
    for (const Engine::UI::RectTransform* part : parts)
        lowest = std::min(lowest, part->ScreenRect().Y);
    return lowest;
}

TEST_P(BattleScreensScreenshot, GameplayPerksPauseAndResultOverTheMainScene) {
    const Shape shape = GetParam();
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "battle-screens" /
                                      (std::to_string(shape.width) + "x" + std::to_string(shape.height));
    std::filesystem::create_directories(dir);
    const int width = shape.width, height = shape.height;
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

    // Before the first touch: the hint stands over the field, above the cannon and its health bar.
    Engine::GameObject& screen = gameplay->GetGameObject();
    ASSERT_NE(cannon->HealthBar(), nullptr) << "the cannon's health bar is on the HUD";
    const auto* bar = dynamic_cast<const Engine::Component*>(cannon->HealthBar());
    const Engine::UI::Rect barRect = Engine::UI::RectTransform::Of(bar->GetGameObject()).ScreenRect();
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 cannonOnScreen = camera->WorldToScreenPoint(cannon->GetTransform().Position());
    ASSERT_TRUE(gameplay->TutorialOverlay()->ActiveInHierarchy());
    EXPECT_GT(Lowest(screen, "SafeArea/TutorialHint"), barRect.YMax()) << "the hint clears the health bar";
    EXPECT_GT(barRect.Y, 0.0f);
    EXPECT_GT(cannonOnScreen.y, 0.0f);
    EXPECT_LT(cannonOnScreen.y, barRect.Y + 1.0f) << "the bar stands over the cannon";
    ExpectReadable(screen, width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "hint.png"));

    // The top bar: the coin counter clear of the level bar, and the whole field below the bar.
    const Engine::UI::Rect top = RectOf(screen, "SafeArea/Top");
    EXPECT_FALSE(Overlap(RectOf(screen, "SafeArea/Top/Coins"), RectOf(screen, "SafeArea/Top/Progress/Bar")));
    EXPECT_FALSE(
        Overlap(RectOf(screen, "SafeArea/Top/Coins"), RectOf(screen, "SafeArea/Top/Progress/Bar/Icon")));
    for (float x : {-6.4f, 6.4f}) {
        const glm::vec3 far = camera->WorldToScreenPoint({x, 0.6f, 34.2f});
        EXPECT_LT(far.y, top.Y + 1.0f) << "the far end is below the top bar";
        EXPECT_GE(far.x, -1.0f);
        EXPECT_LE(far.x, static_cast<float>(width) + 1.0f);
        const glm::vec3 line = camera->WorldToScreenPoint({x, 0.0f, 0.0f});
        EXPECT_GE(line.x, -1.0f) << "the danger line's ends are on screen";
        EXPECT_LE(line.x, static_cast<float>(width) + 1.0f);
    }

    // Shots fanned out through the touch area, then the pointer held with the aim line up.
    const float x = static_cast<float>(width) * 0.5f, y = static_cast<float>(height) * 0.3f;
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
    ExpectReadable(screen, width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "gameplay.png"));
    EXPECT_GT(Testing::Spread(dir / "gameplay.png"), 0.2f);
    // As far as the cannon turns.
    Engine::Input::InjectMove({x + static_cast<float>(width), y});
    for (int i = 0; i < 3; ++i)
        app.Frame();
    EXPECT_NEAR(cannon->Yaw(), cannon->maxAngle, 0.01f);
    ASSERT_TRUE(app.WriteScreenshot(dir / "widest.png"));
    Engine::Input::InjectUp({x + static_cast<float>(width), y});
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
    EXPECT_GT(Testing::Spread(dir / "perks.png"), 0.2f);
    perks->SelectPerk(perks->Offer().front());
    for (int i = 0; i < 30; ++i)
        app.Frame();

    // The pause screen of a first level (no way out yet), then the leave question of a later one.
    auto* pause = ui->ShowScreen<UI::PauseScreen>(std::make_shared<UI::PauseScreen::Parameters>());
    ASSERT_NE(pause, nullptr);
    for (int i = 0; i < 30; ++i)
        app.Frame();
    ExpectReadable(pause->GetGameObject(), width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "pause.png"));
    pause->Hide();
    for (int i = 0; i < 30; ++i)
        app.Frame();
    Global::PlayerProgress().SetFirstLevelFinished();
    pause = ui->ShowScreen<UI::PauseScreen>(std::make_shared<UI::PauseScreen::Parameters>());
    for (int i = 0; i < 30; ++i)
        app.Frame();
    ASSERT_NE(pause->ExitButton(), nullptr);
    pause->ExitButton()->PerformClick();
    for (int i = 0; i < 30; ++i)
        app.Frame();
    auto* confirm = ui->GetScreen<UI::ConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    ExpectReadable(confirm->GetGameObject(), width, height);
    ASSERT_TRUE(app.WriteScreenshot(dir / "leave.png"));
    confirm->NoButton()->PerformClick();
    pause->Hide();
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
    for (int i = 0; i < 150; ++i) // shown, every card has popped in and the coins have landed
        app.Frame();
    auto* completed = ui->GetScreen<UI::LevelCompletedScreen>();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->SpawnedRewards().size(), 2u);
    EXPECT_TRUE(completed->IsBonusOffered());
    ExpectReadable(completed->GetGameObject(), width, height);
    // The coins fly to the counters: the card and its ribbon stay clear of them on every shape.
    Engine::GameObject& shown = completed->GetGameObject();
    for (const char* counter : {"SafeArea/Coins", "SafeArea/Gems"})
        for (const char* part : {"Card", "Card/WinRibbon"})
            EXPECT_FALSE(Overlap(RectOf(shown, counter), RectOf(shown, part))) << counter << " / " << part;
    EXPECT_GE(Lowest(shown, "Card"), 0.0f);
    ASSERT_TRUE(app.WriteScreenshot(dir / "level_completed.png"));
    EXPECT_GT(Testing::Spread(dir / "level_completed.png"), 0.2f);
    std::cout << "[ screenshot ] " << dir.string() << "\n";

    app.Shutdown();
    Engine::Localization::Clear();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleScreensScreenshot,
                         testing::Values(Shape{"Phone540x960", 540, 960}, Shape{"Tall450x1050", 450, 1050},
                                         Shape{"Tablet768x1024", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
