// Canvas scaling, rect transform geometry and the safe area.
#include "UITest.h"

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

class CanvasTest : public UITest {};

void ExpectNear2(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(CanvasTest, ScalesTheReferenceToTheWindowShape) {
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float match;
        float scale;
        glm::vec2 size;
    };
    const Case cases[] = {
        {540, 960, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f, {1080, 1920}},  // 9:16
        {540, 1170, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f, {1080, 2340}}, // 9:19.5, taller canvas
        {1080, 2340, ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f, {1080, 2340}},
        {768, 1024, ScreenMatchMode::MatchWidthOrHeight, 0, 768.0f / 1080, {1080, 1440}}, // tablet: width
                                                                                          // still fits
        {768, 1024, ScreenMatchMode::Expand, 0, 1024.0f / 1920, {1440, 1920}}, // whole reference fits
        {540, 1170, ScreenMatchMode::MatchWidthOrHeight, 1, 1170.0f / 1920, {886.15f, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode) << " match " << c.match);
        canvas->SetMatchMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        SetScreen(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        ExpectNear2(canvas->GetRectTransform().Size(), c.size, 0.05f);
        // The canvas covers the window exactly, in screen pixels.
        Rect screen = canvas->GetRectTransform().ScreenRect();
        ExpectNear2(screen.Min(), {0, 0}, 0.01f);
        ExpectNear2(screen.Max(), {float(c.w), float(c.h)}, 0.01f);
    }
}

TEST_F(CanvasTest, AnchoredChildrenFollowTheWindowEdges) {
    // A 200 x 100 badge pinned 20 units inside the top-right corner.
    GameObject* badge = Make("Badge", nullptr, {200, 100});
    RectTransform& rt = RectTransform::Of(*badge);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({-20, -20});
    for (glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(540, 1170)}) {
        SetScreen(window.x, window.y);
        Rect r = rt.ScreenRect();
        ExpectNear2(r.Max(), glm::vec2(window) - glm::vec2(10, 10), 0.01f); // 20 units at scale 0.5
        ExpectNear2(r.Size(), {100, 50}, 0.01f);
        ExpectNear2(rt.AnchoredPosition(), {-20, -20});
    }
}

TEST_F(CanvasTest, RectFromAnchorsPivotAndOffsets) {
    GameObject* parent = Make("Parent", nullptr, {400, 300});
    GameObject* child = Make("Child", parent);
    RectTransform& c = RectTransform::Of(*child);
    c.SetAnchors({0.25f, 0}, {0.75f, 1});
    c.SetPivot({0, 1});
    c.SetSizeDelta({-20, -40});
    c.SetAnchoredPosition({10, -5});
    EXPECT_EQ(c.Size(), glm::vec2(180, 260));
    EXPECT_EQ(c.GetRect(), Rect(0, -260, 180, 260));
    ExpectNear2(c.OffsetMin(), {10, 35});
    ExpectNear2(c.OffsetMax(), {-10, -5});
    // Offsets written back give the same rectangle.
    c.SetOffsetMin({0, 0});
    c.SetOffsetMax({0, 0});
    EXPECT_EQ(c.Size(), glm::vec2(200, 300));
    ExpectNear2(c.AnchoredPosition(), {0, 0});
    ExpectNear2(c.OffsetMin(), {0, 0});
    // The pivot is at the anchor reference: left quarter of the parent, its top edge.
    auto corners = c.GetWorldCorners();
    ExpectNear2(glm::vec2(corners[1]), Screen({-100, 150}), 0.01f);
}

TEST_F(CanvasTest, ParentResizeKeepsAnchoredPositionAndDirectMovesAreAdopted) {
    GameObject* parent = Make("Parent", nullptr, {400, 300});
    GameObject* child = Make("Child", parent, {50, 50});
    RectTransform& c = RectTransform::Of(*child);
    c.SetAnchors({1, 0}, {1, 0});
    c.SetAnchoredPosition({-30, 40});
    RectTransform::Of(*parent).SetSizeDelta({600, 300});
    Canvas::UpdateCanvases();
    // Bottom-right anchor moved with the parent's right edge; the offset stayed.
    ExpectNear2(glm::vec2(child->GetTransform().LocalPosition()), {300 - 30, -150 + 40});
    ExpectNear2(c.AnchoredPosition(), {-30, 40});

    // A tween of the world position (screen pixels) becomes the new anchored position.
    glm::vec3 world = child->GetTransform().Position();
    child->GetTransform().SetPosition(world + glm::vec3(50, -25, 0)); // 100, -50 units at scale 0.5
    ExpectNear2(c.AnchoredPosition(), {70, -10});

    // Reparenting keeps the pose on screen and re-expresses it.
    Rect before = c.ScreenRect();
    GameObject* other = Make("Other", nullptr, {100, 100}, {-300, 200});
    child->GetTransform().SetParent(&other->GetTransform(), true);
    Canvas::UpdateCanvases();
    ExpectNear2(c.ScreenRect().Min(), before.Min(), 0.01f);
}

TEST_F(CanvasTest, ScreenPointsToLocalPointsThroughRotationAndScale) {
    GameObject* o = Make("Dial", nullptr, {200, 100}, {100, 0});
    o->GetTransform().SetLocalEulerAngles({0, 0, 90});
    o->GetTransform().SetLocalScale({2, 2, 1});
    RectTransform& rt = RectTransform::Of(*o);
    glm::vec2 centre = Screen({100, 0});
    glm::vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, centre + glm::vec2(0, 50), local));
    // Up on screen is +x locally after a quarter turn; 50 px = 100 units = 50 local units at scale 2.
    ExpectNear2(local, {50, 0}, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre + glm::vec2(0, 95)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre + glm::vec2(60, 0)));
}

TEST_F(CanvasTest, SafeAreaFitterUsesTheConfiguredInsets) {
    SetScreen(540, 1170);
    Screen::SetSafeAreaInsets({0, 17, 0, 44}); // a notch at the top, a home bar at the bottom
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 17, 540, 1170 - 17 - 44));
    GameObject* safe = Make("Safe");
    safe->AddComponent<SafeAreaFitter>();
    Step();
    Rect r = RectTransform::Of(*safe).ScreenRect();
    ExpectNear2(r.Min(), {0, 17}, 0.01f);
    ExpectNear2(r.Max(), {540, 1170 - 44}, 0.01f);
    Screen::SetSafeAreaInsets({});
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 540, 1170));
}

TEST_F(CanvasTest, NestedCanvasUsesTheRootScale) {
    GameObject* panel = Make("Panel");
    Canvas* nested = panel->AddComponent<Canvas>();
    SetScreen(540, 1170);
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);
    EXPECT_NEAR(nested->ScaleFactor(), 0.5f, 1e-6f);
    // A nested canvas keeps its own rectangle (it is not stretched over the window).
    EXPECT_EQ(RectTransform::Of(*panel).Size(), glm::vec2(100, 100));
}

} // namespace
