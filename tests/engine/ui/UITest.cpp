/*
 * Builds a canvas for each test and turns pointer gestures into injected input. Press, MoveTo and
 * Release each inject one event and step a frame, so the engine has run on it by the time they
 * return; Drag and Tap are chains of these. They take screen pixels, which Screen and CentreOf
 * work out from canvas units or an object's rectangle.
 */
#include "UITest.h"

ENGINE_REGISTER_COMPONENT(UITesting::EventLog);
ENGINE_REGISTER_COMPONENT(UITesting::DragLog);

namespace UITesting {

using namespace Engine;
using namespace Engine::UI;

void UITest::SetUp() {
    EngineTest::SetUp();
    SetScreen(540, 960);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    // SetScreen updated the canvases before this one existed, so it needs a pass of its own.
    Canvas::UpdateCanvases();
}

void UITest::TearDown() {
    Input::SetScreenSize(540, 960);
    EngineTest::TearDown();
}

void UITest::SetScreen(int width, int height) {
    Input::SetScreenSize(width, height);
    Canvas::UpdateCanvases();
}

GameObject* UITest::Make(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 anchored) {
    GameObject* o = CreateUIObject(name, &(parent ? parent : canvasObject)->GetTransform());
    RectTransform& rt = RectTransform::Of(*o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchored);
    return o;
}

GameObject* UITest::MakeImage(const std::string& name, GameObject* parent, glm::vec2 size,
                              glm::vec2 anchored) {
    GameObject* o = Make(name, parent, size, anchored);
    o->AddComponent<Image>();
    return o;
}

glm::vec2 UITest::Screen(glm::vec2 p) const {
    // With 540 pixels for 1080 units the scale is 0.5: the point (100, 0) becomes (270 + 50, 480).
    float s = canvas->ScaleFactor();
    return glm::vec2(Input::ScreenWidth(), Input::ScreenHeight()) * 0.5f + p * s;
}

glm::vec2 UITest::CentreOf(GameObject* o) const {
    return RectTransform::Of(*o).ScreenRect().Center();
}

void UITest::Press(glm::vec2 p) {
    Input::InjectDown(p);
    Step();
}
void UITest::MoveTo(glm::vec2 p) {
    Input::InjectMove(p);
    Step();
}
void UITest::Release(glm::vec2 p) {
    Input::InjectUp(p);
    Step();
}
void UITest::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Press(from);
    // The last move lands on `to`, so the release adds no movement of its own.
    for (int i = 1; i <= steps; ++i)
        MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
}
void UITest::Tap(glm::vec2 p) {
    Press(p);
    Release(p);
}

int EventLog::Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

} // namespace UITesting
