#pragma once
// Canvases, canvas groups, rectangle masks and the per-frame canvas pass.
//
// A root Canvas (one with no canvas above it) covers the window: its
// RectTransform is sized to the window divided by its scale factor and its
// Transform sits at the window's centre scaled by that factor, so UI units are
// reference pixels and world positions are screen pixels. The scale factor
// follows the scaler settings on the canvas itself: ScaleWithScreenSize
// (default) matches the reference resolution's width or height (or a log-space
// blend of the two, matchWidthOrHeight 0 = width .. 1 = height), or Expand /
// Shrink to fit both; ConstantPixelSize uses scaleFactor as set. A phone held
// upright uses match 0, so the 1080-unit reference width always fits.
//
// Draw order: root canvases by sortingOrder (then the order they were
// enabled), and within a canvas in hierarchy order (later siblings on top). A
// nested canvas with overrideSorting draws as a canvas of its own at its
// sortingOrder, still faded and clipped by what is above it. Raycasts go in
// the reverse order. That order is compared with the root canvases' own, so
// lifting a node above a later sibling of its canvas (a dark layer over a
// screen) takes an order above that canvas's; with a GraphicRaycaster beside
// it the lifted node is hit first and the layer takes every other touch. A CanvasGroup multiplies its alpha
// into everything below it and switches interaction and raycast blocking for its subtree (unless a group
// below ignores its parents). A RectMask clips the drawing and raycasts of its descendants to its rectangle
// (its screen bounding box). A GraphicRaycaster is optional: every canvas takes pointer input, except one
// whose GraphicRaycaster is present but disabled.
//
// The frame pass (Canvas::UpdateCanvases, run by the UI system after
// LateUpdate and after pointer events) sizes root canvases, brings every
// RectTransform's Transform up to date and rebuilds the layouts when anything
// they depend on changed (Layout.h).
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static void Describe(Fields<Canvas>& f);

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    /// Nested canvases only: draw at our own sortingOrder instead of inside the parent canvas.
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }
    /// UI units to screen pixels (the root canvas's factor for nested canvases).
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    /// The topmost canvas above (or this one).
    Canvas* RootCanvas() const;
    RectTransform& GetRectTransform() const;

    CanvasScaleMode ScaleMode() const { return scaleMode; }
    void SetScaleMode(CanvasScaleMode m) { scaleMode = m; }
    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution = r; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight = m; }
    ScreenMatchMode MatchMode() const { return screenMatchMode; }
    void SetMatchMode(ScreenMatchMode m) { screenMatchMode = m; }
    void SetConstantScaleFactor(float f) { scaleFactor = f; }

    /// The factor these settings give for a window of `screen` pixels.
    static float ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference,
                                    ScreenMatchMode match, float matchWidthOrHeight, float constantFactor);

    /// Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& All();
    /// Root canvases and nested canvases that override sorting, active, in draw order.
    static std::vector<Canvas*> DrawRoots();
    /// The frame pass: sizes root canvases, syncs RectTransforms and rebuilds layouts.
    static void UpdateCanvases();
    /// Same as UpdateCanvases (the name callers know).
    static void ForceUpdateCanvases() { UpdateCanvases(); }

    /// Order in which the canvas was enabled (ties of sortingOrder).
    uint64_t Sequence() const { return sequence; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateRoot(glm::vec2 screen);

    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    mutable float computedScale = 0.0f;
    float lastScale = 0.0f;
    glm::vec2 lastScreen{0.0f};
    uint64_t sequence = 0;
};

class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    static void Describe(Fields<CanvasGroup>& f);

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = std::clamp(a, 0.0f, 1.0f); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups = v; }

    /// Product of the enabled groups' alphas on the object and its parents.
    static float EffectiveAlpha(const GameObject& o);
    /// False when an enabled group on the object or a parent is not interactable.
    static bool IsInteractable(const GameObject& o);
    /// False when an enabled group on the object or a parent does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& o);

    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// Lets a canvas take pointer input; a disabled one turns it off for that canvas.
class GraphicRaycaster final : public Component {
    ENGINE_COMPONENT(GraphicRaycaster)
};

/// Clips descendants (drawing and raycasts) to this object's rectangle.
class RectMask final : public Component {
    ENGINE_COMPONENT(RectMask)
public:
    /// The clip rectangle in screen pixels.
    Rect ScreenClipRect() const;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::CanvasScaleMode,
                  {Engine::UI::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {Engine::UI::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
ENGINE_ENUM_NAMES(Engine::UI::ScreenMatchMode,
                  {Engine::UI::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {Engine::UI::ScreenMatchMode::Expand, "Expand"},
                  {Engine::UI::ScreenMatchMode::Shrink, "Shrink"});
