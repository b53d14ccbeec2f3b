// Pointer event routing: clicks, enter/exit, bubbling, raycast blocking, drag thresholds, drag and drop.
#include "UITest.h"

#include "engine/ui/CanvasWalk.h"

#include <algorithm>

using namespace Engine;
using namespace Engine::UI;
using UITesting::DragLog;
using UITesting::EventLog;
using UITesting::UITest;

namespace {

class EventsTest : public UITest {
protected:
    EventLog* Logged(GameObject* o) { return o->AddComponent<EventLog>(); }
    using Events = std::vector<std::string>;
};

TEST_F(EventsTest, ClickComesOnlyWhenReleasedOverThePressedControl) {
    GameObject* a = MakeImage("A", nullptr, {200, 100}, {0, 0});
    GameObject* b = MakeImage("B", nullptr, {200, 100}, {0, 300});
    EventLog* la = Logged(a);
    EventLog* lb = Logged(b);

    Tap(CentreOf(a));
    EXPECT_EQ(la->events, (Events{"enter", "down", "up", "click", "exit"}));

    la->events.clear();
    Press(CentreOf(a));
    MoveTo(CentreOf(b));
    Release(CentreOf(b));
    EXPECT_EQ(la->events, (Events{"enter", "down", "exit", "up"}));
    EXPECT_EQ(lb->events, (Events{"enter", "exit"}));

    // Leaving and coming back before the release still clicks (a control may cancel on exit itself).
    la->events.clear();
    Press(CentreOf(a));
    MoveTo(CentreOf(a) + glm::vec2(0, 200));
    MoveTo(CentreOf(a));
    Release(CentreOf(a));
    EXPECT_EQ(la->events, (Events{"enter", "down", "exit", "enter", "up", "click", "exit"}));
}

TEST_F(EventsTest, EventsBubbleToTheNearestHandler) {
    GameObject* button = MakeImage("Button", nullptr, {300, 120});
    EventLog* log = Logged(button);
    GameObject* icon = MakeImage("Icon", button, {80, 80}, {-80, 0}); // hit first: it is drawn on top
    Tap(CentreOf(icon));
    EXPECT_EQ(log->Count("down"), 1);
    EXPECT_EQ(log->Count("click"), 1);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(icon), button);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IDragHandler>(icon), nullptr);
}

TEST_F(EventsTest, CanvasGroupsAndRaycastTargetsDecideWhatBlocks) {
    GameObject* below = MakeImage("Below", nullptr, {200, 200});
    EventLog* log = Logged(below);
    GameObject* cover = MakeImage("Cover", nullptr, {400, 400}); // later sibling: on top
    auto* group = cover->AddComponent<CanvasGroup>();
    glm::vec2 p = CentreOf(below);

    Tap(p);
    EXPECT_EQ(log->Count("click"), 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());

    group->SetBlocksRaycasts(false);
    Tap(p);
    EXPECT_EQ(log->Count("click"), 1);

    group->SetBlocksRaycasts(true);
    cover->GetComponent<Image>()->SetRaycastTarget(false);
    Tap(p);
    EXPECT_EQ(log->Count("click"), 2);

    // Alpha does not matter: an invisible graphic still blocks.
    cover->GetComponent<Image>()->SetRaycastTarget(true);
    group->SetAlpha(0);
    Tap(p);
    EXPECT_EQ(log->Count("click"), 2);
}

TEST_F(EventsTest, HigherCanvasesAndSortingOverridesAreHitFirst) {
    GameObject* below = MakeImage("Below", nullptr, {200, 200});
    EventLog* log = Logged(below);
    glm::vec2 p = CentreOf(below);

    GameObject* topObject = GameObject::Create("Loading");
    auto* top = topObject->AddComponent<Canvas>();
    top->SetSortingOrder(10);
    GameObject* blocker = CreateUIObject("Blocker", &topObject->GetTransform());
    blocker->AddComponent<Image>();
    RectTransform::Of(*blocker).Stretch();
    Tap(p);
    EXPECT_EQ(log->Count("click"), 0);

    top->SetSortingOrder(-1); // now below the first canvas
    Tap(p);
    EXPECT_EQ(log->Count("click"), 1);

    // A disabled raycaster lets the pointer through its canvas.
    top->SetSortingOrder(10);
    topObject->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap(p);
    EXPECT_EQ(log->Count("click"), 2);
    topObject->SetActive(false);

    // A darkening layer over everything, and the control lifted above it with its own sorting.
    GameObject* dim = MakeImage("Dim", nullptr, {1080, 1920});
    (void)dim;
    Tap(p);
    EXPECT_EQ(log->Count("click"), 2);
    auto* lift = below->AddComponent<Canvas>();
    lift->SetOverrideSorting(true);
    lift->SetSortingOrder(5);
    below->AddComponent<GraphicRaycaster>();
    Tap(p);
    EXPECT_EQ(log->Count("click"), 3);
    Tap(Screen({0, 500})); // outside the lifted control: swallowed by the layer
    EXPECT_EQ(log->Count("click"), 3);
}

