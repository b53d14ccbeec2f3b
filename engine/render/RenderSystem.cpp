/*
 * Turns the scene's live components into draw submissions once per frame and keeps the caches they
 * draw from. A mesh name and size resolve to CPU data in a process-wide store, then to GPU meshes
 * owned by the running system, and a MeshRenderer keeps raw pointers to those. Generation counters
 * hold the layers together: registering a mesh or shutting a system down leads to a new number,
 * and a renderer with an old one resolves again. Materials follow the assets folder through a
 * similar counter. Nothing is drawn until Start has made a renderer, and Render checks the mesh
 * generation before it resolves a mesh.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// The system that the static functions act on: the last one constructed or started, not owned
// here.
RenderSystem* gSystem = nullptr;
// Shared by all systems in the process, so two systems can't hand out the same generation and a
// pointer cached under one is not taken for the other's.
uint64_t gGenerations = 0;

// Exists for its side effect: initialising it registers the factory during static initialisation.
const bool kRegistered = AppSystems::Register([] { return std::make_unique<RenderSystem>(); });

// ---- Named meshes ---------------------------------------------------------------------------------

enum class Shape { None, Box, BeveledBox, Sphere, Cylinder, Plane, Quad, CannonBase, CannonBarrel };

// Matches the whole name, case included: "box" gives None and is then treated as a name that isn't
// built in.
Shape ShapeOf(std::string_view name) {
    static const std::pair<std::string_view, Shape> shapes[] = {{"Box", Shape::Box},
                                                                {"BeveledBox", Shape::BeveledBox},
                                                                {"Sphere", Shape::Sphere},
                                                                {"Cylinder", Shape::Cylinder},
                                                                {"Plane", Shape::Plane},
                                                                {"Quad", Shape::Quad},
                                                                {"CannonBase", Shape::CannonBase},
                                                                {"CannonBarrel", Shape::CannonBarrel}};
    for (auto& [n, s] : shapes)
        if (n == name) return s;
    return Shape::None;
}

// Outlives any one system, so registered meshes survive a restart of the renderer. Only
// `registered` moves the generation, because a shape's key already holds all that its data depends
// on.
struct MeshStore {
    std::unordered_map<std::string, std::shared_ptr<const Render::MeshData>> registered;
    std::unordered_map<std::string, std::shared_ptr<const Render::MeshData>> shapes;
    uint64_t generation = 1;
};

MeshStore& Meshes() {
    static MeshStore store;
    return store;
}

// Makes a side usable for building a mesh: -2 becomes 2, 0 becomes 0.001, and NaN or infinity
// becomes 1.
float Positive(float v) {
    return std::isfinite(v) ? std::max(std::abs(v), 1e-3f) : 1.0f;
}

glm::vec3 PositiveSize(glm::vec3 size) {
    return glm::vec3(Positive(size.x), Positive(size.y), Positive(size.z));
}

/// The bevel a "BeveledBox" of `size` is made with (at most 45% of its smallest side).
float BevelFor(glm::vec3 size, float bevel) {
    // The limit stays under half the smallest side, so bevels from opposite faces can't meet: a 1
    // x 0.2 x 1 box asked for 0.25 gets 0.09.
    float limit = std::min({size.x, size.y, size.z}) * 0.45f;
    return std::isfinite(bevel) ? std::clamp(bevel, 0.0f, limit) : 0.0f;
}

// A bevelled box whose bevel covers fewer pixels than this is drawn with its light version: there the two
// meshes' surfaces lie within a fifth of a pixel of each other along the edges, a third at the corners.
constexpr float LightMeshBelowBevelPixels = 3.0f;

/// The cache key and the CPU data of a named mesh at a size; no data for an unknown name.
std::pair<std::string, std::shared_ptr<const Render::MeshData>> ResolveMesh(std::string_view name,
                                                                            glm::vec3 size, float bevel) {
    MeshStore& store = Meshes();
    // Registered names come first and ignore size and bevel. They can't hide a shape, since
    // RegisterMesh refuses the built-in names.
    if (auto it = store.registered.find(std::string(name)); it != store.registered.end())
        return {it->first, it->second};
    Shape shape = ShapeOf(name);
    if (shape == Shape::None) return {std::string(name), nullptr};
    // Cleaned before the key is made, so the key and the data agree and sizes -2 and 2 share one
    // mesh.
    size = PositiveSize(size);
    std::string key;
    // Each key holds just the dimensions its shape uses, so more renderers share a mesh: spheres
    // of size (1, 2, 3) and (1, 5, 5) both give "Sphere|1".
    switch (shape) {
    case Shape::Box:
        key = fmt::format("Box|{}|{}|{}", size.x, size.y, size.z);
        break;
    case Shape::BeveledBox:
        bevel = BevelFor(size, bevel);
        key = fmt::format("BeveledBox|{}|{}|{}|{}", size.x, size.y, size.z, bevel);
        break;
    case Shape::Sphere:
        key = fmt::format("Sphere|{}", size.x);
        break;
    case Shape::Cylinder:
        key = fmt::format("Cylinder|{}|{}", size.x, size.y);
        break;
    case Shape::Plane:
        key = fmt::format("Plane|{}|{}", size.x, size.z);
        break;
    case Shape::Quad:
        key = fmt::format("Quad|{}|{}", size.x, size.y);
        break;
    default:
        // The cannon parts are built without a size, so the name alone identifies them.
        key = std::string(name);
        break;
    }
    // Creates an empty slot on the first request for a key; the data is then built once and shared
    // by later requests.
    auto& slot = store.shapes[key];
    if (!slot) {
        Render::MeshData data;
        switch (shape) {
        case Shape::Box:
            data = Render::Shapes::Box(size);
            break;
        case Shape::BeveledBox:
            // A bevel clamped to 0 gives a plain box, though it stays under its own BeveledBox
            // key.
            data = bevel > 0.0f ? Render::Shapes::BeveledBox(size, bevel) : Render::Shapes::Box(size);
            break;
        case Shape::Sphere:
            data = Render::Shapes::Sphere(size.x * 0.5f, 32, 16);
            break;
        case Shape::Cylinder:
            data = Render::Shapes::Cylinder(size.x * 0.5f, size.y, 32);
            break;
        case Shape::Plane:
            data = Render::Shapes::Plane({size.x, size.z});
            break;
        case Shape::Quad:
            data = Render::Shapes::Quad({size.x, size.y});
            break;
        case Shape::CannonBase:
            data = Render::Shapes::Cannon().Base;
            break;
        case Shape::CannonBarrel:
            data = Render::Shapes::Cannon().Barrel;
            break;
        case Shape::None:
            break;
        }
        slot = std::make_shared<const Render::MeshData>(std::move(data));
    }
    return {key, slot};
}

/// The lighter version of a named mesh at a size: its cache key, its data and the bevel (local units)
/// it stands in for. Only a bevelled box has one.
struct LightMesh {
    std::string key;
    std::shared_ptr<const Render::MeshData> data;
    float bevel = 0.0f;
    /// Half the box's diagonal: no point of it is further from its centre.
    float radius = 0.0f;
};
LightMesh ResolveLightMesh(std::string_view name, glm::vec3 size, float bevel) {
    // Registered meshes and other shapes get an empty result, which callers recognise by its null
    // data.
    if (ShapeOf(name) != Shape::BeveledBox) return {};
    size = PositiveSize(size);
    bevel = BevelFor(size, bevel);
    if (!(bevel > 0.0f)) return {};
    // Size and bevel go through the same clamping as in ResolveMesh. The suffix keeps the two
    // versions apart, as both live in the same maps.
    std::string key = fmt::format("BeveledBox|{}|{}|{}|{}|light", size.x, size.y, size.z, bevel);
    auto& slot = Meshes().shapes[key];
    if (!slot) slot = std::make_shared<const Render::MeshData>(Render::Shapes::BeveledBox(size, bevel, 1));
    // For a 2 x 2 x 1 box the diagonal is 3, so the radius is 1.5.
    return {key, slot, bevel, glm::length(size) * 0.5f};
}

// ---- Materials --------------------------------------------------------------------------------------

struct MaterialStore {
    std::unique_ptr<Render::MaterialLibrary> library;
    std::filesystem::path root;
    uint64_t generation = 1;
};

MaterialStore& MaterialState() {
    static MaterialStore store;
    return store;
}

/// Follows the assets folder: a new folder means a new library and new materials everywhere.
MaterialStore& RefreshMaterials() {
    MaterialStore& m = MaterialState();
    std::filesystem::path root = Resources::Root();
    // Replacing the library destroys the old one, so a reference obtained from Materials() must
    // not be kept across a change of folder. The first call also lands here and takes the
    // generation from 1 to 2.
    if (!m.library || root != m.root) {
        m.library = std::make_unique<Render::MaterialLibrary>(root);
        m.root = root;
        ++m.generation;
    }
    return m;
}

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

} // namespace

RenderSystem::RenderSystem() : particles(std::make_unique<Render::ParticleWorld>(nullptr, 0x5EEDu)) {
    generation = ++gGenerations;
    // Set here and not just in Start, so the static effect functions already work on a system that
    // hasn't started.
    gSystem = this;
}

RenderSystem::~RenderSystem() {
    // A newer system may have taken the pointer over, and destroying the older one must not clear
    // it.
    if (gSystem == this) gSystem = nullptr;
}

RenderSystem* RenderSystem::Current() {
    return gSystem;
}

bool RenderSystem::Start(AppHost& a) {
    app = &a;
    gSystem = this;
    // Without a device, or when the renderer can't be made, `renderer` stays null and Start still
    // succeeds; the rest of the system tests for that null.
    if (Render::GraphicsDevice* device = a.Device()) {
        Render::RendererSettings settings;
        settings.AssetsRoot = Resources::Root();
        renderer = Render::Renderer::Create(*device, settings);
        if (!renderer)
            Log::Error("render: the renderer could not be made; nothing will be drawn");
        else
            environment = renderer->Env(), bloom = renderer->Bloom();
    }
    return true;
}

// Drops the GPU meshes and the text atlas while the renderer still exists. MeshRenderers may still
// hold pointers to those meshes, so the new generation makes their next GpuMesh call resolve again
// instead of returning a freed mesh.
void RenderSystem::Shutdown() {
    gpuMeshes.clear();
    textAtlas.reset();
    renderer.reset();
    particles->Clear();
    generation = ++gGenerations;
    if (gSystem == this) gSystem = nullptr;
}

Render::EffectLibrary& RenderSystem::Effects() {
    std::string root = Resources::Root().string();
    // A changed folder replaces the library, so the returned reference is good only until the next
    // call that sees a new root.
    if (!effects || root != effectsRoot) {
        effects = std::make_unique<Render::EffectLibrary>(root);
        effectsRoot = root;
    }
    return *effects;
}

Render::TextAtlasTextures& RenderSystem::TextAtlas() {
    // Made on first use, so an app that draws no text never builds it; Shutdown drops it.
    if (!textAtlas) textAtlas = std::make_unique<Render::TextAtlasTextures>(Text::Shared().Atlas());
    return *textAtlas;
}

// ---- Effects ----------------------------------------------------------------------------------------

Render::EffectId RenderSystem::SpawnEffect(std::string_view resourcePath, const glm::vec3& position,
                                           const glm::quat& rotation, float scale, const glm::vec4& tint) {
    if (!gSystem || resourcePath.empty()) return {};
    auto def = gSystem->Effects().Load(resourcePath);
    if (!def) return {};
    Render::ParticleWorld::SpawnParams p;
    p.Position = position;
    p.Rotation = rotation;
    // A zero, negative or non-finite scale plays the effect at its normal size rather than not at
    // all.
    p.Scale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
    p.Tint = tint;
    return gSystem->particles->Spawn(def, p);
}

void RenderSystem::StopEffect(Render::EffectId id) {
    // With no current system this does nothing, as in KillEffect and MoveEffect, so callers may
    // use their ids during teardown.
    if (gSystem) gSystem->particles->Stop(id);
}

void RenderSystem::KillEffect(Render::EffectId id) {
    if (gSystem) gSystem->particles->Kill(id);
}

bool RenderSystem::IsEffectAlive(Render::EffectId id) {
    return gSystem && gSystem->particles->IsAlive(id);
}

void RenderSystem::MoveEffect(Render::EffectId id, const glm::vec3& position, const glm::quat& rotation) {
    if (gSystem) gSystem->particles->SetTransform(id, position, rotation);
}

// ---- Meshes and materials ---------------------------------------------------------------------------

bool RenderSystem::RegisterMesh(const std::string& name, const Render::MeshData& data) {
    std::string why;
    // A registered mesh is looked up before the shapes, so accepting "Box" here would replace the
    // built-in box everywhere.
    if (name.empty() || ShapeOf(name) != Shape::None) {
        Log::Error("render: mesh name \"{}\" is empty or a built-in shape; not registered", name);
        return false;
    }
    // A mesh can pass IsValid and still have no indices; `why` is then empty and the log says "no
    // triangles".
    if (!data.IsValid(&why) || data.Indices.empty()) {
        Log::Error("render: mesh \"{}\" is not usable ({}); not registered", name,
                   why.empty() ? "no triangles" : why);
        return false;
    }
    MeshStore& store = Meshes();
    store.registered[name] = std::make_shared<const Render::MeshData>(data);
    // Noticed at the start of the next Render, which drops the GPU copies. Until then renderers
    // keep drawing the mesh they resolved earlier.
    ++store.generation;
    return true;
}

bool RenderSystem::IsKnownMesh(std::string_view name) {
    // The map is keyed by std::string without transparent lookup, so the view has to be copied
    // into one.
    return ShapeOf(name) != Shape::None || Meshes().registered.contains(std::string(name));
}

std::shared_ptr<const Render::MeshData> RenderSystem::MeshDataFor(std::string_view name,
                                                                  const glm::vec3& size, float bevel) {
    // The pointer shares ownership, so the data stays valid for its holder even if the name is
    // registered again.
    return ResolveMesh(name, size, bevel).second;
}

Render::MaterialLibrary& RenderSystem::Materials() {
    return *RefreshMaterials().library;
}
// Reads the counter without looking at the folder, so a new root shows up only after
// RefreshMaterials has run, through Materials() or a frame step.
uint64_t RenderSystem::MaterialGeneration() {
    return MaterialState().generation;
}

// Returns the cached pointer while the name, size, bevel and system generation are all unchanged.
// Otherwise it resolves the CPU data, finds or uploads the GPU mesh under its key, and fills in
// the light version's fields, which Render reads right after. `gpuMeshes` owns the results; the
// renderer only borrows them.
const Render::Mesh* RenderSystem::GpuMesh(MeshRenderer& r) {
    if (r.resolvedGeneration == generation && r.resolvedMesh == r.mesh && r.resolvedSize == r.size &&
        r.resolvedBevel == r.bevel)
        return r.gpuMesh;
    auto [key, data] = ResolveMesh(r.mesh, r.size, r.bevel);
    // An unknown name is drawn as a box of the renderer's size. The key changes too, so it shares
    // the GPU mesh of real boxes.
    if (!data) std::tie(key, data) = ResolveMesh("Box", r.size, r.bevel); // logged when the renderer woke
    auto& mesh = gpuMeshes[key];
    if (!mesh) mesh = Render::Mesh::Create(*data, key);
    r.gpuMesh = mesh.get();
    // Cleared first, because a renderer switched from a bevelled box to another mesh would
    // otherwise keep its old light version.
    r.gpuLightMesh = nullptr;
    r.lightMeshBevel = 0.0f;
    r.lightMeshRadius = 0.0f;
    if (LightMesh light = ResolveLightMesh(r.mesh, r.size, r.bevel); light.data) {
        auto& lightMesh = gpuMeshes[light.key];
        if (!lightMesh) lightMesh = Render::Mesh::Create(*light.data, light.key);
        r.gpuLightMesh = lightMesh.get();
        r.lightMeshBevel = light.bevel;
        r.lightMeshRadius = light.radius;
    }
    // The requested name is stored even when the box stood in for it, so the fallback isn't looked
    // up each frame. Registering that name later changes the generation and brings in the real
    // mesh.
    r.resolvedMesh = r.mesh;
    r.resolvedSize = r.size;
    r.resolvedBevel = r.bevel;
    r.resolvedGeneration = generation;
    return r.gpuMesh;
}

// ---- Frame ------------------------------------------------------------------------------------------

void RenderSystem::LateUpdate() {
    // Done here as well as in Render, so a headless run, where Render returns early, also notices
    // a new assets folder.
    RefreshMaterials();
    // With nothing to draw them (headless), particles are not worked out; effects keep their clocks.
    if (renderer)
        particles->Update(Time::DeltaTime());
    else
        particles->UpdateUnseen(Time::DeltaTime());
    for (ParticleEffect* e : Detail::ParticleEffects().Items()) {
        if (!e->follow || !particles->IsAlive(e->id)) continue;
        const Transform& t = e->GetTransform();
        particles->SetTransform(e->id, t.Position(), t.Rotation());
    }
}

void RenderSystem::ApplySceneSettings() {
    // Each frame starts from copies of the defaults, so the settings of a light or environment
    // that is gone don't linger.
    Render::Environment env = environment;
    Render::BloomSettings b = bloom;
    if (const RenderEnvironment* e = RenderEnvironment::Current()) e->ApplyTo(env, b);
    // Applied after the RenderEnvironment, so where both set one of these five fields the light
    // wins.
    if (const Light* l = Light::Current()) {
        env.LightDirection = l->Direction();
        env.LightColor = Rgb(l->color);
        env.LightIntensity = l->intensity;
        env.Shadows = l->shadows;
        env.ShadowStrength = l->shadowStrength;
    }
    renderer->Env() = env;
    renderer->Bloom() = b;
}

void RenderSystem::SubmitLabels() {
    const auto& labels = Detail::TextLabels().Items();
    if (labels.empty()) return;
    Text::GlyphAtlas& atlas = Text::Shared().Atlas();
    // Lay every label out first; if the atlas filled up and cleared itself on the way, the labels laid
    // out before that hold stale UVs, so go once more.
    for (int pass = 0; pass < 2; ++pass) {
        // If the third label makes the atlas clear itself, the first two were laid out against the
        // old contents. The generation then differs and the second pass lays them out again; an
        // unchanged generation ends the loop after one pass.
        uint64_t before = atlas.Generation();
        for (TextLabel3D* l : labels)
            l->Quads();
        if (atlas.Generation() == before) break;
    }
    Render::TextAtlasTextures& pages = TextAtlas();
    pages.Sync();
    for (TextLabel3D* l : labels) {
        const glm::mat4 model = l->PlacementMatrix();
        // A run draws from a single atlas page, so a label with glyphs on two pages is submitted
        // as two runs with the same matrix.
        for (const TextLabel3D::PageQuads& p : l->pages) {
            Render::GlyphRun run;
            run.Quads = p.Quads;
            run.Atlas = pages.Page(p.Page);
            run.Model = model;
            run.Facing = l->facing == LabelFacing::Billboard ? Render::GlyphFacing::Billboard
                                                             : Render::GlyphFacing::Plane;
            run.DepthTest = l->depthTest;
            run.Intensity = l->intensity;
            run.Layer = l->layer;
            renderer->SubmitGlyphs(run);
        }
    }
}

void RenderSystem::Render() {
    if (!renderer || !app || !app->Device()) return;
    auto start = std::chrono::steady_clock::now();
    // Has to come before the first GpuMesh call of the frame. The counter seen starts at 0 and the
    // store's at 1, so a system's first drawn frame always passes through here.
    if (uint64_t g = Meshes().generation; g != seenMeshGeneration) {
        // A registered mesh changed: every GPU mesh and every renderer's cached pointer is stale.
        seenMeshGeneration = g;
        // A replaced mesh keeps its name as its key, so without this its old GPU copy would be
        // found again. The new generation must go with it, since renderers still point at the
        // meshes freed here.
        gpuMeshes.clear();
        generation = ++gGenerations;
    }
    RefreshMaterials();
    ApplySceneSettings();

    const glm::ivec2 size = app->Device()->DrawableSize();
    Render::Camera view;
    // The fallback viewport is at least 1 x 1, so a window with no drawable area doesn't give an
    // empty one.
    if (const Camera* cam = Camera::Main())
        view = cam->ToRenderCamera(size);
    else
        view.Viewport = {0, 0, std::max(size.x, 1), std::max(size.y, 1)};
    renderer->BeginFrame(view, size);

    // How many pixels a bevel covers at most: its world size times this, over the clip w of the object's
    // nearest point (its depth for a perspective view, 1 for an orthographic one). The nearest point is
    // taken no further than the object's bounding sphere reaches towards the eye, so a long wall counts
    // from its near end.
    const glm::mat4 viewProj = view.ViewProjectionMatrix();
    const glm::mat4 projection = view.ProjectionMatrix();
    // Clip space is 2 units wide, hence the half. With projection[1][1] = 2 and a height of 1080,
    // one unit covers 1080 pixels at w = 1, so a 0.05 bevel covers 5.4 pixels at w = 10 and 2.7 at
    // w = 20, where the light mesh takes over.
    const float pixelsPerUnit =
        std::max(std::abs(projection[0][0]) * 0.5f * static_cast<float>(view.Viewport.Width),
                 std::abs(projection[1][1]) * 0.5f * static_cast<float>(view.Viewport.Height));
    // The fourth row of the matrix (glm indexes columns first): its dot product with a world
    // position gives that point's clip w.
    const glm::vec4 clipW(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    const float clipWSlope = glm::length(glm::vec3(clipW)); // how fast clip w changes per world unit
    auto bevelPixels = [&](const MeshRenderer& r, const glm::mat4& model) {
        // The longest of the three model axes, so a scale of (1, 3, 2) counts as 3. Under uneven
        // scaling this overestimates the bevel and favours the full mesh.
        const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                                glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                                glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
        // Takes the sphere's reach off the w of the object's origin: at w = 12 with radius 1.5,
        // scale 2 and slope 1, the nearest point counts as 9.
        const float w = glm::dot(clipW, model[3]) - r.lightMeshRadius * scale * clipWSlope;
        // Written as a negated test so that NaN lands here too; infinity is never below the
        // threshold, so the full mesh is drawn.
        if (!(w > 1e-4f)) return std::numeric_limits<float>::infinity(); // reaches the eye
        return r.lightMeshBevel * scale * pixelsPerUnit / w;
    };

    RenderFrameInfo info;
    for (MeshRenderer* r : Detail::MeshRenderers().Items()) {
        Render::DrawItem item;
        item.Mesh = GpuMesh(*r);
        item.Model = r->GetTransform().LocalToWorldMatrix();
        // Relies on the GpuMesh call above having refreshed the light mesh, bevel and radius. A
        // bevel of exactly 3 pixels keeps the full mesh.
        if (r->gpuLightMesh && bevelPixels(*r, item.Model) < LightMeshBelowBevelPixels)
            item.Mesh = r->gpuLightMesh;
        item.Material = r->ResolveMaterial();
        item.Overrides = &r->GetPropertyBlock();
        // An outline with no width or a fully transparent colour is left out of the item, as if
        // the component weren't there.
        if (const Outline* o = r->GetOutline(); o && o->width > 0.0f && o->color.a > 0.0f)
            item.Outline = {true, o->color.ToVec4(), o->width};
        item.Layer = r->layer;
        item.Transparent = r->transparent;
        item.CastShadows = r->castShadows;
        renderer->Submit(item);
        ++info.MeshRenderers;
    }
    for (LineRenderer* l : Detail::LineRenderers().Items()) {
        renderer->SubmitLine(l->BuildItem(lineScratch));
        ++info.Lines;
    }
    const auto labelsStart = std::chrono::steady_clock::now();
    SubmitLabels();
    info.LabelSubmitMs = MsSince(labelsStart);
    info.Labels = static_cast<int>(Detail::TextLabels().Items().size());
    if (particles->LiveEffects() > 0) renderer->SubmitParticles(*particles);
    // Measured from the top of Render, so it includes the label time and BeginFrame.
    info.SubmitMs = MsSince(start);

    renderer->EndFrame();
    renderer->Present();
    info.Stats = renderer->Stats();
    info.TotalMs = MsSince(start);
    // Replaced only once the frame is complete, so LastFrame() never shows half-filled numbers; a
    // Render that returns early leaves the previous ones.
    lastFrame = info;
}

} // namespace Engine
