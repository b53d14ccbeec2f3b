/*
 * Flattens the canvas trees into one list of screen-space quads. WalkCanvases goes depth first
 * through what Canvas::DrawRoots returns and stores an entry per enabled graphic, with inherited
 * alpha, grey, clip and raycast flags folded in. The order of the entries is the draw order, and
 * Events.cpp reads it backwards for hit tests. Build hands each visible entry to its graphic's
 * Populate with this list and a DrawState; Add moves corners to pixels, drops clipped quads and
 * extends the last batch or opens another.
 */
#include "engine/ui/DrawList.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine::UI {
namespace {

// Copied for each object, so a change reaches its children but not its siblings. clip counts only
// while clipped is true.
struct WalkState {
    float alpha = 1;
    float grey = 0; // from Grayscale components that include children
    bool blocks = true;
    bool raycasterOn = true;
    bool clipped = false;
    Rect clip;
};

bool RaycasterOn(const GameObject& o, bool inherited) {
    if (auto* r = o.GetComponent<GraphicRaycaster>()) return r->IsActiveAndEnabled();
    return inherited;
}

// Folds in an object's canvas group and, on request, its mask. Visit passes false because a mask
// must not clip the graphic on its own object; Inherited passes true because it handles ancestors
// only.
void Apply(const RectTransform& rt, WalkState& s, bool includeMask) {
    if (CanvasGroup* g = rt.GetCanvasGroup()) {
        if (g->IgnoreParentGroups()) {
            // Replaces the inherited value: under a parent at 0.5, a group at 0.8 gives 0.8 here
            // but 0.4 in the other branch.
            s.alpha = g->Alpha();
            s.blocks = g->BlocksRaycasts();
        } else {
            s.alpha *= g->Alpha();
            s.blocks = s.blocks && g->BlocksRaycasts();
        }
    }
    if (includeMask) {
        if (RectMask* m = rt.GetMask()) {
            Rect r = m->ScreenClipRect();
            s.clip = s.clipped ? s.clip.Intersect(r) : r;
            s.clipped = true;
        }
    }
}

void Visit(GameObject& o, const WalkState& parent, glm::vec2 parentSize, const GameObject& root,
           Canvas* drawRoot, std::vector<WalkEntry>& out) {
    WalkState s = parent;
    glm::vec2 size(0.0f);
    if (RectTransform* rt = RectTransform::Find(o)) {
        size = rt->SizeWith(parentSize);
        // The root skips this test: WalkCanvases has already applied its raycaster, and one that
        // overrides sorting would return before drawing anything.
        if (&o != &root) {
            if (Canvas* c = rt->GetOwnCanvas()) {
                if (c->OverrideSorting()) return; // drawn as a canvas of its own
                s.raycasterOn = RaycasterOn(o, s.raycasterOn);
            }
        }
        Apply(*rt, s, false);
        // A Grayscale that leaves children out must not reach s. The stronger amount wins: 0.3
        // inherited and 0.8 here give 0.8.
        float ownGrey = s.grey;
        if (Grayscale* g = rt->GetGrayscale()) {
            ownGrey = std::max(ownGrey, g->Amount());
            if (g->IncludeChildren()) s.grey = std::max(s.grey, g->Amount());
        }
        if (Graphic* g = rt->GetGraphic(); g && g->IsActiveAndEnabled()) {
            WalkEntry e;
            e.graphic = g;
            e.drawRoot = drawRoot;
            e.alpha = s.alpha;
            e.grey = ownGrey;
            e.blocksRaycasts = s.blocks;
            e.raycasterOn = s.raycasterOn;
            e.clipped = s.clipped;
            e.clip = s.clip;
            glm::vec2 pivot = rt->Pivot();
            // Puts the pivot at the local origin: pivot (0.5, 0.5) and size 100 x 40 span (-50,
            // -20) to (50, 20).
            e.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
            out.push_back(e);
        }
        // Comes after the entry is stored, so the mask limits the children and leaves the object's
        // own graphic alone.
        if (RectMask* m = rt->GetMask(); m && m->IsActiveAndEnabled()) {
            Rect r = m->ScreenClipRect();
            s.clip = s.clipped ? s.clip.Intersect(r) : r;
            s.clipped = true;
        }
    }
    for (Transform* c : o.GetTransform().Children()) {
        GameObject& child = c->GetGameObject();
        if (child.ActiveSelf()) Visit(child, s, size, root, drawRoot, out);
    }
}

/// What the parents of a nested canvas that draws on its own give it.
WalkState Inherited(const GameObject& o) {
    // Collected from the nearest parent outwards but applied in reverse, because a group that
    // ignores its parents must discard what lies outside it. The canvas object itself is left out,
    // as Visit applies its group later.
    std::vector<const GameObject*> chain;
    for (const GameObject* p = o.ParentObject(); p; p = p->ParentObject())
        chain.push_back(p);
    WalkState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = RectTransform::Find(**it);
        if (!rt) continue;
        if (rt->GetOwnCanvas()) s.raycasterOn = RaycasterOn(**it, s.raycasterOn);
        Apply(*rt, s, true);
        if (Grayscale* g = rt->GetGrayscale(); g && g->IncludeChildren())
            s.grey = std::max(s.grey, g->Amount());
    }
    return s;
}

} // namespace

