/*
 * Turns window size and scaler settings into root canvas transforms, pushes sizes down each tree,
 * and answers draw-order and group queries. UpdateCanvases handles the roots one after another,
 * scaling each and then syncing its tree, and rebuilds marked layouts only after the last one, so
 * the rebuild starts from current sizes. Canvases, groups and masks register with their object's
 * RectTransform while enabled; the climbs to a root canvas or through parent groups go by what the
 * RectTransform reports.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine::UI {
namespace {

// Holds raw pointers, so it relies on OnEnable and OnDisable running in pairs. The list is built
// on first use and so doesn't depend on static initialisation order.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
// Only grows: a canvas disabled and enabled again gets a higher number and moves above others of
// equal sortingOrder.
uint64_t gSequence = 0;

/// Syncs the RectTransforms top-down (sizes passed down) and notices groups whose children changed. A
/// branch where nothing changed and whose parent figures are the ones it was last synced with is
/// skipped: syncing it would write nothing, and most of the screen is such branches in most frames.
void SyncTree(RectTransform& rt, glm::vec2 parentSize, glm::vec2 parentPivot) {
    rt.SyncWith(parentSize, parentPivot);
    if (ILayoutGroup* g = rt.GetLayoutGroup(); g && g->ChildrenChanged()) MarkLayoutDirty(rt.GetGameObject());
    glm::vec2 size = rt.SizeWith(parentSize);
    struct Local {
        static void Children(Transform& t, glm::vec2 size, glm::vec2 pivot) {
            for (Transform* c : t.Children()) {
                GameObject& o = c->GetGameObject();
                if (!o.ActiveSelf()) continue;
                if (RectTransform* crt = RectTransform::Find(o)) {
                    if (!crt->SyncedWith(size, pivot)) SyncTree(*crt, size, pivot);
                } else if (c->BranchChanged()) {
                    // An object without a RectTransform has no size to hand down, so rects below
                    // it are synced against a zero-size parent with a centred pivot.
                    Children(*c, glm::vec2(0.0f), glm::vec2(0.5f));
                    c->ClearBranchChanged();
                }
            }
        }
    };
    Local::Children(rt.GetTransform(), size, rt.Pivot());
    // Cleared after the walk, so a flag raised on this transform while its children sync doesn't
    // cause another visit next frame.
    rt.GetTransform().ClearBranchChanged();
}

} // namespace

// The sequence number and the computed and last-seen values are left out because they are worked
// out at run time.
void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference,
                                 ScreenMatchMode match, float matchWidthOrHeight, float constantFactor) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constantFactor > 0 ? constantFactor : 1.0f;
    // A window or reference without area would put a zero into the divisions and logarithms below,
    // so it gives 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    switch (match) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blending logarithms makes doubling and halving cancel out. With a 1080x1920 reference, a
        // 2160x960 window and match 0.5, logW is 1 and logH is -1, giving factor 1; a plain
        // average of the ratios 2 and 0.5 would give 1.25.
        return std::exp2(logW + (logH - logW) * m);
    }
    case ScreenMatchMode::Expand:
        // The smaller ratio keeps the whole reference area visible: a 2160x1920 window over
        // 1080x1920 gives 1 here, while Shrink gives 2 and a canvas of 1080x960 units.
        return std::min(screen.x / reference.x, screen.y / reference.y);
    case ScreenMatchMode::Shrink:
        return std::max(screen.x / reference.x, screen.y / reference.y);
    }
    return 1.0f;
}

void Canvas::OnEnable() {
    RectTransform::Of(GetGameObject()).Register(this);
    sequence = ++gSequence;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->Unregister(this);
    std::erase(Registry(), this);
}

// This is the live list. A loop whose body may enable or disable canvases must walk a copy.
const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

RectTransform& Canvas::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The climb doesn't stop at the first canvas found; each higher one replaces it, so the
    // topmost wins.
    for (GameObject* p = GetGameObject().ParentObject(); p; p = p->ParentObject())
        if (RectTransform* rt = RectTransform::Find(*p); rt && rt->GetOwnCanvas()) root = rt->GetOwnCanvas();
    return root;
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    // Zero until the first UpdateRoot, so earlier callers get a factor computed on the spot.
    // Afterwards a changed scaler setting shows here only once the next frame pass has run.
    if (root->computedScale > 0) return root->computedScale;
    glm::vec2 screen(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
    return ComputeScaleFactor(root->scaleMode, screen, root->referenceResolution, root->screenMatchMode,
                              root->matchWidthOrHeight, root->scaleFactor);
}

void Canvas::UpdateRoot(glm::vec2 screen) {
    computedScale = ComputeScaleFactor(scaleMode, screen, referenceResolution, screenMatchMode,
                                       matchWidthOrHeight, scaleFactor);
    // Text sizes follow the scale: the whole canvas is laid out again.
    if (computedScale != lastScale || screen != lastScreen) MarkLayoutDirty(GetGameObject());
    lastScale = computedScale;
    lastScreen = screen;
    RectTransform& rt = GetRectTransform();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    // A 540x1200 window at factor 0.5 gives 1080x2400 units, which the local scale below turns
    // back into 540x1200 pixels.
    rt.SetSizeDelta(screen / computedScale);
    Transform& t = GetTransform();
    glm::vec3 centre(screen * 0.5f, 0.0f);
    // These three are written only on a difference, so a canvas that is already in place causes no
    // transform writes.
    if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (t.LocalScale() != glm::vec3(computedScale)) t.SetLocalScale(glm::vec3(computedScale));
    if (t.Position() != centre) t.SetPosition(centre);
}

std::vector<Canvas*> Canvas::DrawRoots() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry()) {
        if (!c->GetGameObject().ActiveInHierarchy()) continue;
        // An overriding nested canvas is sorted against all the others, not just within its
        // parent.
        if (c->overrideSorting || c->IsRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence < b->sequence;
    });
    return roots;
}

void Canvas::UpdateCanvases() {
    glm::vec2 screen(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
    // Layout callbacks may enable canvases while we walk: take a copy.
    std::vector<Canvas*> roots;
    // Nested canvases, overriding ones included, are left out because SyncTree reaches them from
    // their root.
    for (Canvas* c : Registry())
        if (c->GetGameObject().ActiveInHierarchy() && c->IsRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) {
        c->UpdateRoot(screen);
        RectTransform& rt = c->GetRectTransform();
        glm::vec2 parentSize(0.0f), parentPivot(0.5f);
        // A root canvas can still sit below a RectTransform that has no canvas, and then takes its
        // parent figures from there.
        if (RectTransform* p = rt.ParentRect()) {
            parentSize = p->Size();
            parentPivot = p->Pivot();
        }
        SyncTree(rt, parentSize, parentPivot);
    }
    // Layouts are rebuilt only where something they depend on changed since the last rebuild.
    LayoutRebuilder::RebuildMarked(roots);
}

// ---------------------------------------------------------------------------

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::OnEnable() {
    RectTransform::Of(GetGameObject()).Register(this);
}

void CanvasGroup::OnDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->Unregister(this);
}

namespace {

/// The enabled canvas group of an object (registered with its RectTransform), or nullptr.
const CanvasGroup* GroupOf(const GameObject& g) {
    const RectTransform* rt = RectTransform::Find(g);
    return rt ? rt->GetCanvasGroup() : nullptr;
}

} // namespace

// A group's own alpha counts before its ignore flag ends the climb. Alpha 0.5 under a parent at
// 0.8 gives 0.4, or 0.5 if the lower group ignores its parents. With no groups the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& o) {
    float a = 1.0f;
    for (const GameObject* g = &o; g; g = g->ParentObject()) {
        if (const CanvasGroup* cg = GroupOf(*g)) {
            a *= cg->alpha;
            if (cg->ignoreParentGroups) break;
        }
    }
    return a;
}

// The refusal is tested before the ignore flag, so a non-interactable group that ignores its
// parents still refuses.
bool CanvasGroup::IsInteractable(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->ParentObject()) {
        if (const CanvasGroup* cg = GroupOf(*g)) {
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) break;
        }
    }
    return true;
}

// One refusing group settles it: a blocking child under a non-blocking parent gives false, unless
// the child ignores parent groups.
bool CanvasGroup::BlocksRaycastsAt(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->ParentObject()) {
        if (const CanvasGroup* cg = GroupOf(*g)) {
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

Rect RectMask::ScreenClipRect() const {
    return RectTransform::Of(GetGameObject()).ScreenRect();
}

void RectMask::OnEnable() {
    RectTransform::Of(GetGameObject()).Register(this);
}

void RectMask::OnDisable() {
    if (auto* rt = RectTransform::Find(GetGameObject())) rt->Unregister(this);
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::Canvas);
ENGINE_REGISTER_COMPONENT(Engine::UI::CanvasGroup);
// The class adds no state or behaviour of its own; only its presence and enabled state carry
// meaning.
ENGINE_REGISTER_COMPONENT(Engine::UI::GraphicRaycaster);
ENGINE_REGISTER_COMPONENT(Engine::UI::RectMask);