TEST_F(EventsTest, MasksClipRaycasts) {
    GameObject* viewport = Make("Viewport", nullptr, {200, 200});
    viewport->AddComponent<RectMask>();
    GameObject* item = MakeImage("Item", viewport, {200, 400}, {0, -100}); // the lower half sticks out
    EventLog* log = Logged(item);
    Tap(Screen({0, -50}));
    EXPECT_EQ(log->Count("click"), 1);
    Tap(Screen({0, -250}));
    EXPECT_EQ(log->Count("click"), 1);
    EXPECT_FALSE(EventSystem::Raycast(Screen({0, -250})).IsValid());
}

TEST_F(EventsTest, DragStartingOnAButtonScrollsInsteadOfClicking) {
    GameObject* view = MakeImage("View", nullptr, {600, 400});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Make("Content", view, {600, 1200});
    RectTransform& crt = RectTransform::Of(*content);
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 1200});
    crt.SetAnchoredPosition({0, 0});
    scroll->SetContent(&crt);
    scroll->SetInertia(false);
    GameObject* button = MakeImage("Button", content, {400, 200});
    RectTransform::Of(*button).SetAnchors({0.5f, 1}, {0.5f, 1});
    RectTransform::Of(*button).SetAnchoredPosition({0, -150});
    EventLog* log = Logged(button);
    Step();

    float threshold = EventSystem::DragThresholdPixels();
    EXPECT_NEAR(threshold, 24.0f * 540 / 1080, 1e-4f);

    // A press that wanders less than the threshold is a click.
    glm::vec2 p = CentreOf(button);
    Press(p);
    MoveTo(p + glm::vec2(0, threshold * 0.6f));
    Release(p + glm::vec2(0, threshold * 0.6f));
    EXPECT_EQ(log->Count("click"), 1);
    EXPECT_NEAR(crt.AnchoredPosition().y, 0, 1e-3f);

    // A drag that starts on the button scrolls the list; the button hears up without a click.
    log->events.clear();
    p = CentreOf(button);
    Press(p);
    MoveTo(p + glm::vec2(0, 20)); // past the threshold: the drag begins here
    MoveTo(p + glm::vec2(0, 40));
    EXPECT_EQ(log->events, (Events{"enter", "down", "up"}));
    Release(p + glm::vec2(0, 40));
    EXPECT_EQ(log->Count("click"), 0);
    // The content followed the pointer from where the drag began: 20 px = 40 units.
    EXPECT_NEAR(crt.AnchoredPosition().y, 40, 1e-3f);
    EXPECT_FALSE(scroll->IsDragging());

    // The threshold is scaled like the canvas.
    SetScreen(1080, 1920);
    EXPECT_NEAR(EventSystem::DragThresholdPixels(), 24.0f, 1e-4f);
}

TEST_F(EventsTest, DropReachesTheObjectUnderThePointerWithTheDraggedOne) {
    GameObject* source = MakeImage("Source", nullptr, {150, 150}, {-200, 0});
    GameObject* target = MakeImage("Target", nullptr, {150, 150}, {200, 0});
    auto* sourceLog = source->AddComponent<DragLog>();
    auto* targetLog = target->AddComponent<DragLog>();
    Drag(CentreOf(source), CentreOf(target));
    ASSERT_GE(sourceLog->events.size(), 3u);
    EXPECT_EQ(sourceLog->events.front(), "begin");
    EXPECT_EQ(sourceLog->events.back(), "end");
    EXPECT_NEAR(sourceLog->moved.x, CentreOf(target).x - CentreOf(source).x, 1e-3f);
    EXPECT_EQ(targetLog->events, (std::vector<std::string>{"drop"}));
    EXPECT_EQ(targetLog->droppedFrom.Get(), source);
    // A drop on nothing is nobody's.
    Drag(CentreOf(source), Screen({0, 700}));
    EXPECT_EQ(targetLog->events.size(), 1u);
}

