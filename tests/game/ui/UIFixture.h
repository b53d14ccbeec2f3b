#pragma once
// Game UI tests: the game's core around a headless engine (GameTest) plus the game's canvas with its
// screen manager and coin animator, a screen of 540 x 960 pixels (UI units are twice that), pointer
// helpers in screen pixels, and a recorder of the screen events of the bus.
#include "support/GameTest.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/ui/ScreenBase.h"
#include "game/ui/UIController.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class UITestBase : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::Input::SetScreenSize(540, 960);
        Engine::UI::Screen::SetSafeAreaInsets({});
    }
    void TearDown() override {
        Engine::Localization::Clear();
        Engine::Input::SetScreenSize(540, 960);
        GameTest::TearDown();
    }

    /// Makes the game canvas (the shipped UI/Templates/GameCanvas, also with a private assets folder).
    Orvane::UI::UIController* MakeCanvas() {
        const std::string path = "UI/Templates/GameCanvas";
        if (!std::filesystem::exists(Engine::Resources::Root() / (path + ".json"))) {
            std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/assets/" + path + ".json");
            std::stringstream text;
            text << in.rdbuf();
            WriteAsset(path + ".json", text.str());
            Engine::Resources::Clear();
        }
        Engine::GameObject* root = Engine::Instantiate(std::string_view(path));
        if (!root) return nullptr;
        Engine::UI::Canvas::UpdateCanvases();
        return root->GetComponent<Orvane::UI::UIController>();
    }
    /// The shipped texts (in `language`; nullptr keeps the default one) and then the game canvas.
    Orvane::UI::UIController* MakeCanvasWithTexts(const char* language = "English") {
        Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
        if (language) Engine::Localization::SetLanguage(language);
        return MakeCanvas();
    }

    /// The screen-pixel centre of an object's rectangle.
    static glm::vec2 CentreOf(const Engine::GameObject& o) {
        return Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(o)).ScreenRect().Center();
    }
    void Press(glm::vec2 p) {
        Engine::Input::InjectDown(p);
        Step();
    }
    void MoveTo(glm::vec2 p) {
        Engine::Input::InjectMove(p);
        Step();
    }
    void Release(glm::vec2 p) {
        Engine::Input::InjectUp(p);
        Step();
    }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    void Tap(const Engine::GameObject& o) { Tap(CentreOf(o)); }
    /// Frames of 1/60 s for `seconds` (rounded up).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.999f)); }
};

/// Every screen event of the bus, as "Show:<object name>" and so on, in order.
class ScreenEventLog {
public:
    ScreenEventLog() {
        using Orvane::EventBus;
        EventBus::ScreenShow.Subscribe(this, [this](Orvane::UI::ScreenBase* s) { Add("Show", s); });
        EventBus::ScreenShown.Subscribe(this, [this](Orvane::UI::ScreenBase* s) { Add("Shown", s); });
        EventBus::ScreenHide.Subscribe(this, [this](Orvane::UI::ScreenBase* s) { Add("Hide", s); });
        EventBus::ScreenHidden.Subscribe(this, [this](Orvane::UI::ScreenBase* s) { Add("Hidden", s); });
        EventBus::LobbyScreenActivated.Subscribe(this, [this] { events.push_back("LobbyActivated"); });
        EventBus::LobbyScreenDeactivated.Subscribe(this, [this] { events.push_back("LobbyDeactivated"); });
    }
    ~ScreenEventLog() {
        using Orvane::EventBus;
        EventBus::ScreenShow.UnsubscribeAll(this);
        EventBus::ScreenShown.UnsubscribeAll(this);
        EventBus::ScreenHide.UnsubscribeAll(this);
        EventBus::ScreenHidden.UnsubscribeAll(this);
        EventBus::LobbyScreenActivated.UnsubscribeAll(this);
        EventBus::LobbyScreenDeactivated.UnsubscribeAll(this);
    }
    void Add(const char* what, Orvane::UI::ScreenBase* s) {
        events.push_back(std::string(what) + ":" + (s ? s->GetGameObject().Name() : std::string("?")));
    }
    /// Appends a marker (to see where something happened among the events).
    void Mark(std::string m) { events.push_back(std::move(m)); }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    std::vector<std::string> events;
};
