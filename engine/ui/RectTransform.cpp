/*
 * Turns anchors, pivot, size delta and anchored position into the local position of the object's
 * Transform, and maps screen points back into rectangles. Setters first adopt a move made directly
 * on the Transform, then change their field and sync, which writes the new local position. Sync
 * compares the Transform with the position it last wrote, so either side may move the object.
 * Sizes are not cached; they are worked out up the chain of parent rectangles on each request. The
 * object also holds the layout components registered on it, and changes to size, anchors or pivot
 * mark layout dirty.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace Engine::UI {

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

RectTransform& RectTransform::Of(GameObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
    return *o.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const GameObject& o) {
    return o.GetComponent<RectTransform>();
}

void RectTransform::Awake() {
    Sync();
}

// These pointers are borrowed, so they are dropped here without deleting anything.
void RectTransform::OnDestroy() {
    graphic = nullptr;
    canvasGroup = nullptr;
    canvas = nullptr;
    mask = nullptr;
    grayscale = nullptr;
    layoutElements.clear();
    layoutControllers.clear();
    layoutGroup = nullptr;
    layoutElement = nullptr;
}

void RectTransform::OnEnable() {
    MarkLayoutDirty(GetGameObject());
}
void RectTransform::OnDisable() {
    MarkLayoutDirty(GetGameObject());
}

void RectTransform::RegisterLayout(ILayoutElement* e, ILayoutController* c, ILayoutGroup* g,
                                   LayoutElement* le) {
    MarkLayoutDirty(GetGameObject());
    GetTransform().MarkBranchChanged(true);
    // Registering the same element or controller twice leaves a single entry.
    if (e && std::find(layoutElements.begin(), layoutElements.end(), e) == layoutElements.end())
        layoutElements.push_back(e);
    if (c && std::find(layoutControllers.begin(), layoutControllers.end(), c) == layoutControllers.end()) {
        // Self-fitters run before groups on the same object: keep them first.
        if (dynamic_cast<ILayoutSelfController*>(c)) {
            // The insertion point is the first controller that is not a self-fitter, so
            // self-fitters stay in the order they registered.
            auto firstGroup =
                std::find_if(layoutControllers.begin(), layoutControllers.end(), [](ILayoutController* x) {
                    return dynamic_cast<ILayoutSelfController*>(x) == nullptr;
                });
            layoutControllers.insert(firstGroup, c);
        } else {
            layoutControllers.push_back(c);
        }
    }
    if (g) layoutGroup = g;
    if (le) layoutElement = le;
}

void RectTransform::UnregisterLayout(ILayoutElement* e, ILayoutController* c, ILayoutGroup* g,
                                     LayoutElement* le) {
    MarkLayoutDirty(GetGameObject());
    GetTransform().MarkBranchChanged(true);
    if (e) std::erase(layoutElements, e);
    if (c) std::erase(layoutControllers, c);
    // Cleared only if it is still the registered one, so a group that was already replaced cannot
    // remove its successor.
    if (g && layoutGroup == g) layoutGroup = nullptr;
    if (le && layoutElement == le) layoutElement = nullptr;
}

bool RectTransform::IgnoresLayout() const {
    return layoutElement && layoutElement->IgnoreLayout();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    if (!p) return nullptr;
    // An empty cache is looked up again on each call, so a RectTransform added to the same parent
    // later is still found.
    if (p != cachedParentTransform || !cachedParentRect) {
        cachedParentTransform = p;
        cachedParentRect = Find(p->GetGameObject());
    }
    return cachedParentRect.Get();
}

Canvas* RectTransform::GetCanvas() const {
    for (const RectTransform* r = this; r; r = r->ParentRect())
        if (r->canvas) return r->canvas;
    // A canvas that is not enabled yet (or an object outside any RectTransform chain).
    return GetGameObject().GetComponentInParent<Canvas>();
}

// Without a parent rectangle the size is zero, which makes the anchor reference zero too: the
// local position then equals the anchored position and the size equals sizeDelta.
void RectTransform::ParentInfo(glm::vec2& size, glm::vec2& pivotOut) const {
    if (const RectTransform* p = ParentRect()) {
        size = p->Size();
        pivotOut = p->pivot;
    } else {
        size = glm::vec2(0.0f);
        pivotOut = glm::vec2(0.5f);
    }
}

// Recurses to the topmost rectangle. With a parent 200 wide, anchors 0.25 to 0.75 and sizeDelta
// -20, the width is 200 * 0.5 - 20 = 80.
glm::vec2 RectTransform::Size() const {
    glm::vec2 parentSize(0.0f);
    if (const RectTransform* p = ParentRect()) parentSize = p->Size();
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

// Local space has its origin at the pivot: a width of 80 with pivot 0.25 spans -20 to 60.
Rect RectTransform::GetRect() const {
    glm::vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point, in the parent's pivot-based space, that anchoredPosition is measured from. The pivot
// picks the spot between the anchors: parent width 200, parent pivot 0.5, anchors 0 and 1 and own
// pivot 0.25 give -100 + 200 * 0.25 = -50.
glm::vec2 RectTransform::AnchorRef(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    glm::vec2 parentMin = -parentPivot * parentSize;
    return parentMin + parentSize * glm::mix(anchorMin, anchorMax, pivot);
}

void RectTransform::Sync() const {
    glm::vec2 size, pv;
    ParentInfo(size, pv);
    SyncWith(size, pv);
}

void RectTransform::SyncWith(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    glm::vec2 ref = AnchorRef(parentSize, parentPivot);
    glm::vec3 lp = t.LocalPosition();
    // Before the first sync there is nothing to compare with, so the anchored position wins over
    // the Transform. Later, a new parent or a foreign x or y is folded into anchoredPosition. A
    // foreign move is measured from writtenRef, the reference in force when the position was last
    // written, so a parent resized meanwhile still shifts the object.
    if (synced) {
        if (parent != syncedParent) {
            anchoredPosition = glm::vec2(lp) - ref; // reparented: keep the pose
            MarkLayoutDirty(GetGameObject());
        } else if (lp.x != written.x || lp.y != written.y)
            anchoredPosition = glm::vec2(lp) - writtenRef;
    }
    // Only x and y are driven; z stays as the Transform has it.
    glm::vec3 want(anchoredPosition + ref, lp.z);
    if (want != lp) t.SetLocalPosition(want);
    written = want;
    writtenRef = ref;
    syncedParent = parent;
    syncedParentSize = parentSize;
    syncedParentPivot = parentPivot;
    synced = true;
}

// Tells a caller that already knows the parent's size and pivot whether SyncWith can be skipped.
bool RectTransform::SyncedWith(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    const Transform& t = GetTransform();
    return synced && !t.BranchChanged() && t.Parent() == syncedParent && parentSize == syncedParentSize &&
           parentPivot == syncedParentPivot;
}

void RectTransform::SyncChanged() {
    GetTransform().MarkBranchChanged();
    Sync();
}

// Takes in outside moves before a field is read or changed. Without it, the sync after a setter
// would see the foreign position and overwrite the value just set.
void RectTransform::Adopt() const {
    const Transform& t = GetTransform();
    if (!synced || t.Parent() != syncedParent) {
        Sync();
        return;
    }
    const glm::vec3& lp = t.LocalPosition();
    if (lp.x != written.x || lp.y != written.y) Sync();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Adopt();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Adopt();
    // Compared after Adopt: if the value was 10 and the Transform was moved to match 50, setting
    // 10 must move it back, not return early. Layout is not marked, since position is no input to
    // it.
    if (anchoredPosition == v) return;
    anchoredPosition = v;
    SyncChanged();
}

void RectTransform::SetAnchoredPositionAxis(int axis, float value) {
    Adopt();
    if (anchoredPosition[axis] == value) return;
    anchoredPosition[axis] = value;
    SyncChanged();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (anchorMin == v) return;
    // Runs while the old anchors still hold, so a pending reparent keeps its pose under them
    // before the new ones apply.
    Adopt();
    anchorMin = v;
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (anchorMax == v) return;
    Adopt();
    anchorMax = v;
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (anchorMin == min && anchorMax == max) return;
    Adopt();
    anchorMin = min;
    anchorMax = max;
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (pivot == v) return;
    Adopt();
    pivot = v;
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (sizeDelta == v) return;
    Adopt();
    sizeDelta = v;
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

void RectTransform::SetSizeDeltaAxis(int axis, float value) {
    glm::vec2 v = sizeDelta;
    v[axis] = value;
    SetSizeDelta(v);
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

// Moves the lower-left edges and leaves the upper-right ones in place. With pivot 0.5, raising the
// offset by 10 shrinks sizeDelta by 10 and shifts the position by 5, so OffsetMax is unchanged.
// OffsetMin() has already adopted outside moves.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
    MarkLayoutDirty(GetGameObject());
    SyncChanged();
}

// Offsets are measured from the anchors, so the anchors go first; each offset setter then keeps
// the other's edge. Offsets 10 and -10 in a parent 200 wide give a width of 180.
void RectTransform::Stretch(glm::vec2 offMin, glm::vec2 offMax) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin(offMin);
    SetOffsetMax(offMax);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    glm::vec2 parentSize, pv;
    ParentInfo(parentSize, pv);
    // Solves Size() for sizeDelta: width 200 in a parent 300 wide with anchors 0 to 0.5 needs 200
    // - 150 = 50.
    SetSizeDeltaAxis(axis, size - parentSize[axis] * (anchorMax[axis] - anchorMin[axis]));
}

// Order is bottom-left, top-left, top-right, bottom-right.
std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {glm::vec3(r.X, r.Y, 0), glm::vec3(r.X, r.YMax(), 0), glm::vec3(r.XMax(), r.YMax(), 0),
            glm::vec3(r.XMax(), r.Y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    auto c = GetLocalCorners();
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    for (auto& p : c)
        p = glm::vec3(m * glm::vec4(p, 1.0f));
    return c;
}

// The axis-aligned bounds of the four corners, so a rotated rectangle yields a box larger than
// itself.
Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint, glm::vec2& localPoint) {
    rect.Sync();
    const glm::mat4& m = rect.GetTransform().LocalToWorldMatrix();
    glm::vec3 origin(m[3]);
    // With w = 0 the translation is left out and only the direction is transformed. Its length
    // does not matter below, as it cancels in the division.
    glm::vec3 normal = glm::vec3(m * glm::vec4(0, 0, 1, 0));
    // A ray from the screen point straight into the screen (along +z) meets the rectangle's plane.
    glm::vec3 rayOrigin(screenPoint, 0.0f);
    glm::vec3 dir(0, 0, 1);
    float denom = glm::dot(dir, normal);
    // The rectangle is seen edge-on, so the ray has no single hit; localPoint is left untouched.
    if (std::abs(denom) < 1e-6f) return false;
    float t = glm::dot(origin - rayOrigin, normal) / denom;
    glm::vec3 hit = rayOrigin + dir * t;
    glm::vec4 local = glm::inverse(m) * glm::vec4(hit, 1.0f);
    localPoint = glm::vec2(local);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    // Testing in local space, where GetRect() is also expressed, makes rotation and scale count.
    // Edges are inside.
    return rect.GetRect().Contains(local);
}

glm::vec2 RectTransformUtility::LocalPointToLocalPoint(const RectTransform& from, glm::vec2 point,
                                                       const RectTransform& to) {
    from.Sync();
    to.Sync();
    // The point is taken to lie in the plane of `from` (z = 0); the resulting z in `to` is
    // dropped.
    glm::vec4 world = from.GetTransform().LocalToWorldMatrix() * glm::vec4(point, 0, 1);
    return glm::vec2(to.GetTransform().WorldToLocalMatrix() * world);
}

// Names are gathered from the object up and joined in reverse, giving root first, such as
// "Canvas/Panel/Button".
std::string ObjectPath(const GameObject& o) {
    std::vector<const std::string*> names;
    for (const GameObject* g = &o; g; g = g->ParentObject())
        names.push_back(&g->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    RectTransform::Of(*o);
    return o;
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::RectTransform);
