/*
 * Turns the state of one pointer into handler calls on UI objects. Process raycasts through the
 * WalkCanvases list, then presses, drags, releases or cancels, and last delivers queued wheel
 * notches. All of it shares the single State behind S(), which carries a press across frames until
 * ProcessRelease or Cancel ends it. Handlers may destroy objects, so State keeps its targets as
 * Ref handles, which come back null once the object is gone.
 */
#include "engine/ui/Events.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

namespace Engine::UI {
namespace {

struct State {
    bool enabled = true;
    PointerEventData data;
    bool pressActive = false;
    glm::vec2 pendingScroll{0.0f};
    Ref<GameObject> selected;
    float dragThreshold = 24.0f;
    // IsPointerOverUI is asked many times a frame; one raycast per frame and position.
    int64_t overFrame = -1;
    glm::vec2 overPosition{-1.0f};
    bool overResult = false;
};

State& S() {
    static State s;
    return s;
}

// Walks the draw order backwards, so the first hit is the topmost. A graphic that fails a test is
// passed over, and whatever lies beneath it can still be hit; depth keeps its index in the walk.
std::vector<RaycastResult> RaycastImpl(glm::vec2 p, bool firstOnly) {
    std::vector<WalkEntry> entries;
    WalkCanvases(entries);
    std::vector<RaycastResult> hits;
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const WalkEntry& e = entries[static_cast<size_t>(i)];
        Graphic* g = e.graphic;
        if (!g->RaycastTarget() || !e.blocksRaycasts || !e.raycasterOn) continue;
        if (e.clipped && !e.clip.Contains(p)) continue;
        if (!g->Raycast(p, e.rect)) continue;
        RaycastResult r;
        r.gameObject = &g->GetGameObject();
        r.graphic = g;
        r.screenPosition = p;
        r.depth = i;
        hits.push_back(r);
        if (firstOnly) break;
    }
    return hits;
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->ParentObject())
        for (GameObject* y = b; y; y = y->ParentObject())
            if (x == y) return x;
    return nullptr;
}

