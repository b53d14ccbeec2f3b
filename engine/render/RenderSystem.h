#pragma once
// The render system: the bridge between the scene's rendering components (RenderComponents.h) and the
// GL renderer. It runs in every app; when the app has a GL device it makes a Render::Renderer on it and,
// each frame, draws the main camera's view of every enabled renderer component, then copies the
// picture into the window's default framebuffer, where the UI and the debug overlay draw after it
// (its Order is 0). Headless runs make no GL calls at all; components keep working on the CPU and
// particle effects are still simulated, so effect ids live and end as they would on screen.
//
// Frame: LateUpdate of the system advances the particles by the scaled frame time and moves effects
// that follow their objects; Render draws. With no camera enabled only the background is drawn.
//
// Effects: SpawnEffect("VFX/Explosion", ...) plays an effect definition from assets/VFX/ and returns a
// generation-checked id (an id of an effect that ended or was killed stays harmless). A missing effect
// gives an invalid id and the effect library's log line, once per name.
//
// Text: labels and the UI share Engine::Text::Shared(); this system owns the GPU mirror of its atlas
// (TextAtlas()); whoever draws shared text calls TextAtlas().Sync() after laying out and before drawing.
//
// Assets follow Resources::Root(): materials and effects are read from it, and reloaded when it changes.
#include "engine/core/AppSystem.h"
#include "engine/render/MeshData.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAtlasTextures.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace Render {
class Mesh;
class MaterialLibrary;
} // namespace Render

class MeshRenderer;

/// What the last drawn frame cost.
struct RenderFrameInfo {
    /// The renderer's counters (draw calls, instances, glyphs...).
    Render::FrameStats Stats;
    int MeshRenderers = 0;
    int Lines = 0;
    int Labels = 0;
    /// CPU time spent walking the components and submitting them (milliseconds), and the labels' part.
    double SubmitMs = 0.0;
    double LabelSubmitMs = 0.0;
    /// CPU time of the whole Render call, EndFrame and Present included (milliseconds).
    double TotalMs = 0.0;
};

class RenderSystem final : public AppSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    const char* Name() const override { return "Render"; }
    int Order() const override { return 0; }
    bool Start(AppHost& app) override;
    void LateUpdate() override;
    void Render() override;
    void Shutdown() override;

    /// The running system, or nullptr.
    static RenderSystem* Current();

    /// The GL renderer, or nullptr in headless runs.
    Render::Renderer* GetRenderer() const { return renderer.get(); }
    /// Settings used where the scene has no enabled Light / RenderEnvironment (the light's fields come
    /// from a Light, the rest from a RenderEnvironment).
    Render::Environment& Environment() { return environment; }
    Render::BloomSettings& Bloom() { return bloom; }
    const RenderFrameInfo& LastFrame() const { return lastFrame; }

    // Particle effects.
    /// Plays the effect at `resourcePath` ("VFX/Hit"); an invalid id when it is missing or no system runs.
    static Render::EffectId SpawnEffect(std::string_view resourcePath, const glm::vec3& position,
                                        const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                        float scale = 1.0f, const glm::vec4& tint = glm::vec4(1.0f));
    /// Stops emitting; the effect ends when its particles have died.
    static void StopEffect(Render::EffectId id);
    /// Removes the effect and its particles now.
    static void KillEffect(Render::EffectId id);
    static bool IsEffectAlive(Render::EffectId id);
    /// Moves where a live effect emits from.
    static void MoveEffect(Render::EffectId id, const glm::vec3& position, const glm::quat& rotation);
    Render::ParticleWorld& Particles() { return *particles; }
    Render::EffectLibrary& Effects();

    // Meshes and materials shared by every renderer component.
    /// Adds (or replaces) a mesh that MeshRenderers can name; false for invalid data.
    static bool RegisterMesh(const std::string& name, const Render::MeshData& data);
    /// True for a built-in shape name or a registered mesh.
    static bool IsKnownMesh(std::string_view name);
    /// The CPU mesh for a MeshRenderer key (see MeshRenderer::MeshKey); nullptr for an unknown name.
    static std::shared_ptr<const Render::MeshData> MeshDataFor(std::string_view name, const glm::vec3& size,
                                                               float bevel);
    /// Materials by resource path, from the current assets folder.
    static Render::MaterialLibrary& Materials();
    /// Changes whenever cached materials must be loaded again (a new assets folder, noticed once per frame
    /// and on every load).
    static uint64_t MaterialGeneration();

    /// The GPU mirror of the shared text atlas.
    Render::TextAtlasTextures& TextAtlas();

private:
    friend class MeshRenderer;
    const Render::Mesh* GpuMesh(MeshRenderer& r);
    void ApplySceneSettings();
    void SubmitLabels();

    AppHost* app = nullptr;
    std::unique_ptr<Render::Renderer> renderer;
    Render::Environment environment;
    Render::BloomSettings bloom;
    std::unique_ptr<Render::EffectLibrary> effects;
    std::string effectsRoot;
    std::unique_ptr<Render::ParticleWorld> particles;
    std::unique_ptr<Render::TextAtlasTextures> textAtlas;
    std::unordered_map<std::string, std::shared_ptr<Render::Mesh>> gpuMeshes;
    std::vector<glm::vec3> lineScratch;
    RenderFrameInfo lastFrame;
    /// Tells components that cached GPU pointers from another system (or none) are stale.
    uint64_t generation = 0;
    uint64_t seenMeshGeneration = 0;
};

} // namespace Engine
