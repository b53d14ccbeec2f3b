#pragma once
// Automatic layout: layout groups place and size their children, layout
// elements say how big they would like to be, fitters size themselves.
//
// Every UI object may offer sizes (ILayoutElement: min, preferred, flexible
// per axis; labels and images do, and so do layout groups from their
// children; a LayoutElement overrides them at a higher priority; the highest
// priority that gives a value >= 0 wins, ties take the largest). A rebuild of
// a layout root runs four passes: horizontal sizes bottom-up (children
// first), horizontal control top-down (self-fitters before groups), then the
// same two for the vertical axis, so wrapped text knows its width before its
// height is asked. Groups drive their children's anchors to the top-left
// corner and set sizeDelta and anchoredPosition. A layout root is an object
// with a controller (group or fitter) whose parent is not a layout group. The
// frame pass rebuilds the roots of every branch where something layout
// depends on changed since the last rebuild: a setter of a RectTransform's
// size, anchors or pivot, of a layout component or of a label's text and font;
// a layout component enabled or disabled; a reparent; the order, activation or
// scale of a group's children (each group checks them every frame). The
// branch of a change is the changed object, or its highest ancestor reached
// through layout groups (a child's size feeds its group, which feeds the group
// above it); the roots at and below it are rebuilt, and nothing in other
// branches or other canvases. A new window size or canvas scale rebuilds that
// whole canvas. A rebuild places every child of the branch's groups again, so
// animate an inner object of a group's child, not the child itself.
// LayoutRebuilder::ForceRebuildLayoutImmediate does it at once for one
// subtree. Inactive children and children whose LayoutElement ignores
// layout take no part. Units are UI units.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"

#include <array>

namespace Engine::UI {

class Canvas;
class RectTransform;

/// Records that something every layout may depend on changed; the next canvas pass rebuilds them all.
void MarkLayoutDirty();
/// Records that something layout depends on changed at `changed`; the next canvas pass rebuilds the
/// layout roots of its branch: the object, or its highest ancestor reached through layout groups.
void MarkLayoutDirty(const GameObject& changed);

/// Sizes an object offers to layout (values < 0 mean "no opinion").
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

/// Sets rectangles in the horizontal, then the vertical pass.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its children.
class ILayoutGroup : public ILayoutController {
public:
    /// True when the children taking part changed since the last call (order, activation, scale).
    virtual bool ChildrenChanged() { return false; }
};
/// A controller of its own rectangle (runs before groups on the same object).
class ILayoutSelfController : public ILayoutController {};

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

class LayoutRebuilder {
public:
    /// Counts changes that layout depends on (see MarkLayoutDirty).
    static uint64_t Version();
    /// Rebuilds what was marked since the last call, below the active root canvases `roots`: every
    /// layout root when everything was marked, else the branches marked; then forgets the marks
    /// (changes made while rebuilding count as done). Returns the number of branches rebuilt.
    static int RebuildMarked(const std::vector<Canvas*>& roots);
    /// Rebuilds the layout of `rect`'s subtree now (rect is taken as the root).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    /// Rebuilds every layout root below `rect` (rect included); the frame pass uses it.
    static void RebuildRootsBelow(RectTransform& rect);
};

/// Overrides the sizes an object offers, or takes it out of layout.
class LayoutElement final : public Component, public ILayoutElement {
    ENGINE_COMPONENT(LayoutElement)
public:
    static void Describe(Fields<LayoutElement>& f);
    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool v) {
        ignoreLayout = v;
        MarkLayoutDirty(GetGameObject());
    }
    float MinWidth() const override { return minWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredWidth() const override { return preferredWidth; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    void SetMinWidth(float v) {
        minWidth = v;
        MarkLayoutDirty(GetGameObject());
    }
    void SetMinHeight(float v) {
        minHeight = v;
        MarkLayoutDirty(GetGameObject());
    }
    void SetPreferredWidth(float v) {
        preferredWidth = v;
        MarkLayoutDirty(GetGameObject());
    }
    void SetPreferredHeight(float v) {
        preferredHeight = v;
        MarkLayoutDirty(GetGameObject());
    }
    void SetFlexibleWidth(float v) {
        flexibleWidth = v;
        MarkLayoutDirty(GetGameObject());
    }
    void SetFlexibleHeight(float v) {
        flexibleHeight = v;
        MarkLayoutDirty(GetGameObject());
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;
};

/// Base of the layout groups: padding, child alignment and the children taking part.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    static void Describe(Fields<LayoutGroup>& f);

    const RectOffset& Padding() const { return padding; }
    void SetPadding(const RectOffset& p) {
        padding = p;
        MarkLayoutDirty(GetGameObject());
    }
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor a) {
        childAlignment = a;
        MarkLayoutDirty(GetGameObject());
    }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin[0]; }
    float PreferredWidth() const override { return totalPreferred[0]; }
    float FlexibleWidth() const override { return totalFlexible[0]; }
    float MinHeight() const override { return totalMin[1]; }
    float PreferredHeight() const override { return totalPreferred[1]; }
    float FlexibleHeight() const override { return totalFlexible[1]; }

