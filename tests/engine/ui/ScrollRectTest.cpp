// Scroll views: dragging, inertia, elastic edges, normalized position, the mouse wheel.
#include "UITest.h"

#include "engine/core/Time.h"

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        view = MakeImage("View", nullptr, {600, 400});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* c = Make("Content", view);
        content = &RectTransform::Of(*c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1400}); // 1000 units more than the view
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        Step();
    }
    float Y() const { return content->AnchoredPosition().y; }

    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentRange) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f); // top shown
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 1000, 1e-3f); // bottom edge of the content on the bottom edge of the view
    scroll->SetNormalizedPosition({0.5f, 0.25f});
    EXPECT_NEAR(Y(), 750, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_EQ(content->AnchoredPosition().x, 0); // horizontal is off
}

TEST_F(ScrollRectTest, ReleasedDragKeepsGoingAndSlowsDownEvenWhilePaused) {
    Time::SetTimeScale(0); // scrolling runs on unscaled time
    glm::vec2 p = CentreOf(view);
    Press(p);
    for (int i = 1; i <= 5; ++i)
        MoveTo(p + glm::vec2(0, 20.0f * i));
    float atRelease = Y();
    Release(p + glm::vec2(0, 100));
    EXPECT_GT(scroll->Velocity().y, 100);
    Step(10);
    float later = Y();
    EXPECT_GT(later, atRelease + 20); // inertia carried it on
    float v1 = scroll->Velocity().y;
    Step(10);
    EXPECT_LT(scroll->Velocity().y, v1); // and it slows down
    scroll->StopMovement();
    float stopped = Y();
    Step(5);
    EXPECT_EQ(Y(), stopped);
}

TEST_F(ScrollRectTest, DraggingPastAnEdgeResistsAndSpringsBack) {
    glm::vec2 p = CentreOf(view);
    Press(p);
    MoveTo(p - glm::vec2(0, 20));  // the drag begins
    MoveTo(p - glm::vec2(0, 120)); // 100 px = 200 units down, past the top
    float pulled = Y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200); // rubber band: it moved less than the pointer
    Release(p - glm::vec2(0, 120));
    Step(60); // a second
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Press(p);
    MoveTo(p - glm::vec2(0, 20));
    MoveTo(p - glm::vec2(0, 120));
    EXPECT_NEAR(Y(), 0, 1e-3f); // clamped never leaves the range
    Release(p - glm::vec2(0, 120));
}

TEST_F(ScrollRectTest, WheelScrollsByTheSensitivity) {
    MoveTo(CentreOf(view));
    EventSystem::InjectScroll({0, -2}); // two notches towards the user: further down the list
    Step();
    EXPECT_NEAR(Y(), 2 * scroll->ScrollSensitivity(), 1e-3f);
    std::vector<glm::vec2> reported;
    scroll->onValueChanged.AddListener([&](glm::vec2 v) { reported.push_back(v); });
    EventSystem::InjectScroll({0, 1});
    Step(2); // pointer events come after LateUpdate: the change is reported in the next frame's
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 1 - scroll->ScrollSensitivity() / 1000, 1e-3f);
}

TEST_F(ScrollRectTest, DisabledScrollViewIgnoresThePointer) {
    scroll->SetEnabled(false);
    Drag(CentreOf(view), CentreOf(view) + glm::vec2(0, 150));
    EXPECT_EQ(Y(), 0);
    scroll->SetEnabled(true);
    scroll->SetInertia(false);
    Drag(CentreOf(view), CentreOf(view) + glm::vec2(0, 150));
    EXPECT_GT(Y(), 100);
}

} // namespace
