#pragma once
// A headless engine with one screen canvas (1080 x 1920 reference, match width)
// and helpers to build UI in code and to drive the pointer in UI units.
#include "support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"

#include <functional>
#include <string>
#include <vector>

namespace UITesting {

class UITest : public Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the window size the UI sees (pixels).
    void SetScreen(int width, int height);
    /// A UI object under `parent` (the canvas when null) with a rectangle.
    Engine::GameObject* Make(const std::string& name, Engine::GameObject* parent = nullptr,
                             glm::vec2 size = {100, 100}, glm::vec2 anchored = {0, 0});
    /// A UI object with an Image that is a raycast target.
    Engine::GameObject* MakeImage(const std::string& name, Engine::GameObject* parent = nullptr,
                                  glm::vec2 size = {100, 100}, glm::vec2 anchored = {0, 0});
    /// Screen pixels of a point given in canvas units from the canvas centre.
    glm::vec2 Screen(glm::vec2 canvasPoint) const;
    /// The screen-pixel centre of an object's rectangle.
    glm::vec2 CentreOf(Engine::GameObject* o) const;

    void Press(glm::vec2 screen);
    void MoveTo(glm::vec2 screen);
    void Release(glm::vec2 screen);
    /// Press, move in `steps` frames to `to`, release.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6);
    void Tap(glm::vec2 screen);

    Engine::GameObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};

/// Records the pointer events its object receives, in order.
class EventLog : public Engine::Component,
                 public Engine::UI::IPointerDownHandler,
                 public Engine::UI::IPointerUpHandler,
                 public Engine::UI::IPointerClickHandler,
                 public Engine::UI::IPointerEnterHandler,
                 public Engine::UI::IPointerExitHandler {
    ENGINE_COMPONENT(EventLog)
public:
    std::vector<std::string> events;
    void OnPointerDown(Engine::UI::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(Engine::UI::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(Engine::UI::PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(Engine::UI::PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(Engine::UI::PointerEventData&) override { events.push_back("exit"); }
    int Count(const std::string& e) const;
};

/// Records drag and drop.
class DragLog : public Engine::Component,
                public Engine::UI::IBeginDragHandler,
                public Engine::UI::IDragHandler,
                public Engine::UI::IEndDragHandler,
                public Engine::UI::IDropHandler {
    ENGINE_COMPONENT(DragLog)
public:
    std::vector<std::string> events;
    Engine::Ref<Engine::GameObject> droppedFrom;
    glm::vec2 moved{0.0f};
    void OnBeginDrag(Engine::UI::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(Engine::UI::PointerEventData& e) override {
        events.push_back("drag");
        moved += e.delta;
    }
    void OnEndDrag(Engine::UI::PointerEventData&) override { events.push_back("end"); }
    void OnDrop(Engine::UI::PointerEventData& e) override {
        events.push_back("drop");
        droppedFrom = e.pointerDrag;
    }
};

} // namespace UITesting
