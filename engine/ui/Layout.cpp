/*
 * Computes sizes and positions for UI rectangles in two stages per axis: a calculation pass
 * gathers minimum, preferred and flexible sizes from the children upward, then a control pass
 * hands out the space from the parent downward. Width is finished before height starts, because
 * heights such as wrapped text depend on the final width. Changes only mark a branch dirty;
 * RebuildMarked later finds the layout roots in the marked branches and runs the passes there.
 * Groups collect their children in the horizontal calculation, and the later steps reuse that
 * list, so the order of the four passes must not change.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine::UI {
namespace {

// Starts one ahead of the clean version, so the first RebuildMarked does work even if nothing was
// marked.
uint64_t gLayoutVersion = 1;
uint64_t gCleanLayoutVersion = 0;
// Until the first pass everything is laid out; after it only the branches marked.
bool gEverythingDirty = true;
// Outermost affected objects, without duplicates. Held as Ref because an object may be destroyed
// between being marked and the next rebuild.
std::vector<Ref<GameObject>> gDirtyBranches;
// True while RebuildMarked runs; branch marks made in that time raise the version but are not
// listed.
bool gRebuildingMarked = false;
constexpr size_t MaxDirtyBranches = 64;

/// Clamp that checks the lower bound first, so min wins when min > max.
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Picks one value from the layout elements on a rectangle. The highest priority wins, and equal
// priorities give the larger value. A negative value means "not set" and is skipped before its
// priority counts, so it does not hide a lower element. With 30 and 50 at priority 1 and 80 at
// priority 0 the result is 50; with no usable value it is the default.
template <class Get> float GetLayoutProperty(const RectTransform& rect, Get get, float defaultValue) {
    float max = defaultValue;
    int maxPriority = std::numeric_limits<int>::min();
    bool any = false;
    for (ILayoutElement* e : rect.LayoutElements()) {
        int priority = e->LayoutPriority();
        if (any && priority < maxPriority) continue;
        float prop = get(*e);
        if (prop < 0) continue;
        if (!any || priority > maxPriority) {
            max = prop;
            maxPriority = priority;
            any = true;
        } else if (prop > max) {
            max = prop;
        }
    }
    return max;
}

void CalculationPass(RectTransform& rt, int axis) {
    // Stops the descent here: below an object with neither elements nor a group nothing is
    // calculated in this pass. RebuildRoots walks the children separately and starts new passes at
    // controllers further down.
    if (rt.LayoutElements().empty() && !rt.GetLayoutGroup()) return;
    // Children first: a parent's sizes come from its children's.
    for (Transform* c : rt.GetTransform().Children()) {
        GameObject& o = c->GetGameObject();
        if (!o.ActiveSelf()) continue;
        if (RectTransform* crt = RectTransform::Find(o)) CalculationPass(*crt, axis);
    }
    // By index: a layout callback may add or remove components.
    const auto& elements = rt.LayoutElements();
    for (size_t i = 0; i < elements.size(); ++i) {
        if (axis == 0)
            elements[i]->CalculateLayoutInputHorizontal();
        else
            elements[i]->CalculateLayoutInputVertical();
    }
}

// Parents first, the reverse of CalculationPass: a child's controllers may read the size of their
// own rectangle, which the parent's group has to set before them.
void ControlPass(RectTransform& rt, int axis) {
    if (rt.LayoutControllers().empty()) return;
    // Self-fitters come first in the list, so a group on the same object lays out in the final size.
    const auto& controllers = rt.LayoutControllers();
    for (size_t i = 0; i < controllers.size(); ++i) {
        if (axis == 0)
            controllers[i]->SetLayoutHorizontal();
        else
            controllers[i]->SetLayoutVertical();
    }
    for (Transform* c : rt.GetTransform().Children()) {
        GameObject& o = c->GetGameObject();
        if (!o.ActiveSelf()) continue;
        if (RectTransform* crt = RectTransform::Find(o)) ControlPass(*crt, axis);
    }
}

// Visits active descendants but not the starting object. Unlike the two passes it also goes
// through objects that have no RectTransform.
void SyncSubtree(Transform& t) {
    for (Transform* c : t.Children()) {
        GameObject& o = c->GetGameObject();
        if (!o.ActiveSelf()) continue;
        if (RectTransform* crt = RectTransform::Find(o)) crt->Sync();
        SyncSubtree(*c);
    }
}

// Starts a rebuild at a controller only when the parent has no layout group, since a parent
// group's own passes already reach that child. The walk goes on below a rebuilt object to find
// further roots, such as a group under a plain rectangle.
void RebuildRoots(RectTransform& rt, bool parentIsGroup) {
    if (!rt.LayoutControllers().empty() && !parentIsGroup) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    bool isGroup = rt.GetLayoutGroup() != nullptr;
    for (Transform* c : rt.GetTransform().Children()) {
        GameObject& o = c->GetGameObject();
        if (!o.ActiveSelf()) continue;
        if (RectTransform* crt = RectTransform::Find(o)) RebuildRoots(*crt, isGroup);
    }
}

} // namespace

// Full rebuild request. The branch list is dropped because laying out the canvases covers it.
void MarkLayoutDirty() {
    ++gLayoutVersion;
    gEverythingDirty = true;
    gDirtyBranches.clear();
}

// Marks the outermost object whose layout this change can reach. It climbs while the parent has a
// layout group, because a child's new size can alter the group's size and so the group above it.
// For a label in a row group inside a column group the column is marked; the climb ends at the
// first parent without a group.
void MarkLayoutDirty(const GameObject& changed) {
    ++gLayoutVersion;
    // What the pass changes while it lays out counts as done (and would cost a walk per child).
    if (gEverythingDirty || gRebuildingMarked) return;
    const GameObject* branch = &changed;
    for (const GameObject* p = branch->ParentObject(); p; p = p->ParentObject()) {
        const RectTransform* rt = RectTransform::Find(*p);
        if (!rt || !rt->GetLayoutGroup()) break;
        branch = p;
    }
    for (const Ref<GameObject>& b : gDirtyBranches)
        if (b.Get() == branch) return;
    // So many places at once (a screen being built) cost more to sort out than to lay out.
    if (gDirtyBranches.size() >= MaxDirtyBranches) {
        MarkLayoutDirty();
        return;
    }
    gDirtyBranches.emplace_back(branch);
}

// Lays out what was marked since the last call and returns how many canvases or branches were
// rebuilt, 0 when the version has not moved.
int LayoutRebuilder::RebuildMarked(const std::vector<Canvas*>& roots) {
    if (gLayoutVersion == gCleanLayoutVersion) return 0;
    int rebuilt = 0;
    gRebuildingMarked = true;
    if (gEverythingDirty) {
        for (Canvas* c : roots)
            if (Ref<Canvas>(c)) {
                RebuildRootsBelow(c->GetRectTransform());
                ++rebuilt;
            }
    } else {
        // Taken first: layout callbacks may mark more while we rebuild.
        std::vector<Ref<GameObject>> branches;
        // The swap also protects the loop below: a callback that calls the MarkLayoutDirty without
        // arguments clears gDirtyBranches, which must not be the vector being walked.
        branches.swap(gDirtyBranches);
        // Layout callbacks may destroy objects: every branch is looked up again before it is rebuilt.
        auto usable = [](const Ref<GameObject>& ref) -> GameObject* {
            GameObject* o = ref.Get();
            return o && !o->IsDestroying() && o->ActiveInHierarchy() ? o : nullptr;
        };
        for (size_t i = 0; i < branches.size(); ++i) {
            GameObject* o = usable(branches[i]);
            if (!o) continue;
            // A branch inside another marked branch is rebuilt with it.
            bool inside = false;
            // Compares with the other branches that are still usable, so a destroyed or inactive
            // ancestor does not cause its marked descendant to be skipped.
            for (size_t j = 0; j < branches.size() && !inside; ++j) {
                GameObject* other = j != i ? usable(branches[j]) : nullptr;
                inside = other && other != o && o->GetTransform().IsChildOf(&other->GetTransform());
            }
            if (inside) continue;
            if (RectTransform* rt = RectTransform::Find(*o)) {
                RebuildRootsBelow(*rt);
                ++rebuilt;
            }
        }
    }
    // Changes made while rebuilding count as done.
    gRebuildingMarked = false;
    gDirtyBranches.clear();
    gEverythingDirty = false;
    // Takes the version as it is now, including steps added by callbacks during the rebuild.
    // Otherwise the next call would see a difference and lay out again, possibly without end.
    gCleanLayoutVersion = gLayoutVersion;
    return rebuilt;
}

// Grows with each mark, also with those made during a rebuild, so a caller can keep the number and
// compare it later to notice changes.
uint64_t LayoutRebuilder::Version() {
    return gLayoutVersion;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

// Preferred size is never below the minimum: a minimum of 120 with a preferred size of 80 gives
// 120. The two are looked up separately, so they may come from different elements.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    if (axis == 0)
        return std::max(GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0),
                        GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0));
    return std::max(GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0),
                    GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// The order matters. The vertical calculation runs after the horizontal control pass because an
// element may derive its height from the width it was just given; wrapped text does. Running both
// calculations first would use the old widths.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    rect.Sync();
    CalculationPass(rect, 0);
    ControlPass(rect, 0);
    CalculationPass(rect, 1);
    ControlPass(rect, 1);
    SyncSubtree(rect.GetTransform());
}

// Passing false treats this rectangle as having no group above it, so its own controllers are
// rebuilt even if its parent has a group.
void LayoutRebuilder::RebuildRootsBelow(RectTransform& rect) {
    RebuildRoots(rect, false);
}

// ---------------------------------------------------------------------------

void LayoutElement::Describe(Fields<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

// Registers as a source of sizes, not as a controller, so this component alone does not make its
// object a layout root. OnDisable has to pass the same arguments to undo it.
void LayoutElement::OnEnable() {
    RectTransform::Of(GetGameObject()).RegisterLayout(this, nullptr, nullptr, this);
}

void LayoutElement::OnDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->UnregisterLayout(this, nullptr, nullptr, this);
}

// ---------------------------------------------------------------------------

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
    f.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

// A group registers as element and controller at once: it reports the combined size of its
// children to the parent, then places those children in the size it was given.
void LayoutGroup::OnEnable() {
    RectTransform::Of(GetGameObject()).RegisterLayout(this, this, this, nullptr);
}

void LayoutGroup::OnDisable() {
    // Uses Find with a null check, so disabling does nothing when there is no RectTransform to
    // unregister from.
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->UnregisterLayout(this, this, this, nullptr);
}

RectTransform& LayoutGroup::Rect() const {
    return RectTransform::Of(GetGameObject());
}

// Compares a hash of the children with the one from the previous call and stores the new one, so
// asking twice in a row reports a change only the first time. Each step mixes in the earlier hash,
// which makes the order of the children count.
bool LayoutGroup::ChildrenChanged() {
    // Order, activation and scale of the children: what a group sees that no setter reports.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (Transform* c : GetTransform().Children()) {
        mix(reinterpret_cast<uintptr_t>(c));
        mix(c->GetGameObject().ActiveSelf() ? 1 : 2);
        const glm::vec3& sc = c->LocalScale();
        uint32_t bits[2];
        // Copies only the first two floats, x and y; a change of z scale alone is not noticed.
        std::memcpy(bits, &sc, sizeof bits);
        mix((static_cast<uint64_t>(bits[0]) << 32) | bits[1]);
    }
    bool changed = h != childSignature;
    childSignature = h;
    return changed;
}

// Rebuilds the list of children that take part: active, with a RectTransform, and not asking to be
// ignored. Derived groups call this first in their horizontal calculation; the vertical
// calculation and both control steps read the same list without refreshing it.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren.clear();
    for (Transform* c : GetTransform().Children()) {
        GameObject& o = c->GetGameObject();
        if (!o.ActiveInHierarchy()) continue;
        RectTransform* rt = RectTransform::Find(o);
        if (!rt || rt->IgnoresLayout()) continue;
        rectChildren.push_back(rt);
    }
}

// Turns the nine anchors into 0, 0.5 or 1, relying on their being numbered row by row from the
// upper left. Value 5 gives 5 % 3 = 2, so 1 (right) on x, and 5 / 3 = 1, so 0.5 (middle) on y.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With size 200, padding 10 on both sides and
// content 100 the surplus is 80; centred, the content starts at 10 + 40 = 50. When the content is
// too big the surplus is negative, and centred content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float requiredSpace = requiredSpaceWithoutPadding +
                          static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float available = Rect().Size()[axis];
    float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float minSize, float preferredSize, float flexibleSize, int axis) {
    totalMin[axis] = minSize;
    totalPreferred[axis] = preferredSize;
    totalFlexible[axis] = flexibleSize;
}

// Places a child by its distance from the parent's left or top edge. Both anchors go to the
// top-left corner, so the size delta is the size itself. The position is that of the pivot, and y
// is negated because it points up: pos 10, size 100 and pivot 0.5 give x = 60 or y = -60. The
// scale affects only the distance to the pivot; the size is stored unscaled.
void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size, float scaleFactor) {
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetSizeDeltaAxis(axis, size);
    float p = rect.Pivot()[axis];
    rect.SetAnchoredPositionAxis(axis, axis == 0 ? pos + size * p * scaleFactor
                                                 : -pos - size * (1.0f - p) * scaleFactor);
}

// For children whose size the group does not control: the position is worked out from the size
// they already have, which stays untouched.
void LayoutGroup::SetChildAlongAxisKeepSize(RectTransform& rect, int axis, float pos, float scaleFactor) {
    rect.SetAnchors({0, 1}, {0, 1});
    float size = rect.SizeDelta()[axis];
    float p = rect.Pivot()[axis];
    rect.SetAnchoredPositionAxis(axis, axis == 0 ? pos + size * p * scaleFactor
                                                 : -pos - size * (1.0f - p) * scaleFactor);
}

// ---------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Describe(Fields<HorizontalOrVerticalLayoutGroup>& f) {
    // Pulls in the padding and alignment fields of the base, so they are described once.
    f.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // An uncontrolled child counts with its current size as both minimum and preferred, so it
    // cannot shrink. Forced expansion below can still give it a flexible share; then its cell
    // grows while the child keeps its size.
    if (!controlSize) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the stacking direction: x for a vertical group, y for a
    // horizontal one. Across it the largest child decides the total; along it the children add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = child->GetTransform().LocalScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, but there is one gap fewer than children. Three
    // children of 50 with spacing 10 and total padding 10 give 10 + 3 * 60 - 10 = 180. An empty
    // group has no gap to take back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // SetChildrenAlongAxis divides by preferred minus minimum, so that difference must not become
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Hands out the group's actual size using the totals CalcAlongAxis stored for the same axis, so
// that calculation must have run before it.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Rect().Size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    // A copy, so that reversing it leaves the collected order alone for the other passes.
    std::vector<RectTransform*> children = RectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = useScale ? child->GetTransform().LocalScale()[axis] : 1.0f;
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum. With inner size 180, minimum 50 and preferred 100 the result
            // is 100, or 180 if flexible. The minimum may exceed the upper bound, which std::clamp
            // does not allow; ClampLowFirst then returns the minimum and the child overflows.
            float required = ClampLowFirst(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // Aligns the unchanged child inside its cell: 60 wide in a cell of 180, centred,
                // moves by 60.
                float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxisKeepSize(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    // Space beyond the preferred total goes to flexible children, or, if there are none, shifts
    // the whole row by the alignment. With size 300, preferred 180 and total flexible 2, each
    // flexible unit gets 60. Padding is subtracted from the total because GetStartOffset adds it
    // again.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(
                axis, GetTotalPreferredSize(axis) -
                          static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // How far the children grow from minimum to preferred, by one common factor. With size 150,
    // total minimum 100 and total preferred 200 it is 0.5, so a child with minimum 20 and
    // preferred 60 gets 40. Below the minimum total it stays 0 and the children overflow. Equal
    // totals skip the division by zero; then the minimum is used.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                       0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = useScale ? child->GetTransform().LocalScale()[axis] : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxisKeepSize(*child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled size, matching CalcAlongAxis, which multiplied the sizes by the
        // same scale when it built the totals.
        pos += childSize * scale + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come before CalcAlongAxis, which reads the child list this call refreshes.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---------------------------------------------------------------------------

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& f) {
    f.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(RectChildren().size());
    int count = std::max(1, constraintCount);
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps a
        // quotient that lands just above a whole number from adding a column.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(n) / count - 0.001f));
    } else {
        minColumns = 1;
        // Without a fixed count the preferred shape is about square: 10 children give 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float h = static_cast<float>(padding.Horizontal());
    SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          h + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

// Without a fixed count the rows follow from the width set in the horizontal control pass. With
// width 340, total padding 20, cells of 100 and spacing 10, (340 - 20 + 10) / 110 gives 3 columns,
// so 10 children need 4 rows. The added 0.001 keeps such an exact fit from being rounded down to
// 2.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(RectChildren().size());
    int count = std::max(1, constraintCount);
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / count - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        float width = Rect().Size().x;
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / cellCountX));
    }
    float minSpace = static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    int n = static_cast<int>(children.size());
    // The horizontal step only sets cell sizes. Positions on both axes wait for the vertical step,
    // because the cell counts may depend on the final width and height.
    if (axis == 0) {
        for (RectTransform* child : children) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    glm::vec2 size = Rect().Size();
    int count = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = count;
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = count;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX =
            cellSize.x + spacing.x <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // The corner number holds two flags: the remainder means counting from the right, the quotient
    // counting from the bottom. Value 3 sets both.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    auto ceilDiv = [](int a, int b) { return b <= 0 ? 1 : (a + b - 1) / b; };
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Limits the counts to cells in use, so alignment works on the visible block. If 10
        // columns fit but there are 3 children, the block is 3 columns wide.
        actualX = std::clamp(cellCountX, 1, std::max(1, n));
        actualY = std::clamp(cellCountY, 1, std::max(1, ceilDiv(n, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, n));
        actualX = std::clamp(cellCountX, 1, std::max(1, ceilDiv(n, cellsPerMainAxis)));
    }
    glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                       actualY * cellSize.y + (actualY - 1) * spacing.y);
    glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        // The start axis decides which way neighbours run. With 3 cells per main axis, child 5
        // lands in column 2, row 1 when filling rows, and in column 1, row 2 when filling columns.
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors within the used cells, not the whole rectangle: with 3 columns in use, column 0
        // becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px,
                          cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py,
                          cellSize.y);
    }
}

// ---------------------------------------------------------------------------

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// Registers as a controller only. It supplies no size itself, so the sizes it fits to come from
// other components on the same object.
void ContentSizeFitter::OnEnable() {
    RectTransform::Of(GetGameObject()).RegisterLayout(nullptr, this, nullptr, nullptr);
}

void ContentSizeFitter::OnDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject()))
        rt->UnregisterLayout(nullptr, this, nullptr, nullptr);
}

// Resizes the object to its own minimum or preferred size on one axis. The calculation pass for
// that axis must have run, or elements still report old sizes. With no element giving a size the
// lookup returns 0, and the rectangle shrinks to 0.
void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rt = RectTransform::Of(GetGameObject());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis, size);
}

} // namespace Engine::UI

// LayoutGroup and HorizontalOrVerticalLayoutGroup are missing from this list because they serve as
// bases for the groups registered here.
ENGINE_REGISTER_COMPONENT(Engine::UI::LayoutElement);
ENGINE_REGISTER_COMPONENT(Engine::UI::HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT(Engine::UI::VerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(Engine::UI::GridLayoutGroup);
ENGINE_REGISTER_COMPONENT(Engine::UI::ContentSizeFitter);
