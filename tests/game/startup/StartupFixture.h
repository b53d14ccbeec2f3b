#pragma once
// The shipped start scene on a headless engine: the game's core state dropped before and after each
// test, the store in the test's own data folder, a manual wall clock and a 540 x 960 screen. Boot()
// loads assets/Scenes/Start.json as the app does, so start-up and the scene flow run for real.
#include "support/EngineTest.h"

#include "engine/core/SystemClock.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/LevelController.h"
#include "game/progress/PlayerProgress.h"
#include "game/startup/GameController.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"

#include <functional>
#include <memory>

class StartSceneTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DropGameState();
        clock = std::make_shared<Engine::ManualClock>(1710072000, 0);
        Engine::SystemClock::SetOverride(clock);
        ASSERT_TRUE(Engine::KeyValueStore::Instance().Open(data->Path()));
        Engine::Input::SetScreenSize(540, 960);
        Engine::UI::Screen::SetSafeAreaInsets({});
    }
    void TearDown() override {
        DropGameState();
        Engine::Localization::Clear();
        Engine::KeyValueStore::Instance().Close();
        Engine::SystemClock::ClearOverride();
        EngineTest::TearDown();
    }
    static void DropGameState() {
        Orvane::Statics::ResetAll();
        Orvane::EventBus::ClearAllListeners();
        Orvane::TimeManager::Reset();
    }

    /// Loads the start scene, as the app does at start.
    void Boot() { ASSERT_NE(Engine::SceneManager::LoadScene("Scenes/Start"), nullptr); }
    /// Runs frames until `done` (checked before each) or `limit` frames; true when done.
    bool StepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    /// True once a level stands launched in a main scene at index 1 and the loading screen has gone.
    static bool LevelUp() {
        const Orvane::Flow::LevelController* level = Orvane::Flow::LevelController::Current();
        const Orvane::UI::UIController* ui = Orvane::UI::UIController::Instance();
        return level && level->IsLaunched() && ui && !ui->IsOnScreen<Orvane::UI::LoadingScreen>();
    }
    /// The root object of the start scene with this name, or nullptr.
    static Engine::GameObject* StartSceneRoot(std::string_view name) {
        Engine::Scene* start =
            Engine::SceneManager::SceneCount() > 0 ? Engine::SceneManager::GetSceneAt(0) : nullptr;
        if (!start) return nullptr;
        for (Engine::GameObject* o : start->RootObjects())
            if (o->Name() == name && !o->IsDestroying()) return o;
        return nullptr;
    }
    static Orvane::UI::LoadingScreen* Loading() {
        Orvane::UI::UIController* ui = Orvane::UI::UIController::Instance();
        return ui ? ui->GetScreen<Orvane::UI::LoadingScreen>() : nullptr;
    }

    std::shared_ptr<Engine::ManualClock> clock;
};
