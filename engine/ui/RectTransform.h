#pragma once
// RectTransform: the rectangle of a UI object, kept beside its Transform.
//
// The rectangle is placed inside the parent's rectangle by two anchors
// (fractions of the parent's size), a pivot (fraction of its own size) and
// sizeDelta (its size minus the anchors' span). anchoredPosition is the
// pivot's offset from the anchor reference point, lerp(anchorMin, anchorMax,
// pivot) inside the parent's rectangle. The Transform's local x and y follow
// anchoredPosition: setters write them at once, and a change of the parent's
// size moves them so anchoredPosition stays. Moving the Transform directly
// (a tween of the world position, SetParent keeping the world pose) is seen
// at the next read or frame and becomes the new anchoredPosition. Local z,
// rotation and scale belong to the Transform. Units are UI units; world
// positions are screen pixels (see Rect.h). In templates a UI node sets its
// place in this component; the node's "position" only gives z.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"

#include <glm/vec3.hpp>

#include <array>

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class Grayscale;
class ILayoutElement;
class ILayoutController;
class ILayoutGroup;
class LayoutElement;

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    static void Describe(Fields<RectTransform>& f);

    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    /// Pivot offset from the anchor reference point, UI units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    /// Both components of one axis (0 = x, 1 = y) at once.
    void SetAnchoredPositionAxis(int axis, float value);
    void SetSizeDeltaAxis(int axis, float value);
    /// Lower-left corner offset from the lower-left anchor, UI units.
    glm::vec2 OffsetMin() const;
    /// Upper-right corner offset from the upper-right anchor, UI units.
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    /// Stretches to the parent with the given insets (left, bottom) and (right, top) in UI units.
    void Stretch(glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0});

    /// The rectangle in its own local space (the pivot is the origin), UI units.
    Rect GetRect() const;
    /// Width and height in UI units.
    glm::vec2 Size() const;
    /// Sets the size on one axis by changing sizeDelta (the anchors stay).
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    /// Corners in world space (screen pixels for a screen-space canvas), same order.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// The screen-pixel bounding box of the world corners.
    Rect ScreenRect() const;

    /// The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;
    /// The nearest Canvas on this object or a parent.
    Canvas* GetCanvas() const;

    /// Brings the Transform's local x/y in line with anchoredPosition (and adopts direct moves).
    void Sync() const;
    /// Adopts a direct move of the Transform (or a reparent) if there was one; cheap otherwise.
    void Adopt() const;
    /// Sync with the parent's size and pivot already known (the per-frame pass).
    void SyncWith(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    /// True when the last sync had these parent figures and nothing in this branch changed since: a
    /// sync of the branch would then change nothing.
    bool SyncedWith(glm::vec2 parentSize, glm::vec2 parentPivot) const;

    // The UI components of this object, registered while they are enabled (the frame passes use them).
    Graphic* GetGraphic() const { return graphic; }
    CanvasGroup* GetCanvasGroup() const { return canvasGroup; }
    Canvas* GetOwnCanvas() const { return canvas; }
    RectMask* GetMask() const { return mask; }
    Grayscale* GetGrayscale() const { return grayscale; }
    const std::vector<ILayoutElement*>& LayoutElements() const { return layoutElements; }
    /// Self-fitters first, then groups.
    const std::vector<ILayoutController*>& LayoutControllers() const { return layoutControllers; }
    ILayoutGroup* GetLayoutGroup() const { return layoutGroup; }
    /// True when a LayoutElement here asks layout groups to skip this object.
    bool IgnoresLayout() const;

    void Register(Graphic* g) { graphic = g; }
    void Unregister(Graphic* g) {
        if (graphic == g) graphic = nullptr;
    }
    void Register(CanvasGroup* g) { canvasGroup = g; }
    void Unregister(CanvasGroup* g) {
        if (canvasGroup == g) canvasGroup = nullptr;
    }
    void Register(Canvas* c) { canvas = c; }
    void Unregister(Canvas* c) {
        if (canvas == c) canvas = nullptr;
    }
    void Register(RectMask* m) { mask = m; }
    void Unregister(RectMask* m) {
        if (mask == m) mask = nullptr;
    }
    void Register(Grayscale* g) { grayscale = g; }
    void Unregister(Grayscale* g) {
        if (grayscale == g) grayscale = nullptr;
    }
    void RegisterLayout(ILayoutElement* e, ILayoutController* c, ILayoutGroup* g, LayoutElement* le);
    void UnregisterLayout(ILayoutElement* e, ILayoutController* c, ILayoutGroup* g, LayoutElement* le);

    /// The RectTransform of an object, adding one when it has none.
    static RectTransform& Of(GameObject& o);
    /// The RectTransform of an object, or nullptr (cheaper than GetComponent).
    static RectTransform* Find(const GameObject& o);
    /// Width and height given the parent's size (the frame pass knows it).
    glm::vec2 SizeWith(glm::vec2 parentSize) const {
        return parentSize * (anchorMax - anchorMin) + sizeDelta;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// After a setter changed a field: marks the branch for the frame pass and syncs this rectangle.
    void SyncChanged();
    glm::vec2 AnchorRef(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    void ParentInfo(glm::vec2& size, glm::vec2& pivotOut) const;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    mutable glm::vec2 anchoredPosition{0.0f, 0.0f};

    // What the last Sync wrote, to notice moves made through the Transform.
    mutable bool synced = false;
    mutable glm::vec3 written{0.0f};
    mutable glm::vec2 writtenRef{0.0f};
    mutable glm::vec2 syncedParentSize{0.0f};
    mutable glm::vec2 syncedParentPivot{0.5f};
    mutable const Transform* syncedParent = nullptr;
    mutable const Transform* cachedParentTransform = nullptr;
    mutable Ref<RectTransform> cachedParentRect;

    Graphic* graphic = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    Grayscale* grayscale = nullptr;
    std::vector<ILayoutElement*> layoutElements;
    std::vector<ILayoutController*> layoutControllers;
    ILayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
};

/// Conversions between screen pixels and rectangles (screen-space canvases: world = screen).
class RectTransformUtility {
public:
    /// The point of the rectangle's plane under a screen point, in its local space; false if edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   glm::vec2& localPoint);
    /// True when the screen point lies inside the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
    /// Screen pixels of a world point (the identity on x and y for screen-space canvases).
    static glm::vec2 WorldToScreenPoint(const glm::vec3& world) { return {world.x, world.y}; }
    /// A point of `from`'s local space in `to`'s local space.
    static glm::vec2 LocalPointToLocalPoint(const RectTransform& from, glm::vec2 point,
                                            const RectTransform& to);
};

/// "Root/Child/Leaf" for log lines.
std::string ObjectPath(const GameObject& o);

/// A new active UI object (GameObject + RectTransform) under `parent` (or a scene root).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

} // namespace Engine::UI
