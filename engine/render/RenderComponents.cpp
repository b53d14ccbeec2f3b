/*
 * Turns the fields of scene components into the plain data the renderer uses, and picks the main
 * camera, the current light and the current environment. Cameras, meshes, lines, labels, lights,
 * environments and particle effects each join a list for their type in OnEnable and leave it in
 * OnDisable and the destructor. Data is then pulled on request through calls such as
 * ToRenderCamera, BuildItem, Quads and ApplyTo, while particle effects hand an id to RenderSystem.
 * Renderer properties resolve in a fixed order: the component's override, then its material, then
 * a default. Resolved materials and label quads are cached and rebuilt when the inputs compared
 * against them change.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

ENGINE_REGISTER_COMPONENT(Engine::Camera);
ENGINE_REGISTER_COMPONENT(Engine::MeshRenderer);
ENGINE_REGISTER_COMPONENT(Engine::Outline);
ENGINE_REGISTER_COMPONENT(Engine::LineRenderer);
ENGINE_REGISTER_COMPONENT(Engine::TextLabel3D);
ENGINE_REGISTER_COMPONENT(Engine::Light);
ENGINE_REGISTER_COMPONENT(Engine::RenderEnvironment);
ENGINE_REGISTER_COMPONENT(Engine::ParticleEffect);

namespace Engine {

namespace Detail {
// The lists are never freed: a component that outlives static destruction can still leave its list.
RenderList<Camera>& Cameras() {
    // Each list is built on the first call, so a component may join it during static
    // initialisation whatever the order in which source files are initialised.
    static RenderList<Camera>& list = *new RenderList<Camera>;
    return list;
}
RenderList<MeshRenderer>& MeshRenderers() {
    static RenderList<MeshRenderer>& list = *new RenderList<MeshRenderer>;
    return list;
}
RenderList<LineRenderer>& LineRenderers() {
    static RenderList<LineRenderer>& list = *new RenderList<LineRenderer>;
    return list;
}
RenderList<TextLabel3D>& TextLabels() {
    static RenderList<TextLabel3D>& list = *new RenderList<TextLabel3D>;
    return list;
}
RenderList<Light>& Lights() {
    static RenderList<Light>& list = *new RenderList<Light>;
    return list;
}
RenderList<RenderEnvironment>& Environments() {
    static RenderList<RenderEnvironment>& list = *new RenderList<RenderEnvironment>;
    return list;
}
RenderList<ParticleEffect>& ParticleEffects() {
    static RenderList<ParticleEffect>& list = *new RenderList<ParticleEffect>;
    return list;
}
} // namespace Detail

namespace {

// Drops alpha, as the environment and bloom colours filled below have three components.
glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

const Render::Material& DefaultMaterial() {
    // One constant instance serves as the fallback for GetMaterial, which returns a reference and
    // so needs an object that outlives the call.
    static const Render::Material m;
    return m;
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Camera

Camera* Camera::Main() {
    // Scans the enabled cameras for the highest priority; a tie goes to the lower order number,
    // wherever the two sit in the list. With (priority 0, order 3), (2, 9) and (2, 7), the third
    // wins. Gives null when no camera is enabled.
    auto& list = Detail::Cameras();
    Camera* best = nullptr;
    uint64_t bestOrder = 0;
    for (size_t i = 0; i < list.Items().size(); ++i) {
        Camera* c = list.Items()[i];
        uint64_t order = list.OrderOf(i);
        if (!best || c->priority > best->priority || (c->priority == best->priority && order < bestOrder)) {
            best = c;
            bestOrder = order;
        }
    }
    return best;
}

glm::ivec2 Camera::ScreenSize() {
    // At least one pixel each way, so Aspect never divides by zero when the window reports no
    // size.
    return {std::max(Input::ScreenWidth(), 1), std::max(Input::ScreenHeight(), 1)};
}

float Camera::Aspect() const {
    glm::ivec2 s = ScreenSize();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

// Takes a snapshot: later changes to the transform or the fields do not reach the returned camera.
Render::Camera Camera::ToRenderCamera(glm::ivec2 size) const {
    Render::Camera c;
    const Transform& t = GetTransform();
    c.Position = t.Position();
    // A rotation that has drifted from unit length would skew or scale the view, so it is
    // normalised here.
    c.Rotation = glm::normalize(t.Rotation());
    c.Projection = orthographic ? Render::ProjectionType::Orthographic : Render::ProjectionType::Perspective;
    c.FieldOfView = fieldOfView;
    c.OrthographicSize = orthographicSize;
    c.NearClip = nearClip;
    c.FarClip = farClip;
    c.Viewport = {0, 0, std::max(size.x, 1), std::max(size.y, 1)};
    // The hook wins over a matrix given to SetProjectionMatrix. It must run after the fields and
    // viewport above are filled in, because the default matrix it receives is computed from them.
    if (projectionHook)
        c.SetCustomProjection(projectionHook(*this, c.DefaultProjectionMatrix()));
    else if (hasCustomProjection)
        c.SetCustomProjection(customProjection);
    return c;
}

glm::mat4 Camera::DefaultProjectionMatrix() const {
    return ToRenderCamera().DefaultProjectionMatrix();
}
glm::mat4 Camera::ProjectionMatrix() const {
    return ToRenderCamera().ProjectionMatrix();
}

// The matrix replaces the one derived from the field of view and clip planes, but has no effect
// while a projection hook is set.
void Camera::SetProjectionMatrix(const glm::mat4& projection) {
    customProjection = projection;
    hasCustomProjection = true;
}

// This and the conversions below build a fresh render camera per call, so they follow the
// transform and fields of the moment. To convert many points in one go, keep one ToRenderCamera
// result and call that instead.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p) const {
    return ToRenderCamera().WorldToScreenPoint(p);
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& p) const {
    return ToRenderCamera().WorldToViewportPoint(p);
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
    return ToRenderCamera().ScreenToWorldPoint(p);
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& p) const {
    return ToRenderCamera().ViewportToWorldPoint(p);
}
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& p) const {
    return ToRenderCamera().ScreenToViewportPoint(p);
}
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& p) const {
    return ToRenderCamera().ViewportToScreenPoint(p);
}
Render::Ray Camera::ScreenPointToRay(const glm::vec3& p) const {
    return ToRenderCamera().ScreenPointToRay(p);
}
Render::Ray Camera::ViewportPointToRay(const glm::vec3& p) const {
    return ToRenderCamera().ViewportPointToRay(p);
}

void Camera::OnEnable() {
    Detail::Cameras().Add(this, slot);
}
void Camera::OnDisable() {
    Detail::Cameras().Remove(slot);
}
// Covers a camera destroyed while still listed. After OnDisable, or if the camera was never
// enabled, this removes a slot that is not in the list, so Remove has to accept that. The other
// listed components rely on the same rule.
Camera::~Camera() {
    Detail::Cameras().Remove(slot);
}

// -------------------------------------------------------------------------------------------------
// Renderer

void Renderer::ApplyDesignerOverrides() const {
    // Runs once, at Awake or at the first property access if that comes sooner. A SetColor before
    // Awake therefore copies the designer values in first and then writes over its own property,
    // and Awake changes nothing. Edits to the designer lists after this point no longer reach the
    // overrides.
    if (designerOverridesApplied) return;
    designerOverridesApplied = true;
    // Code that set a property before the renderer woke keeps its value.
    for (const auto& [name, value] : colors)
        if (!overrides.GetColor(name)) overrides.SetColor(name, value.ToVec4());
    for (const auto& [name, value] : floats)
        if (!overrides.GetFloat(name)) overrides.SetFloat(name, value);
}

void Renderer::Awake() {
    ApplyDesignerOverrides();
}

void Renderer::SetColor(std::string_view name, const glm::vec4& value) {
    ApplyDesignerOverrides();
    overrides.SetColor(name, value);
}

void Renderer::SetFloat(std::string_view name, float value) {
    ApplyDesignerOverrides();
    overrides.SetFloat(name, value);
}

void Renderer::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    ApplyDesignerOverrides();
    overrides.SetTextureOffset(name, offset);
}

void Renderer::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    ApplyDesignerOverrides();
    overrides.SetTextureScale(name, scale);
}

void Renderer::SetTexture(std::string_view name, const Render::TextureSlot& texture) {
    ApplyDesignerOverrides();
    overrides.SetTexture(name, texture);
}

// The override hides the material's value. GetMaterial always yields a material, so a renderer
// without one still gets an answer from the default.
glm::vec4 Renderer::GetColor(std::string_view name) const {
    ApplyDesignerOverrides();
    if (auto v = overrides.GetColor(name)) return *v;
    return GetMaterial().GetColor(name);
}

float Renderer::GetFloat(std::string_view name) const {
    ApplyDesignerOverrides();
    if (auto v = overrides.GetFloat(name)) return *v;
    return GetMaterial().GetFloat(name);
}

glm::vec2 Renderer::GetTextureOffset(std::string_view name) const {
    ApplyDesignerOverrides();
    if (auto v = overrides.GetTextureOffset(name)) return *v;
    // With neither an override nor a material value, the offset is 0 and the scale below is 1,
    // which leaves texture coordinates unchanged.
    return GetMaterial().Properties.GetTextureOffset(name).value_or(glm::vec2(0.0f));
}

glm::vec2 Renderer::GetTextureScale(std::string_view name) const {
    ApplyDesignerOverrides();
    if (auto v = overrides.GetTextureScale(name)) return *v;
    return GetMaterial().Properties.GetTextureScale(name).value_or(glm::vec2(1.0f));
}

bool Renderer::HasOverride(std::string_view name) const {
    ApplyDesignerOverrides();
    return overrides.Has(name);
}

void Renderer::ClearOverride(std::string_view name) {
    // The designer values must be in place before the removal; otherwise a later access would copy
    // the removed one back in.
    ApplyDesignerOverrides();
    overrides.Remove(name);
}

void Renderer::ClearOverrides() {
    // Marking the designer values as applied keeps them from returning at the next access, so the
    // properties fall back to the material.
    designerOverridesApplied = true;
    overrides.Clear();
}

const Render::PropertyBlock& Renderer::GetPropertyBlock() const {
    ApplyDesignerOverrides();
    return overrides;
}

void Renderer::SetPropertyBlock(const Render::PropertyBlock& block) {
    // The block replaces everything, designer values included; the flag stops them from being
    // merged into it later.
    designerOverridesApplied = true;
    overrides = block;
}

// A material set from code beats the path. Null means that neither gave one, and GetMaterial then
// supplies the default.
const Render::Material* Renderer::ResolveMaterial() const {
    if (codeMaterial) return codeMaterial.get();
    if (material.empty()) return nullptr;
    if (loadedPath != material || loadedGeneration != RenderSystem::MaterialGeneration()) {
        // A missing material is logged once by the library; the default material draws instead.
        // (Materials() first notices a change of the assets folder, which bumps the generation.)
        Render::MaterialLibrary& library = RenderSystem::Materials();
        // A failed load is remembered as well: the null result is stored under its path and not
        // tried again until the path or the generation changes.
        loadedMaterial = library.Load(material);
        loadedPath = material;
        // Read after Materials(), which may raise the number. A value read earlier would already
        // be out of date and cause a needless second load.
        loadedGeneration = RenderSystem::MaterialGeneration();
    }
    return loadedMaterial.get();
}

const Render::Material& Renderer::GetMaterial() const {
    const Render::Material* m = ResolveMaterial();
    return m ? *m : DefaultMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Render::Material> m) {
    // Passing null hands control back to the material path.
    codeMaterial = std::move(m);
    // Forgetting the instance makes the next InstanceMaterial call copy this material, rather than
    // edit one that other renderers may share.
    hasInstance = false;
}

Render::Material& Renderer::InstanceMaterial() {
    // The first call copies whatever material is in effect, even the default, and later calls
    // return that same copy. From then on the copy counts as the code material, so changing the
    // path has no effect until SetSharedMaterial is called.
    if (!hasInstance) {
        auto copy = std::make_shared<Render::Material>(GetMaterial());
        copy->Name += " (instance)";
        codeMaterial = copy;
        hasInstance = true;
    }
    return *codeMaterial;
}

// -------------------------------------------------------------------------------------------------
// MeshRenderer

void MeshRenderer::Awake() {
    Renderer::Awake();
    if (!RenderSystem::IsKnownMesh(mesh)) {
        // Logged once per name; the renderer draws a box so the object is still seen.
        static std::unordered_set<std::string> reported;
        // The set stops at 256 names to bound its memory; further unknown names get no message.
        if (reported.size() < 256 && reported.insert(mesh).second)
            Log::Error("MeshRenderer on '{}': unknown mesh \"{}\"; drawing a box", GetGameObject().Name(),
                       mesh);
    }
}

void MeshRenderer::OnEnable() {
    // The link is made from both sides, since either component may be enabled first: here the
    // renderer looks for an outline, and Outline::OnEnable sets itself on the renderers of its
    // object.
    if (!outline.Get()) outline = GetGameObject().GetComponent<Outline>();
    Detail::MeshRenderers().Add(this, slot);
}

void MeshRenderer::OnDisable() {
    Detail::MeshRenderers().Remove(slot);
}
MeshRenderer::~MeshRenderer() {
    Detail::MeshRenderers().Remove(slot);
}

Outline* MeshRenderer::GetOutline() const {
    Outline* o = outline.Get();
    // A disabled outline stays linked but is reported as none, so it shows again as soon as it is
    // enabled.
    return o && o->IsActiveAndEnabled() ? o : nullptr;
}

void MeshRenderer::LocalBounds(glm::vec3& min, glm::vec3& max) const {
    auto data = RenderSystem::MeshDataFor(mesh, size, bevel);
    if (!data) data = RenderSystem::MeshDataFor("Box", size, bevel);
    data->Bounds(min, max);
}

void Outline::OnEnable() {
    std::vector<MeshRenderer*> renderers;
    GetGameObject().GetComponents(renderers);
    for (MeshRenderer* r : renderers)
        r->outline = this;
}

// -------------------------------------------------------------------------------------------------
// LineRenderer

void LineRenderer::SetPositionCount(int count) {
    // Negative counts become 0. Added points repeat the last one, so growing the line A, B to four
    // points gives A, B, B, B and its shape does not change until they are set.
    count = std::max(count, 0);
    glm::vec3 fill = points.empty() ? glm::vec3(0.0f) : points.back();
    points.resize(static_cast<size_t>(count), fill);
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // An index out of range reads as zero here and is ignored by SetPosition.
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return points[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= PositionCount()) return;
    points[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    glm::vec3 p = GetPosition(index);
    // For an index out of range, this gives the world origin in world space and the object's own
    // position otherwise, because the zero point is transformed too.
    return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

Render::LineItem LineRenderer::BuildItem(std::vector<glm::vec3>& scratch) const {
    // Clearing keeps the capacity, so a buffer passed in for line after line soon stops
    // allocating.
    scratch.clear();
    if (useWorldSpace)
        scratch = points;
    else {
        const glm::mat4& m = GetTransform().LocalToWorldMatrix();
        scratch.reserve(points.size());
        for (const glm::vec3& p : points)
            scratch.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    }
    Render::LineItem item;
    item.Points = scratch;
    item.Width = startWidth;
    item.EndWidth = endWidth;
    // One property tints both ends, so an override or material colour works on top of the
    // gradient.
    glm::vec4 tint = GetColor("_Color");
    item.StartColor = startColor.ToVec4() * tint;
    item.EndColor = endColor.ToVec4() * tint;
    item.Intensity = intensity;
    item.Alignment = alignment;
    glm::vec3 n = useWorldSpace ? normal : GetTransform().TransformDirection(normal);
    // A normal shorter than about 1e-6 cannot be normalised without risking NaN, so it becomes
    // straight up.
    item.Normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
    item.DashLength = dashLength;
    item.GapLength = gapLength;
    // A positive speed moves the dashes from the first point towards the last (the renderer's offset
    // shifts the pattern back along the line).
    // The crawl is taken modulo one dash period, so it stays exact however long the game runs.
    const double period = static_cast<double>(dashLength) + std::max(static_cast<double>(gapLength), 0.0);
    // With dash 0.3, gap 0.2, speed 1 and time 10.6, the period is 0.5 and the crawl 0.1. A
    // negative speed gives a negative remainder, which moves the dashes the other way. A zero
    // period skips fmod, which would return NaN.
    const double crawl =
        period > 0.0 ? std::fmod(static_cast<double>(dashSpeed) * Time::TimeSinceStart(), period) : 0.0;
    item.DashOffset = dashOffset - static_cast<float>(crawl);
    item.Loop = loop;
    item.RoundCaps = roundCaps;
    item.DepthTest = depthTest;
    item.Layer = layer;
    return item;
}

void LineRenderer::OnEnable() {
    Detail::LineRenderers().Add(this, slot);
}
void LineRenderer::OnDisable() {
    Detail::LineRenderers().Remove(slot);
}
LineRenderer::~LineRenderer() {
    Detail::LineRenderers().Remove(slot);
}

// -------------------------------------------------------------------------------------------------
// TextLabel3D

Text::TextStyle TextLabel3D::Style() const {
    Text::TextStyle s;
    s.Font = font;
    // The size must stay above zero because Rebuild divides by it. NaN or infinity becomes 48.
    s.Size = std::isfinite(pixelsPerEm) ? std::clamp(pixelsPerEm, 4.0f, 256.0f) : 48.0f;
    // White leaves the glyph colours neutral, so that Rebuild can multiply in the label's colour.
    s.Color = glm::vec4(1.0f);
    // Lines are laid out from the left and top whatever the label's settings; Rebuild applies the
    // label's own alignment to the finished quads.
    s.HAlign = Text::HorizontalAlign::Left;
    s.VAlign = Text::VerticalAlign::Top;
    s.Wrap = maxWidth > 0.0f;
    s.RichText = richText;
    s.PixelSnap = true;
    return s;
}

void TextLabel3D::Rebuild() {
    Text::TextSystem& system = Text::Shared();
    const Text::TextStyle style = Style();
    const float worldSize = std::isfinite(size) ? std::max(size, 0.0f) : 0.0f;
    const uint64_t generation = system.Atlas().Generation();
    // Skips the work while nothing has changed. An input added to the label has to be compared
    // here and stored below, or edits to it will not show. Font, resolution and rich text are
    // covered by the style.
    if (text == builtText && bold == builtBold && style == builtStyle && worldSize == builtSize &&
        maxWidth == builtMaxWidth && outlineWidth == builtOutline && outlineColor == builtOutlineColor &&
        color == builtColor && alignment == builtAlign && verticalAlignment == builtVAlign &&
        generation == builtGeneration)
        return;
    // Bold is requested through a tag, which means something only when rich text is parsed.
    const std::string shown = bold && richText ? "<b>" + text + "</b>" : text;

    // Cleared before the early return below, so a label whose text became empty loses its old
    // quads and extent.
    pages.clear();
    extent = glm::vec2(0.0f);
    // A size of 0.5 at 50 pixels per em gives 0.01 units per pixel, so a maximum width of 3 wraps
    // at 300 pixels.
    const float k = worldSize / style.Size; // world units per layout pixel
    std::shared_ptr<const Text::TextLayout> layout;
    if (!shown.empty() && k > 0.0f) {
        const float inf = std::numeric_limits<float>::infinity();
        glm::vec2 rect(maxWidth > 0.0f ? maxWidth / k : inf, inf);
        layout = system.Layout(shown, style, rect);
    }
    // Stored even when there is no layout, so an empty label is not processed again on each call.
    builtText = text;
    builtBold = bold;
    builtStyle = style;
    builtSize = worldSize;
    builtMaxWidth = maxWidth;
    builtOutline = outlineWidth;
    builtOutlineColor = outlineColor;
    builtColor = color;
    builtAlign = alignment;
    builtVAlign = verticalAlignment;
    // The layout's own number is kept because laying out text can itself change the atlas; the
    // value read earlier might not match these quads.
    builtGeneration = layout ? layout->AtlasGeneration : generation;
    if (!layout || layout->Quads.empty()) return;

    extent = layout->Size * k;
    // Vertical placement, in layout pixels (y down): the line where y = 0 of the label falls.
    float originY = 0.0f;
    // Top keeps 0, so the text hangs below the label's origin, while Bottom uses the full height,
    // so it stands on it.
    if (verticalAlignment == LabelVerticalAlignment::Bottom)
        originY = layout->Size.y;
    else if (verticalAlignment == LabelVerticalAlignment::Middle) {
        // Middle centres on the span the glyph quads really cover, not on the layout's height, so
        // empty space above or below them does not push the text off centre.
        float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
        for (const Text::GlyphQuad& q : layout->Quads) {
            top = std::min(top, q.Y);
            bottom = std::max(bottom, q.Y + q.H);
        }
        originY = (top + bottom) * 0.5f;
    }

    const glm::vec4 tint = color.ToVec4();
    const bool rim = outlineWidth > 0.0f && outlineColor.a > 0.0f;
    // The outline width is a fraction of the text size: 0.05 at size 0.5 shifts the rim copies by
    // 0.025 units.
    const float rimRadius = outlineWidth * worldSize;
    const glm::vec4 rimColor = outlineColor.ToVec4();
    // Eight steps of 45 degrees. The diagonals use 0.7071 to keep unit length, so the rim is
    // equally wide all round.
    static const glm::vec2 rimDirections[8] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                               {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    // Finds or adds the group of quads for an atlas page. Adding can move the vector's contents,
    // so a returned reference holds only until the next call.
    auto pageOf = [&](int page) -> PageQuads& {
        for (PageQuads& p : pages)
            if (p.Page == page) return p;
        pages.push_back({page, {}});
        return pages.back();
    };
    // Runs parallel to the pages by index and holds the glyphs back until all rims have been
    // written.
    std::vector<std::vector<Render::GlyphQuad>> fills;
    for (const Text::TextLine& line : layout->Lines) {
        // Moves the line's start to x = 0, then by half or all of its width. A centred line at X
        // 20 with width 100 gets dx = -70, so it spans -50 to 50.
        float dx = -line.X;
        if (alignment == LabelAlignment::Center)
            dx -= line.Width * 0.5f;
        else if (alignment == LabelAlignment::Right)
            dx -= line.Width;
        for (int i = line.FirstQuad; i < line.FirstQuad + line.QuadCount; ++i) {
            if (i < 0 || i >= static_cast<int>(layout->Quads.size())) break;
            const Text::GlyphQuad& q = layout->Quads[static_cast<size_t>(i)];
            Render::GlyphQuad g;
            // Flips y, which grows downwards in the layout and upwards in the label. With originY
            // 30, a quad at Y 10 and height 40 runs from -20 to 20 before scaling, so its bottom
            // edge becomes the minimum.
            g.Min = glm::vec2(q.X + dx, originY - (q.Y + q.H)) * k;
            g.Max = glm::vec2(q.X + q.W + dx, originY - q.Y) * k;
            // Page rows are stored top first, so v grows downwards like the layout's y.
            g.UvMin = {q.U0, q.V1};
            g.UvMax = {q.U1, q.V0};
            g.Color = q.Color * tint;
            PageQuads& p = pageOf(q.Page);
            // The position in the contiguous vector doubles as the page's index into the fills.
            size_t index = static_cast<size_t>(&p - pages.data());
            if (fills.size() <= index) fills.resize(index + 1);
            fills[index].push_back(g);
            if (rim) {
                for (const glm::vec2& d : rimDirections) {
                    Render::GlyphQuad r = g;
                    // The corners are already in world units, and so is the radius; no further
                    // scaling applies.
                    r.Min += d * rimRadius;
                    r.Max += d * rimRadius;
                    // The rim keeps its own colour but takes on the glyph's and label's alpha, so
                    // it fades with the text: 0.8 with a glyph at 1 and a label at 0.5 gives 0.4.
                    r.Color = glm::vec4(glm::vec3(rimColor), rimColor.a * q.Color.a * tint.a);
                    p.Quads.push_back(r);
                }
            }
        }
    }
    // Rims under every glyph of the label, then the glyphs, so a rim never covers a neighbour.
    for (size_t i = 0; i < pages.size() && i < fills.size(); ++i)
        pages[i].Quads.insert(pages[i].Quads.end(), fills[i].begin(), fills[i].end());
}

// Rebuilds on demand, so fields may be changed freely between calls. The contents of the returned
// list are replaced when a later Quads or Extent call finds a change.
const std::vector<TextLabel3D::PageQuads>& TextLabel3D::Quads() {
    Rebuild();
    return pages;
}

glm::vec2 TextLabel3D::Extent() {
    Rebuild();
    return extent;
}

glm::mat4 TextLabel3D::PlacementMatrix() const {
    const Transform& t = GetTransform();
    // Only a label lying in its plane uses the object's full matrix. For other facings the matrix
    // leaves rotation out and applies the X scale on all axes, so uneven scaling cannot distort
    // the glyphs.
    if (facing == LabelFacing::Plane) return t.LocalToWorldMatrix();
    float s = t.LossyScale().x;
    return glm::scale(glm::translate(glm::mat4(1.0f), t.Position()), glm::vec3(s));
}

void TextLabel3D::OnEnable() {
    Detail::TextLabels().Add(this, slot);
}
void TextLabel3D::OnDisable() {
    Detail::TextLabels().Remove(slot);
}
TextLabel3D::~TextLabel3D() {
    Detail::TextLabels().Remove(slot);
}

// -------------------------------------------------------------------------------------------------
// Light and environment

Light* Light::Current() {
    return Detail::Lights().Newest();
}
glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}
void Light::OnEnable() {
    Detail::Lights().Add(this, slot);
}
void Light::OnDisable() {
    Detail::Lights().Remove(slot);
}
Light::~Light() {
    Detail::Lights().Remove(slot);
}

Render::BloomSettings BloomFields::ToSettings() const {
    Render::BloomSettings b;
    b.Enabled = enabled;
    b.Intensity = intensity;
    b.Threshold = threshold;
    b.SoftKnee = softKnee;
    b.Diffusion = diffusion;
    b.Clamp = clamp;
    b.Tint = Rgb(tint);
    return b;
}

RenderEnvironment* RenderEnvironment::Current() {
    return Detail::Environments().Newest();
}

// Overwrites just the fields named here and leaves the rest of the environment as the caller set
// it, whereas the bloom settings are replaced as a whole.
void RenderEnvironment::ApplyTo(Render::Environment& env, Render::BloomSettings& bloomOut) const {
    env.BackgroundTop = Rgb(backgroundTop);
    env.BackgroundBottom = Rgb(backgroundBottom);
    env.AmbientSky = Rgb(ambientSky);
    env.AmbientEquator = Rgb(ambientEquator);
    env.AmbientGround = Rgb(ambientGround);
    env.AmbientIntensity = ambientIntensity;
    env.ReflectionIntensity = reflectionIntensity;
    env.Exposure = exposure;
    env.Vignette = vignette;
    bloomOut = bloom.ToSettings();
}

void RenderEnvironment::OnEnable() {
    Detail::Environments().Add(this, slot);
}
void RenderEnvironment::OnDisable() {
    Detail::Environments().Remove(slot);
}
RenderEnvironment::~RenderEnvironment() {
    Detail::Environments().Remove(slot);
}

// -------------------------------------------------------------------------------------------------
// ParticleEffect

void ParticleEffect::Play() {
    // A restart stops the old effect instead of killing it, so its flying particles finish while
    // the new one begins.
    if (RenderSystem::IsEffectAlive(id)) RenderSystem::StopEffect(id);
    // Reset before the return below, so a component with an empty effect name does not hold on to
    // the old effect.
    id = {};
    if (effect.empty()) return;
    const Transform& t = GetTransform();
    id = RenderSystem::SpawnEffect(effect, t.Position(), t.Rotation(), scale, tint.ToVec4());
}

void ParticleEffect::Stop() {
    // The id is kept, so IsPlaying can remain true while the last particles die out.
    RenderSystem::StopEffect(id);
}
bool ParticleEffect::IsPlaying() const {
    return RenderSystem::IsEffectAlive(id);
}

// Enabling again starts a new effect and does not resume the earlier one.
void ParticleEffect::OnEnable() {
    Detail::ParticleEffects().Add(this, slot);
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    Detail::ParticleEffects().Remove(slot);
    // Stopping lets the existing particles live out their time after the component is disabled;
    // killing removes them at once.
    if (finishOnDisable)
        RenderSystem::StopEffect(id);
    else
        RenderSystem::KillEffect(id);
}

ParticleEffect::~ParticleEffect() {
    // Only leaves the list. Ending the effect is the work of OnDisable.
    Detail::ParticleEffects().Remove(slot);
}

} // namespace Engine