void WalkCanvases(std::vector<WalkEntry>& out) {
    for (Canvas* c : Canvas::DrawRoots()) {
        GameObject& o = c->GetGameObject();
        WalkState s = c->IsRootCanvas() ? WalkState{} : Inherited(o);
        s.raycasterOn = RaycasterOn(o, s.raycasterOn);
        RectTransform& rt = c->GetRectTransform();
        RectTransform* parentRect = rt.ParentRect();
        Visit(o, s, parentRect ? parentRect->Size() : glm::vec2(0.0f), o, c, out);
    }
}

uint32_t PackColor(const Color& c, float alpha) {
    // Adding 0.5 rounds to the nearest step: 0.25 becomes 64.25 and is stored as 64. Red takes the
    // lowest byte.
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a * alpha) << 24);
}

LocalQuad LocalQuad::FromRect(const Rect& r, Color c) {
    LocalQuad q;
    q.pos[0] = {r.X, r.Y};
    q.pos[1] = {r.X, r.YMax()};
    q.pos[2] = {r.XMax(), r.YMax()};
    q.pos[3] = {r.XMax(), r.Y};
    for (auto& col : q.color)
        col = c;
    // Needs the corners in place. A rectangle at (10, 20) sized 100 x 40 has centre (60, 40), so
    // corner 0 gets local (-50, -20).
    q.SetShape(r);
    return q;
}

void LocalQuad::SetShape(const Rect& r) {
    glm::vec2 centre = r.Center();
    halfSize = r.Size() * 0.5f;
    for (int i = 0; i < 4; ++i)
        local[i] = pos[i] - centre;
}

void LocalQuad::SetUVRect(glm::vec4 r) {
    uv[0] = {r.x, r.w};
    uv[1] = {r.x, r.y};
    uv[2] = {r.z, r.y};
    uv[3] = {r.z, r.w};
}

void DrawList::Clear() {
    vertices.clear();
    batches.clear();
    // Batches hold bare pointers to these pages, so the two lists are emptied together.
    pages.clear();
}