    void OnEnable() override;
    void OnDisable() override;
    bool ChildrenChanged() override;

protected:
    RectTransform& Rect() const;
    /// Active children with a RectTransform that do not ignore layout, in sibling order.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren; }
    float GetTotalMinSize(int axis) const { return totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible[axis]; }
    /// 0, 0.5 or 1 from the child alignment (left/centre/right; top/middle/bottom).
    float GetAlignmentOnAxis(int axis) const;
    /// Offset from the top-left for content of this size (without padding), aligned.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float totalMinSize, float totalPreferredSize, float totalFlexibleSize,
                               int axis);
    /// Anchors the child at the top-left, sets its size and position (pos from the top-left edge).
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size, float scaleFactor = 1.0f);
    /// Anchors the child at the top-left and positions it keeping its size.
    void SetChildAlongAxisKeepSize(RectTransform& rect, int axis, float pos, float scaleFactor = 1.0f);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> rectChildren;
    uint64_t childSignature = 0;
    std::array<float, 2> totalMin{0, 0}, totalPreferred{0, 0}, totalFlexible{0, 0};
};

/// Shared by the horizontal and vertical groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Describe(Fields<HorizontalOrVerticalLayoutGroup>& f);

    float Spacing() const { return spacing; }
    void SetSpacing(float s) {
        spacing = s;
        MarkLayoutDirty(GetGameObject());
    }
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    bool ChildControlWidth() const { return childControlWidth; }
    bool ChildControlHeight() const { return childControlHeight; }
    void SetChildForceExpand(bool width, bool height) {
        childForceExpandWidth = width;
        childForceExpandHeight = height;
        MarkLayoutDirty(GetGameObject());
    }
    void SetChildControlSize(bool width, bool height) {
        childControlWidth = width;
        childControlHeight = height;
        MarkLayoutDirty(GetGameObject());
    }
    void SetChildScale(bool width, bool height) {
        childScaleWidth = width;
        childScaleHeight = height;
        MarkLayoutDirty(GetGameObject());
    }
    void SetReverseArrangement(bool v) {
        reverseArrangement = v;
        MarkLayoutDirty(GetGameObject());
    }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    static void Describe(Fields<HorizontalLayoutGroup>& f) { f.Base<HorizontalOrVerticalLayoutGroup>(); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    static void Describe(Fields<VerticalLayoutGroup>& f) { f.Base<HorizontalOrVerticalLayoutGroup>(); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

/// Cells of one size in rows and columns.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Describe(Fields<GridLayoutGroup>& f);

    glm::vec2 CellSize() const { return cellSize; }
    void SetCellSize(glm::vec2 s) {
        cellSize = s;
        MarkLayoutDirty(GetGameObject());
    }
    glm::vec2 Spacing() const { return spacing; }
    void SetSpacing(glm::vec2 s) {
        spacing = s;
        MarkLayoutDirty(GetGameObject());
    }
    Corner StartCorner() const { return startCorner; }
    void SetStartCorner(Corner c) {
        startCorner = c;
        MarkLayoutDirty(GetGameObject());
    }
    Axis StartAxis() const { return startAxis; }
    void SetStartAxis(Axis a) {
        startAxis = a;
        MarkLayoutDirty(GetGameObject());
    }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint c) {
        constraint = c;
        MarkLayoutDirty(GetGameObject());
    }
    int ConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int n) {
        constraintCount = std::max(1, n);
        MarkLayoutDirty(GetGameObject());
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    /// Axis 0 sizes every cell; axis 1 places them (derived grids may replace either).
    virtual void SetCellsAlongAxis(int axis);

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

/// Sizes its own rectangle to the minimum or preferred size of what is on the object.
class ContentSizeFitter final : public Component, public ILayoutSelfController {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    static void Describe(Fields<ContentSizeFitter>& f);

    FitMode HorizontalFit() const { return horizontalFit; }
    FitMode VerticalFit() const { return verticalFit; }
    void SetHorizontalFit(FitMode m) {
        horizontalFit = m;
        MarkLayoutDirty(GetGameObject());
    }
    void SetVerticalFit(FitMode m) {
        verticalFit = m;
        MarkLayoutDirty(GetGameObject());
    }
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::GridLayoutGroup::Corner,
                  {Engine::UI::GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
                  {Engine::UI::GridLayoutGroup::Corner::UpperRight, "UpperRight"},
                  {Engine::UI::GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
                  {Engine::UI::GridLayoutGroup::Corner::LowerRight, "LowerRight"});
ENGINE_ENUM_NAMES(Engine::UI::GridLayoutGroup::Axis,
                  {Engine::UI::GridLayoutGroup::Axis::Horizontal, "Horizontal"},
                  {Engine::UI::GridLayoutGroup::Axis::Vertical, "Vertical"});
ENGINE_ENUM_NAMES(Engine::UI::GridLayoutGroup::Constraint,
                  {Engine::UI::GridLayoutGroup::Constraint::Flexible, "Flexible"},
                  {Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                  {Engine::UI::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});
ENGINE_ENUM_NAMES(Engine::UI::ContentSizeFitter::FitMode,
                  {Engine::UI::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                  {Engine::UI::ContentSizeFitter::FitMode::MinSize, "MinSize"},
                  {Engine::UI::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});
