// The hidden debug menu: the hold that opens it, time frozen while it is open and given back as it was,
// the value pickers, the clock offsets stored at once and never below zero, the level pick applied on
// close, the ads switch and the currency buttons.
#include "support/GameTest.h"

#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/core/TimeManager.h"
#include "game/debug/DebugMenu.h"
#include "game/debug/DebugMenuController.h"
#include "game/gameplay/effects/CameraController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvane;
using namespace Orvane::Debug;

// Takes the place of the real game controller for as long as it lives, by registering itself in
// the constructor and clearing that in the destructor. It only counts lobby reloads, which is how
// a test sees that closing the menu applied a new level.
class Reloads final : public IGameController {
public:
    Reloads() { SetInstance(this); }
    ~Reloads() override { ClearInstance(this); }
    void LeaveLevel() override {}
    void ReloadLobby() override { ++count; }
    void LoadContentGameplay() override {}
    int count = 0;
};

using DebugMenuTest = Testing::GameTest;

TEST_F(DebugMenuTest, PickersStayWithinTheirBoundsAndRaiseOnlyOnAChange) {
    DebugValuePicker picker;
    int raised = 0;
    // The address of the counter serves as the owner of the subscription; no listener object is
    // needed.
    picker.ValueChanged.Subscribe(&raised, [&raised] { ++raised; });
    picker.Subtract(); // at 0: stays, silent
    EXPECT_EQ(picker.Value(), 0);
    picker.SetValue(5); // silent
    picker.SetMinValue(4);
    picker.SetMaxValue(6);
    EXPECT_EQ(raised, 0);
    // From 5 the first press gives 4 and raises; the second is stopped by the minimum and stays
    // silent. The three presses of Add below give 5, 6 and 6, so two more raises bring the total
    // to 3.
    picker.Subtract();
    picker.Subtract();
    EXPECT_EQ(picker.Value(), 4);
    EXPECT_EQ(raised, 1);
    picker.Add();
    picker.Add();
    picker.Add();
    EXPECT_EQ(picker.Value(), 6);
    EXPECT_EQ(picker.ValueText(), "6");
    EXPECT_EQ(raised, 3);
}

TEST_F(DebugMenuTest, ClockOffsetsAreStoredAtOnceAndNeverGoBelowZero) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // Stored before the controller is built, so that its pickers have a value to start from.
    store.SetInt(std::string(TimeManager::HoursOffsetKey), 2);
    DebugTimeOffsetController offsets;
    EXPECT_EQ(offsets.Hours().Value(), 2) << "the pickers show what is stored";
    offsets.Days().Subtract();
    EXPECT_FALSE(store.HasKey(std::string(TimeManager::DaysOffsetKey))) << "minus at 0 stores nothing";
    offsets.Days().Add();
    offsets.Minutes().Add();
    offsets.Hours().Subtract();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store.GetInt(std::string(TimeManager::DaysOffsetKey), -1), 1);
    EXPECT_EQ(store.GetInt(std::string(TimeManager::HoursOffsetKey), -1), 1);
    EXPECT_EQ(store.GetInt(std::string(TimeManager::MinutesOffsetKey), -1), 1);
    // One day, one hour and one minute in seconds, 90060 together.
    EXPECT_EQ(TimeManager::TimeOffset(), 86400 + 3600 + 60);
    // The first press goes from 1 to 0 and the other two must change nothing.
    for (int i = 0; i < 3; ++i)
        offsets.Hours().Subtract();
    EXPECT_EQ(store.GetInt(std::string(TimeManager::HoursOffsetKey), -1), 0);
}

TEST_F(DebugMenuTest, ClosingGivesTimeBackTheScaleItHadWhenTheMenuOpened) {
    // The scale of 0 stands for a game that was already paused, and 0.5 shows that closing
    // restores the earlier value instead of simply setting 1.
    for (float before : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(before);
        Engine::Time::SetTimeScale(before);
        DebugMenu menu;
        menu.Show();
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        menu.Hide();
        EXPECT_EQ(Engine::Time::TimeScale(), before);
    }
    // The time scale is global, so it is put back for whatever runs next.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(DebugMenuTest, ALevelPickIsAppliedOnCloseAndOnlyWhenItChanged) {
    Reloads game;
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    progress.SetCompletedLevels(4);
    DebugMenu menu;
    menu.Show();
    // The picker shows the level to play next, one above the completed count: 4 completed gives 5.
    EXPECT_EQ(menu.LevelPicker().Picker().Value(), 5);
    EXPECT_FALSE(menu.LevelPicker().LevelTitleText().empty());
    menu.Hide();
    EXPECT_EQ(game.count, 0) << "an unchanged pick reloads nothing";

    menu.Show();
    // Four presses lead from 5 to 1; the other two run against the minimum.
    for (int i = 0; i < 6; ++i)
        menu.LevelPicker().Picker().Subtract(); // the minimum is level 1
    EXPECT_EQ(menu.LevelPicker().Picker().Value(), 1);
    menu.Hide();
    // Picking level 1 means that no level is completed. The next check looks at the saved text as
    // well, so the change has to be stored and not just held in memory.
    EXPECT_EQ(progress.CompletedLevels(), 0);
    EXPECT_NE(StoredProgress().find(R"("completedLevels":0)"), std::string::npos);
    EXPECT_EQ(game.count, 1);
}