void DrawList::Add(const LocalQuad& q, const DrawState& st, const std::shared_ptr<TexturePage>& sprite,
                   int glyphPage) {
    bool usesSprite = q.mode == QuadMode::Sprite || q.mode == QuadMode::RoundSprite;
    bool usesGlyph = q.mode == QuadMode::Glyph || q.mode == QuadMode::ColorGlyph;
    const TexturePage* page = usesSprite ? sprite.get() : nullptr;
    if (usesSprite && !page) return; // a sprite mode without a sprite draws nothing
    int gp = usesGlyph ? glyphPage : -1;

    // Fully clipped quads are dropped (cheap bounds test in screen space).
    glm::vec2 screen[4];
    for (int i = 0; i < 4; ++i)
        screen[i] = glm::vec2(st.matrix * glm::vec4(q.pos[i], 0.0f, 1.0f));
    if (st.clipped) {
        glm::vec2 lo = glm::min(glm::min(screen[0], screen[1]), glm::min(screen[2], screen[3]));
        glm::vec2 hi = glm::max(glm::max(screen[0], screen[1]), glm::max(screen[2], screen[3]));
        if (!Rect::MinMax(lo, hi).Overlaps(st.clip)) return;
    }

    bool merged = false;
    if (!batches.empty()) {
        // Only the last batch may grow, since joining an earlier one would draw this quad beneath
        // those added in between.
        DrawBatch& b = batches.back();
        bool clipSame = b.clipped == st.clipped && (!st.clipped || b.clip == st.clip);
        // An unset texture slot matches anything: a solid quad, a sprite from page A and a glyph
        // from page 0 share one batch, and a sprite from page B then opens the next.
        bool spriteOk = !page || !b.sprite || b.sprite == page;
        bool glyphOk = gp < 0 || b.glyphPage < 0 || b.glyphPage == gp;
        if (clipSame && spriteOk && glyphOk) {
            if (page) b.sprite = page;
            if (gp >= 0) b.glyphPage = gp;
            ++b.quadCount;
            merged = true;
        }
    }
    if (!merged) {
        DrawBatch b;
        // Read before this quad's vertices are appended: 12 vertices so far make it quad 3.
        b.firstQuad = static_cast<uint32_t>(vertices.size() / 4);
        b.quadCount = 1;
        b.sprite = page;
        b.glyphPage = gp;
        b.clipped = st.clipped;
        b.clip = st.clip;
        batches.push_back(b);
    }
    if (page && (pages.empty() || pages.back().get() != page) &&
        std::find(pages.begin(), pages.end(), sprite) == pages.end())
        pages.push_back(sprite);

    uint32_t c2 = PackColor(q.color2, st.alpha);
    glm::vec4 shape = q.shape;
    shape.w = static_cast<float>(q.mode);
    glm::vec4 extra(std::clamp(st.grey, 0.0f, 1.0f), 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        UIVertex v;
        v.position = screen[i];
        v.uv = q.uv[i];
        v.local = q.local[i];
        v.halfSize = q.halfSize;
        v.color = PackColor(q.color[i], st.alpha);
        v.color2 = c2;
        v.shape = shape;
        v.extra = extra;
        vertices.push_back(v);
    }
}

// Folding corner 3 onto corner 2 leaves half the quad without area. A triangle thus still takes
// four vertices, as the divisions by 4 require.
void DrawList::AddTriangle(const LocalQuad& q, const DrawState& st,
                           const std::shared_ptr<TexturePage>& sprite) {
    LocalQuad t = q;
    t.pos[3] = t.pos[2];
    t.uv[3] = t.uv[2];
    t.local[3] = t.local[2];
    t.color[3] = t.color[2];
    Add(t, st, sprite);
}

namespace {

/// Screen bounding box of a local rectangle.
Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
    glm::vec2 c[4] = {glm::vec2(m * glm::vec4(r.X, r.Y, 0, 1)), glm::vec2(m * glm::vec4(r.X, r.YMax(), 0, 1)),
                      glm::vec2(m * glm::vec4(r.XMax(), r.YMax(), 0, 1)),
                      glm::vec2(m * glm::vec4(r.XMax(), r.Y, 0, 1))};
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect::MinMax(lo, hi);
}

} // namespace

void DrawList::Build() {
    std::vector<WalkEntry> entries;
    WalkCanvases(entries);
    const Rect screen(0, 0, static_cast<float>(Input::ScreenWidth()),
                      static_cast<float>(Input::ScreenHeight()));
    // Two passes at most; the second list is kept even if the atlas has changed again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Clear();
        uint64_t generation = TextService::AtlasGeneration();
        for (const WalkEntry& e : entries) {
            // Skipped for drawing only: a fully transparent graphic stays in the walk, and the
            // raycast does not look at alpha.
            if (e.alpha <= 0.0f) continue;
            Graphic& g = *e.graphic;
            const glm::mat4& m = g.GetTransform().LocalToWorldMatrix();
            // Graphics wholly outside their clip (or the window) are not built at all.
            if (!ScreenBounds(m, g.LocalDrawBounds(e.rect)).Overlaps(e.clipped ? e.clip : screen)) continue;
            DrawState st;
            st.matrix = m;
            st.rect = e.rect;
            st.alpha = e.alpha;
            st.grey = e.grey;
            st.scaleFactor = e.drawRoot ? e.drawRoot->ScaleFactor() : 1.0f;
            st.clipped = e.clipped;
            st.clip = e.clip;
            g.Populate(*this, st);
        }
        // A full text atlas clears itself mid-build: every glyph placed before is stale, so build again.
        if (TextService::AtlasGeneration() == generation) break;
    }
}

} // namespace Engine::UI