TEST_F(EventsTest, DisablingTheEventSystemCancelsAndIgnoresThePointer) {
    GameObject* a = MakeImage("A", nullptr, {200, 200});
    EventLog* log = Logged(a);
    Press(CentreOf(a));
    EventSystem::SetEnabled(false);
    EXPECT_EQ(log->events, (Events{"enter", "down", "up", "exit"}));
    Release(CentreOf(a));
    Tap(CentreOf(a));
    EXPECT_EQ(log->Count("click"), 0);
    EventSystem::SetEnabled(true);
    Tap(CentreOf(a));
    EXPECT_EQ(log->Count("click"), 1);
}

TEST_F(EventsTest, HandlersMayDestroyWhatTheyAreCalledOn) {
    GameObject* a = MakeImage("A", nullptr, {200, 200});
    auto* button = a->AddComponent<Button>();
    button->onClick.AddListener([a] { DestroyImmediate(a); });
    Ref<GameObject> ref(a);
    Tap(CentreOf(a));
    EXPECT_FALSE(ref);
    Step(2);
}

TEST_F(EventsTest, ButtonsIgnoreClicksWhileNotInteractable) {
    GameObject* a = MakeImage("A", nullptr, {200, 200});
    auto* button = a->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(CentreOf(a));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap(CentreOf(a));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(a->GetComponent<Grayscale>() && a->GetComponent<Grayscale>()->IsEnabled());
    button->SetInteractable(true);
    a->AddComponent<CanvasGroup>()->SetInteractable(false); // a group switches it off too
    Tap(CentreOf(a));
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

// A tutorial's highlight: a dark layer as the last child of a screen swallows every touch, and one
// panel of that screen, lifted above it with a canvas of its own, is drawn over the layer and takes
// presses, drags and drops as if the layer were not there. The lift is absolute: below the screen's
// own canvas it stays under the layer.
TEST_F(EventsTest, ALiftedPanelTakesTouchesAndDropsWhileTheLayerOverItsScreenSwallowsTheRest) {
    canvas->SetSortingOrder(10);
    GameObject* screen = Make("Screen", nullptr, {1080, 1920});
    GameObject* panel = Make("Panel", screen, {600, 300}, {0, 200});
    GameObject* a = MakeImage("A", panel, {200, 200}, {-150, 0});
    GameObject* b = MakeImage("B", panel, {200, 200}, {150, 0});
    GameObject* behind = MakeImage("Behind", screen, {300, 200}, {0, -500});
    EventLog* logA = Logged(a);
    EventLog* logBehind = Logged(behind);
    a->AddComponent<DragLog>();
    auto* dropOnB = b->AddComponent<DragLog>();
    GameObject* layer = MakeImage("Layer", screen, {1080, 1920});
    RectTransform::Of(*layer).Stretch({-200, -200}, {200, 200});

    Tap(CentreOf(behind));
    Tap(CentreOf(a));
    EXPECT_EQ(logBehind->Count("click"), 0);
    EXPECT_EQ(logA->Count("click"), 0) << "under the layer before the lift";

    auto* lift = panel->AddComponent<Canvas>();
    lift->SetOverrideSorting(true);
    lift->SetSortingOrder(canvas->SortingOrder() + 5);
    panel->AddComponent<GraphicRaycaster>();
    std::vector<WalkEntry> walk;
    WalkCanvases(walk);
    auto drawIndex = [&](GameObject* o) {
        for (size_t i = 0; i < walk.size(); ++i)
            if (&walk[i].graphic->GetGameObject() == o) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(drawIndex(a), drawIndex(layer)) << "the lifted panel draws over the layer";
    EXPECT_GT(drawIndex(layer), drawIndex(behind));

    Tap(CentreOf(a));
    EXPECT_EQ(logA->Count("click"), 1);
    Tap(CentreOf(behind));
    Tap(Screen({500, 900})); // a corner of the layer
    EXPECT_EQ(logBehind->Count("click"), 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "the layer blocks the field behind it";
    Drag(CentreOf(a), CentreOf(b));
    EXPECT_EQ(std::count(dropOnB->events.begin(), dropOnB->events.end(), "drop"), 1);
    EXPECT_EQ(dropOnB->droppedFrom.Get(), a);

    lift->SetSortingOrder(canvas->SortingOrder() - 5);
    Tap(CentreOf(a));
    EXPECT_EQ(logA->Count("click"), 1) << "a lift below the screen's canvas is under the layer again";

    lift->SetSortingOrder(canvas->SortingOrder() + 5);
    lift->SetEnabled(false);
    Tap(CentreOf(a));
    EXPECT_EQ(logA->Count("click"), 1) << "without the lift the panel is under the layer";
}

} // namespace
