#pragma once
// Pointer events: one pointer (Engine::Input's mouse or first touch) raycast
// against every canvas, topmost first, and turned into handler calls on the
// components of the object hit.
//
// Raycast: graphics in reverse draw order (Canvas.h); a graphic is hit when
// it is a raycast target, its canvas groups block raycasts, its canvas takes
// input, the point is inside its clip rectangle and inside its rectangle. The
// first hit is the object under the pointer. Handlers are found by bubbling:
// the nearest object, from the one hit up through its parents, with an
// enabled component implementing the handler interface (GetEventHandler).
//
// Per frame (the UI system calls Process after LateUpdate):
//   press:   enter/exit to follow the pointer; pointer-down bubbles from the
//            object hit; the object that took it (or else the nearest click
//            handler) is the pressed object; the nearest drag handler is the
//            drag candidate and hears InitializePotentialDrag.
//   held:    enter/exit follow the pointer; once the pointer has moved
//            DragThresholdPixels() from the press (unless the candidate
//            turned the threshold off), the candidate hears BeginDrag and
//            then Drag every frame the pointer moves. When a drag begins on
//            something else than the pressed object (a button inside a
//            scroll view), the pressed object hears pointer-up and will not
//            be clicked.
//   release: pointer-up to the pressed object; pointer-click to it when the
//            release is over the same click handler and no drag cancelled
//            it; else drop bubbles from the object under the pointer when a
//            drag was going on; then EndDrag; then exit for everything
//            entered (a touch leaves the screen).
// Handlers run synchronously and may destroy objects: the event data holds
// generation-checked handles. EventSystem::SetEnabled(false) cancels a press
// in progress (pointer-up, end of drag, exits; no click) and ignores the
// pointer until it is enabled again. The mouse wheel scrolls the nearest
// scroll handler under the pointer. Selection follows presses: pressing
// elsewhere deselects the selected object.
#include "engine/scene/GameObject.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Engine::UI {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    glm::vec2 screenPosition{0.0f};
    /// Index in the draw order (higher is on top).
    int depth = -1;
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    glm::vec2 position{0.0f};        ///< screen pixels, origin bottom left
    glm::vec2 delta{0.0f};           ///< movement since the last frame, pixels
    glm::vec2 pressPosition{0.0f};   ///< where the press began
    glm::vec2 scrollDelta{0.0f};     ///< wheel notches (y up = away from the user)
    Ref<GameObject> pointerEnter;    ///< the object the pointer last entered
    Ref<GameObject> pointerPress;    ///< the object that took the press (or nothing)
    Ref<GameObject> rawPointerPress; ///< the object under the pointer at the press
    Ref<GameObject> pointerDrag;     ///< the object being dragged (or the drag candidate)
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast; ///< under the pointer, while a touch is down or a scroll came
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered; ///< every object entered, innermost first
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    /// A handler may mark the event used (for its own bookkeeping).
    bool used = false;

    /// The object under the pointer now (nullptr when none).
    GameObject* CurrentObject() const { return pointerCurrentRaycast.gameObject.Get(); }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class ExecuteEvents {
public:
    /// The first enabled component of `o` implementing T, or nullptr.
    template <class T> static T* HandlerOn(const GameObject& o) {
        for (const auto& c : o.Components()) {
            if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
            if (auto* h = ComponentAs<T>(c.get())) return h;
        }
        return nullptr;
    }
    /// The nearest object from `o` up through its parents that handles T (nullptr when none).
    template <class T> static GameObject* GetEventHandler(GameObject* o) {
        for (GameObject* g = o; g; g = g->ParentObject())
            if (HandlerOn<T>(*g)) return g;
        return nullptr;
    }
    /// Calls `fn` on every enabled T of `o`; false when it has none.
    template <class T, class F> static bool Execute(GameObject* o, F&& fn) {
        if (!o) return false;
        Ref<GameObject> keep(o);
        std::vector<Ref<Component>> handlers;
        for (const auto& c : o->Components())
            if (!c->IsDestroying() && c->IsActiveAndEnabled() && ComponentAs<T>(c.get()))
                handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (Component* c = h.Get(); c && keep && c->IsActiveAndEnabled()) {
                ++HandlerCalls();
                fn(*ComponentAs<T>(c));
            }
        return !handlers.empty();
    }
    /// How many handlers have been called so far (the UI is settled again only after some ran).
    static uint64_t& HandlerCalls();
    /// Bubbles to the nearest handler of T and calls it; returns the object that handled it.
    template <class T, class F> static GameObject* ExecuteHierarchy(GameObject* o, F&& fn) {
        GameObject* target = GetEventHandler<T>(o);
        if (target) Execute<T>(target, fn);
        return target;
    }
};

class EventSystem {
public:
    /// Turns all UI pointer input on or off (off cancels a press in progress).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// True when the pointer is over a UI graphic that blocks it (now, at the current position).
    static bool IsPointerOverUI();
    /// The topmost hit at a screen point (invalid when nothing is hit).
    static RaycastResult Raycast(glm::vec2 screenPoint);
    /// Every hit at a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);

    /// Distance in reference units (1080-wide design) the pointer moves before a drag begins.
    static float DragThreshold();
    static void SetDragThreshold(float referenceUnits);
    /// The threshold in screen pixels for the current window (scaled like the screen canvas).
    static float DragThresholdPixels();

    static GameObject* CurrentSelected();
    /// Selects an object (ISelectHandler), deselecting the previous one (IDeselectHandler).
    static void SetSelected(GameObject* o);

    /// The pointer's state, for handlers and tests.
    static const PointerEventData& Pointer();
    /// Queues wheel notches for the next Process (the window feeds the mouse wheel here).
    static void InjectScroll(glm::vec2 notches);

    /// One frame of pointer processing (the UI system calls it).
    static void Process();
    /// Forgets every pointer state (app start and shutdown).
    static void Reset();
};

} // namespace Engine::UI
