// The designer files this part of the game ships load cleanly, and the start scene builds.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/balls/BallsParameters.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/DebugParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/PlayerProgress.h"
#include "game/startup/EnterPoint.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/UIController.h"

#include <gtest/gtest.h>

using namespace Orvane;

namespace {

class ShippedAssets : public Testing::GameTest {};

TEST_F(ShippedAssets, ParametersLoadWithoutASingleComplaint) {
    // Must be open before the first Instance call, because loading happens there and its messages
    // would otherwise be missed.
    Engine::Log::Capture capture;
    const GeneralParameters* general = StaticConfigAsset<GeneralParameters>::Instance();
    const DebugParameters* debug = StaticConfigAsset<DebugParameters>::Instance();
    const CreativesParameters* creatives = StaticConfigAsset<CreativesParameters>::Instance();
    const Balls::BallsParameters* balls = StaticConfigAsset<Balls::BallsParameters>::Instance();
    // The pointers are dereferenced below, so the test has to stop here if one of them is null.
    ASSERT_TRUE(general && debug && creatives && balls);
    // The text after the check is only evaluated on failure, when there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();

    // Values the rest of the game relies on.
    EXPECT_FALSE(debug->DebugMode());
    EXPECT_FALSE(creatives->CreativeMode());
    ASSERT_FALSE(balls->InventorySizes().empty());
    // Each size is compared with the one before it, hence the start at 1. Neither dimension may
    // shrink from one step to the next; equal values are allowed.
    for (size_t k = 1; k < balls->InventorySizes().size(); ++k) {
        EXPECT_GE(balls->InventorySizes()[k].x, balls->InventorySizes()[k - 1].x);
        EXPECT_GE(balls->InventorySizes()[k].y, balls->InventorySizes()[k - 1].y);
    }
    EXPECT_GT(general->LevelSpeed(), 0.0f);
    EXPECT_GT(general->ShipInitialHealth(), 0.0f);
    // A multiplier of 1 would leave a reward unchanged.
    EXPECT_GT(general->RewardsMultiplier(), 1);
    EXPECT_FALSE(general->StartLevelRewards().empty());
}

TEST_F(ShippedAssets, TheStartSceneRunsStartUpAndRemovesItsEntryObject) {
    // The fixture made its own dispatcher and holder; the scene's are the ones start-up must use.
    Engine::DestroyImmediate(&updateSystem->GetGameObject());
    Engine::DestroyImmediate(&holder->GetGameObject());
    Engine::Log::Capture capture;
    // Counts the event instead of setting a flag, so that a start-up that runs twice is noticed as
    // well.
    int initialised = 0;
    EventBus::GameInitialized.Subscribe(this, [&] { ++initialised; });
    ASSERT_NE(Engine::SceneManager::LoadScene("Scenes/Start"), nullptr);
    ASSERT_NE(UpdateSystem::Instance(), nullptr);
    ASSERT_NE(Global::CoroutinesHolder(), nullptr);
    ASSERT_NE(Global::AudioManager(), nullptr);
    ASSERT_NE(Global::UIController(), nullptr);
    ASSERT_NE(Global::CurrencyAnimator(), nullptr);
    // The managers start once the loading screen covers the screen.
    Step(1);
    // After one frame the loading screen is up but nothing has been initialised yet. Together
    // these two checks fix the order: cover the screen first, then start the managers.
    EXPECT_TRUE(Global::UIController()->IsOnScreen<UI::LoadingScreen>());
    EXPECT_EQ(initialised, 0);
    // Forty frames are about two thirds of a second, enough for start-up to finish; the loading
    // screen is still shown at that point.
    Step(40);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(Global::UIController()->GetScreen<UI::LoadingScreen>()->IsShown());
    // The first start counts as day 1, and the check below shows that start-up also saved the
    // progress.
    EXPECT_EQ(Global::PlayerProgress().CountDayInGame(), 1);
    EXPECT_NE(StoredProgress(), "");
    EXPECT_TRUE(UpdateSystem::Instance()->GetGameObject().SurvivesSceneChanges());
    EXPECT_TRUE(Global::CoroutinesHolder()->GetGameObject().SurvivesSceneChanges());
    EXPECT_TRUE(Global::AudioManager()->GetGameObject().SurvivesSceneChanges());
    EXPECT_TRUE(Global::UIController()->GetGameObject().SurvivesSceneChanges());
    // Compares the two sides with each other instead of with a fixed value, so the test holds
    // whichever music setting is the default.
    EXPECT_EQ(Global::AudioManager()->IsMusicEnabled(), Global::PlayerProgress().IsMusicEnabled());
    for (Engine::GameObject* root : Engine::SceneManager::GetSceneAt(0)->RootObjects())
        EXPECT_EQ(root->GetComponent<Startup::EnterPoint>(), nullptr);
    // Looser than the parameter test above: start-up may log, but no line may contain "error" in
    // lower case.
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

} // namespace
