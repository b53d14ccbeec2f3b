// The battle pass as the player sees it, rendered offscreen: its button on the lobby's battle page,
// the ladder scrolled to a stage whose free reward waits to be claimed, the announcement of a new season, and
// the result of a won level that carries the season's experience. Every text must be readable and fit its box
// and lie on screen, and the pictures must hold more than a backdrop. The PNGs go to battle-pass/ under the
// test's working folder (build/<preset>/tests/) for a person to look at. Skipped where no GL context can be
// made.
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/gameplay/ui/LevelCompletedScreen.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/progress/PlayerProgress.h"
#include "game/startup/EnterPoint.h"
#include "game/ui/RewardContentUI.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

using namespace Orvane;

namespace {

struct Shot {
    const char* language;
    int width, height;
    Engine::UI::SafeAreaInsets insets;
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.width << 'x' << s.height << ' ' << s.language;
    if (s.insets.top > 0 || s.insets.bottom > 0 || s.insets.left > 0 || s.insets.right > 0)
        *os << " with a notch";
}

class BattlePassScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(BattlePassScreenshot, LadderAnnouncementAndResultWithSeasonExperience) {
    const Shot shot = GetParam();
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "battle-pass";
    std::filesystem::create_directories(dir);
    const std::string suffix =
        "_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + "_" + shot.language + ".png";
    Engine::App app(
        Testing::OffscreenOptions(dir / ("ladder" + suffix), data.Path(), shot.width, shot.height));
    if (!app.Init() || !app.Device()) GTEST_SKIP() << "no GL context here";
    Testing::PinLoadedLibraries();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
    Engine::Localization::SetLanguage(shot.language);
    Engine::UI::Screen::SetSafeAreaInsets(shot.insets);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            app.Frame();
    };

    Engine::GameObject* canvas = Engine::Instantiate(std::string_view("UI/Templates/GameCanvas"));
    ASSERT_NE(canvas, nullptr);
    UI::UIController* ui = canvas->GetComponent<UI::UIController>();
    ASSERT_NE(ui, nullptr);
    Engine::GameObject::Create("UpdateSystem")->AddComponent<UpdateSystem>();
    Global::PlayerProgress().SetCompletedLevels(12);
    for (const Startup::InitializationStep& step : Startup::EnterPoint::InitializationSteps())
        if (step.name == "BattlePassManager.Initialize") step.run();
    frames(15);
    ASSERT_TRUE(Global::BattlePassManager().IsSeasonActive());

    // The battle page of the lobby with the season's button, its countdown and its dot.
    auto* lobby = ui->ShowScreen<UI::LobbyScreen>(std::make_shared<UI::LobbyScreen::Parameters>());
    ASSERT_NE(lobby, nullptr);
    frames(60);
    auto* alert = lobby->GetGameObject().GetComponentInChildren<BattlePass::BattlePassAlertIndicator>();
    ASSERT_TRUE(alert && alert->IsShown());
    Testing::ExpectTextsFit(lobby->GetGameObject(), shot.width, shot.height);
    ASSERT_TRUE(app.WriteScreenshot(dir / ("lobby" + suffix)));
    EXPECT_GT(Testing::Spread(dir / ("lobby" + suffix)), 0.2f);
    ui->DestroyAllScreens();
    frames(2);

    // Stage 3 reached, stage 1 claimed: the ladder scrolls to stage 2, which waits to be claimed.
    BattlePass::BattlePassHelper::AddExperience(420);
    BattlePass::BattlePassHelper::ClaimStageRewards(0, false);
    auto* ladder = ui->ShowScreen<BattlePass::BattlePassPopup>();
    ASSERT_NE(ladder, nullptr);
    frames(90);
    EXPECT_TRUE(ladder->IsShown());
    EXPECT_EQ(ladder->FocusedStage(), 1);
    EXPECT_EQ(ladder->StageElement(1)->FreeCell()->State(), BattlePass::EBattlePassRewardState::ReadyToClaim);
    Testing::ExpectTextsFit(ladder->GetGameObject(), shot.width, shot.height);
    ASSERT_TRUE(app.WriteScreenshot(dir / ("ladder" + suffix)));
    EXPECT_GT(Testing::Spread(dir / ("ladder" + suffix)), 0.2f);
    ui->DestroyAllScreens();
    frames(2);

    auto* start = ui->ShowScreen<BattlePass::BattlePassStartSeasonPopup>();
    ASSERT_NE(start, nullptr);
    frames(50);
    EXPECT_TRUE(start->IsShown());
    Testing::ExpectTextsFit(start->GetGameObject(), shot.width, shot.height);
    ASSERT_TRUE(app.WriteScreenshot(dir / ("season_start" + suffix)));
    EXPECT_GT(Testing::Spread(dir / ("season_start" + suffix)), 0.2f);
    ui->DestroyAllScreens();
    frames(2);

    // A won level of 37 cubes: gems, coins and the season's experience.
    EventBus::LevelStarted.Raise();
    for (int i = 0; i < 37; ++i)
        EventBus::CubeDestroyed.Raise(nullptr);
    auto result = std::make_shared<UI::LevelCompletedScreen::Parameters>();
    result->Status = Levels::ELevelCompletionStatus::Success;
    result->SoftReward = 860;
    result->HardReward = 5;
    result->LevelProgress = 0.0f;
    for (int i = 0; i < 5; ++i) // past the start-level floors
        Global::PlayerProgress().ReceiveStartLevelReward();
    const int experience = Global::PlayerProgress().BattlePassData().SeasonExperience();
    auto* completed = ui->ShowScreen<UI::LevelCompletedScreen>(result);
    ASSERT_NE(completed, nullptr);
    frames(200); // every card has popped in and the coins and gems have landed
    ASSERT_EQ(completed->SpawnedRewards().size(), 3u);
    const auto* card =
        dynamic_cast<Rewards::BattlePassExperienceRewardContentUI*>(completed->SpawnedRewards().back());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Shown().Amount, 37 * Global::BattlePassParameters().ExperienceAmountPerResource());
    EXPECT_TRUE(card->Icon() && card->Icon()->GetGameObject().ActiveSelf()) << "the season's experience icon";
    EXPECT_EQ(Global::PlayerProgress().BattlePassData().SeasonExperience(),
              experience + card->Shown().Amount);
    Testing::ExpectTextsFit(completed->GetGameObject(), shot.width, shot.height);
    ASSERT_TRUE(app.WriteScreenshot(dir / ("level_completed" + suffix)));
    EXPECT_GT(Testing::Spread(dir / ("level_completed" + suffix)), 0.2f);
    std::cout << "[ screenshot ] " << dir.string() << "\n";

    app.Shutdown();
    Engine::UI::Screen::SetSafeAreaInsets({});
    Engine::Localization::Clear();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

INSTANTIATE_TEST_SUITE_P(Shots, BattlePassScreenshot,
                         ::testing::Values(Shot{"English", 540, 960, {}},
                                           // The longer Russian texts on a tall phone with a notch.
                                           Shot{"Russian", 540, 1170, {0, 17, 0, 44}}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