TEST_F(DebugMenuTest, TheAdsSwitchAndTheCurrencyButtons) {
    DebugAdsSwitching ads;
    // The state is read instead of assumed, so the test works with either default. The label names
    // what the next click will do, not the current state.
    const bool before = Global::AdsManager().IsDebugModeEnabled();
    EXPECT_EQ(ads.Text(), before ? "Enable Ads" : "Disable Ads");
    ads.Click();
    EXPECT_EQ(Global::AdsManager().IsDebugModeEnabled(), !before);
    EXPECT_EQ(ads.Text(), before ? "Disable Ads" : "Enable Ads");

    // Set before the buttons are made, because the coin amount depends on the progress.
    Global::PlayerProgress().SetCompletedLevels(10);
    const DebugCurrencyIncreaseButton coins(ECurrencyType::Soft, 1000), gems(ECurrencyType::Hard, 2500);
    EXPECT_EQ(coins.Amount(), CoinsHelper::ConvertCoins(1000)) << "coins scale with the progress";
    // Hard currency is not scaled: 2500 stays 2500 and is shown in the short number format.
    EXPECT_EQ(gems.ValueText(), "2.5<size=85%>K</size>");
    const int32_t softBefore = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    coins.Click();
    gems.Click();
    // Soft currency is checked as a difference from the earlier balance. The hard currency check
    // expects exactly 2500 and so relies on that balance starting at zero.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), softBefore + coins.Amount());
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), 2500);
}

class DebugMenuHold : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::GameObject* camera = Engine::GameObject::Create("Camera");
        camera->AddComponent<Engine::Camera>();
        camera->AddComponent<CameraController>();
        controller = Engine::GameObject::Create("DebugMenuController")->AddComponent<DebugMenuController>();
        Step();
    }
    // y grows upwards, so 0.9 of the height lies within the top fifth, which starts at 0.8. The
    // other point, at 0.5, is well below it.
    glm::vec2 Top() const {
        return {Engine::Input::ScreenWidth() * 0.5f, Engine::Input::ScreenHeight() * 0.9f};
    }
    glm::vec2 Bottom() const {
        return {Engine::Input::ScreenWidth() * 0.5f, Engine::Input::ScreenHeight() * 0.5f};
    }
    DebugMenuController* controller = nullptr;
};

TEST_F(DebugMenuHold, AHoldOnTheTopFifthOpensTheMenuInRealTime) {
    Engine::Input::InjectDown(Top());
    Step(30); // half a second
    Engine::Input::InjectUp(Top());
    // A press that was not ended by the release would have had time to open the menu in these 60
    // frames.
    Step(60);
    EXPECT_FALSE(controller->Menu().IsActive()) << "a short press does nothing";

    Engine::Input::InjectDown(Bottom());
    Step(60);
    EXPECT_FALSE(controller->Menu().IsActive()) << "below the top fifth there is no zone";
    Engine::Input::InjectUp(Bottom());
    Step();

    Engine::Input::InjectDown(Top());
    Step(30);
    Engine::Input::InjectMove(Bottom()); // leaving the zone ends the hold
    Step(30);
    Engine::Input::InjectMove(Top());
    // The pointer has now spent 60 frames in the zone, but in two parts of 30. If the time were
    // added up the menu would be open, since 46 frames in one go are enough below.
    Step(30);
    EXPECT_FALSE(controller->Menu().IsActive());
    Engine::Input::InjectUp(Top());
    Step();

    Engine::Time::SetTimeScale(0.0f); // a paused game: the hold counts real time
    Engine::Input::InjectDown(Top());
    // With the time scale at 0, a hold measured in game time would never finish. 46 frames are a
    // little over three quarters of a second, against the half second that was too short above.
    Step(46);
    EXPECT_TRUE(controller->Menu().IsActive());
    controller->HideMenu();
    // The menu opened at scale 0, so closing it must return to 0 and not start the paused game
    // again.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "the pause stays";
    Engine::Time::SetTimeScale(1.0f);
}

} // namespace