void ExitAll(PointerEventData& d) {
    std::vector<Ref<GameObject>> hovered;
    // Emptied before the calls, so a handler that gets back here through SetEnabled(false) neither
    // repeats the exits nor changes the list being looped over.
    hovered.swap(d.hovered);
    for (auto& h : hovered)
        ExecuteEvents::Execute<IPointerExitHandler>(h.Get(),
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    d.pointerEnter.Reset();
}

// Objects shared by the old and new chains hear nothing: moving from button A to button B in one
// panel exits A and enters B, while the panel stays entered.
void HandlePointerExitAndEnter(PointerEventData& d, GameObject* target) {
    // Also taken when the entered object was destroyed: its parents may still be in hovered and
    // must be exited, after which the target's chain is entered up to its root.
    if (!target || !d.pointerEnter) {
        ExitAll(d);
        if (!target) return;
    }
    if (d.pointerEnter.Get() == target) return;
    GameObject* common = CommonRoot(d.pointerEnter.Get(), target);
    if (GameObject* old = d.pointerEnter.Get()) {
        for (GameObject* t = old; t && t != common; t = t->ParentObject()) {
            // The handle turns empty if the handler destroys the object, and the loop must then
            // stop before reading its parent.
            Ref<GameObject> keep(t);
            ExecuteEvents::Execute<IPointerExitHandler>(t,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            std::erase_if(d.hovered, [&](const Ref<GameObject>& r) { return r == keep; });
            if (!keep) break; // destroyed by its handler
        }
    }
    d.pointerEnter = target;
    for (GameObject* t = target; t && t != common; t = t->ParentObject()) {
        Ref<GameObject> keep(t);
        ExecuteEvents::Execute<IPointerEnterHandler>(t,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        if (!keep) break;
        d.hovered.push_back(keep);
    }
}

void DeselectIfSelectionChanged(GameObject* current) {
    State& s = S();
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (handler != s.selected.Get()) EventSystem::SetSelected(nullptr);
}

void ProcessPress(GameObject* current) {
    State& s = S();
    PointerEventData& d = s.data;
    d.eligibleForClick = true;
    d.delta = glm::vec2(0.0f);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    s.pressActive = true;

    DeselectIfSelectionChanged(current);
    if (d.pointerEnter.Get() != current || !current) HandlePointerExitAndEnter(d, current);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only handles clicks still becomes the pressed one; without this
    // ProcessRelease would never click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

    double now = Time::UnscaledTimeSinceStart();
    // Time runs from press to press: on one object, presses at 1.0, 1.2 and 1.6 count 1, 2 and 1.
    // A press lost to a drag leaves lastPress empty, so the next one starts at 1.
    if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < 0.3)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;

    d.pointerPress = pressed;
    d.rawPointerPress = current;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void ProcessRelease(GameObject* current) {
    State& s = S();
    PointerEventData& d = s.data;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // Read after pointer-up, whose handler may have destroyed it. A click also needs the pressed
    // object to be the nearest click handler: if a child took pointer-down and its parent handles
    // clicks, none is sent.
    GameObject* pressed = d.pointerPress.Get();
    if (pressed && pressed == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (d.pointerDrag && d.dragging) {
        // Sent before pointerDrag is reset, so the receiver can still see what was dragged.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    d.eligibleForClick = false;
    d.lastPress = d.pointerPress;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();
    // A touch leaves the screen: everything entered is exited.
    ExitAll(d);
    s.pressActive = false;
}

void ProcessDrag() {
    State& s = S();
    PointerEventData& d = s.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float threshold = EventSystem::DragThresholdPixels();
        glm::vec2 moved = d.position - d.pressPosition;
        // Measured from the press, so slow movement adds up. Comparing squares saves a root: with
        // a threshold of 24, a move of (12, 16) gives 400 against 576 and waits, while (18, 24)
        // gives 900 and starts the drag.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // A drag that started on something else (a button in a list) takes the press away from it.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        // Takes effect once: later frames of the drag also get here, but pointerPress is empty by
        // then and Execute returns at once.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    if (GameObject* still = d.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Ends a press with no click and no drop. The exits and resets run even when no press is active.
void Cancel() {
    State& s = S();
    PointerEventData& d = s.data;
    if (s.pressActive) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (d.pointerDrag && d.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                                    [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    ExitAll(d);
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    s.pressActive = false;
}

} // namespace

void EventSystem::SetEnabled(bool enabled) {
    State& s = S();
    if (s.enabled == enabled) return;
    if (!enabled) {
        // Runs while enabled is still true, so handlers called from here see the system as on.
        Cancel();
        SetSelected(nullptr);
    }
    s.enabled = enabled;
}

bool EventSystem::IsEnabled() {
    return S().enabled;
}

RaycastResult EventSystem::Raycast(glm::vec2 p) {
    auto hits = RaycastImpl(p, true);
    return hits.empty() ? RaycastResult{} : hits.front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 p) {
    return RaycastImpl(p, false);
}

bool EventSystem::IsPointerOverUI() {
    State& s = S();
    glm::vec2 p = Input::PointerPosition();
    int64_t frame = Time::FrameCount();
    if (s.overFrame != frame || s.overPosition != p) {
        s.overFrame = frame;
        s.overPosition = p;
        s.overResult = Raycast(p).IsValid();
    }
    return s.overResult;
}

float EventSystem::DragThreshold() {
    return S().dragThreshold;
}
void EventSystem::SetDragThreshold(float units) {
    S().dragThreshold = std::max(0.0f, units);
}

float EventSystem::DragThresholdPixels() {
    float scale = static_cast<float>(Screen::Width()) / 1080.0f;
    // A screen 540 wide turns the default 24 into 12 pixels; the floor of 1 holds even for a
    // setting of 0.
    return std::max(1.0f, S().dragThreshold * scale);
}

GameObject* EventSystem::CurrentSelected() {
    return S().selected.Get();
}

void EventSystem::SetSelected(GameObject* o) {
    State& s = S();
    GameObject* old = s.selected.Get();
    if (old == o) return;
    // Stored before the handlers run, so they see the new selection. If OnDeselect selects
    // something else, the check below skips OnSelect for o.
    s.selected = o;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (o && s.selected.Get() == o)
        ExecuteEvents::Execute<ISelectHandler>(o, [](ISelectHandler& h) { h.OnSelect(); });
}

const PointerEventData& EventSystem::Pointer() {
    return S().data;
}

void EventSystem::InjectScroll(glm::vec2 notches) {
    S().pendingScroll += notches;
}

void EventSystem::Process() {
    State& s = S();
    glm::vec2 pos = Input::PointerPosition();
    if (!s.enabled) {
        // Followed while disabled too, so the first delta after enabling is not one large jump.
        // Wheel notches are dropped, not saved up.
        s.data.position = pos;
        s.pendingScroll = glm::vec2(0.0f);
        return;
    }
    PointerEventData& d = s.data;
    bool pressed = Input::GetPointerDown();
    bool released = Input::GetPointerUp();
    // A touch can land far from the last one, and that gap must not count as movement.
    d.delta = pressed ? glm::vec2(0.0f) : pos - d.position;
    d.position = pos;
    // With no touch on the screen and nothing to scroll, what lies under the pointer decides nothing
    // (there is no hovering without a touch), so the walk over every canvas is saved; a later question
    // about the pointer asks afresh.
    if (!pressed && !s.pressActive && s.pendingScroll == glm::vec2(0.0f)) {
        d.pointerCurrentRaycast = RaycastResult{};
        s.overFrame = -1;
        return;
    }
    d.pointerCurrentRaycast = Raycast(pos);
    s.overFrame = Time::FrameCount();
    s.overPosition = pos;
    s.overResult = d.pointerCurrentRaycast.IsValid();
    GameObject* current = d.pointerCurrentRaycast.gameObject.Get();

    // Kept apart from the release test below: a tap that starts and ends within one frame runs
    // both and can still click.
    if (pressed) ProcessPress(current);
    if (released && s.pressActive) {
        ProcessRelease(current);
    } else if (s.pressActive && Input::GetPointer()) {
        HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject.Get());
        ProcessDrag();
    } else if (s.pressActive) {
        // The press ended without us seeing the release (input was reset): end it quietly.
        Cancel();
    }

    if (s.pendingScroll != glm::vec2(0.0f)) {
        d.scrollDelta = s.pendingScroll;
        // Cleared before the call, so notches a handler adds wait for the next Process.
        s.pendingScroll = glm::vec2(0.0f);
        if (GameObject* target = d.pointerCurrentRaycast.gameObject.Get())
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(target,
                                                            [&](IScrollHandler& h) { h.OnScroll(d); });
        d.scrollDelta = glm::vec2(0.0f);
    }
}

uint64_t& ExecuteEvents::HandlerCalls() {
    static uint64_t calls = 0;
    return calls;
}

void EventSystem::Reset() {
    // Drops everything without calling a handler, unlike Cancel, and restores the defaults:
    // enabled, with a threshold of 24.
    S() = State{};
}

} // namespace Engine::UI
