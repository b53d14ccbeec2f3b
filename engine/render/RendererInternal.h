#pragma once
// Internal: the renderer's state and its passes, shared by Renderer.cpp (resources, submission, the frame
// driver) and RenderPasses.cpp (one function per pass).
//
// A frame is drawn by EndFrame as a chain of passes, each reading what the ones before it made:
//   BuildBatches   records of the frame -> instanced batches, their instance data uploaded in one buffer
//   DrawShadowMap  opaque batches that cast shadows -> the shadow map and the matrix that samples it
//   DrawScene      batches, lines, particles, glyphs and the shadow -> the multisampled HDR picture
//   ResolveScene   multisampled picture -> the single-sampled HDR picture (FrameTargets::Scene)
//   DrawBloom      HDR picture -> the glow that the composite adds (nothing when bloom is off)
//   Composite      HDR picture and glow -> the tone-mapped RGBA8 output image (FrameTargets::Output)
// Each pass sets the GL state it draws with; the frame ends with blending and scissor off, no vertex
// array and the default framebuffer bound.
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

namespace Detail {

/// A linked program and its uniform locations, looked up once by name.
struct Program {
    GLuint Id = 0;
    std::unordered_map<std::string, GLint> Locations;

    GLint Loc(const char* name) {
        auto it = Locations.find(name);
        if (it != Locations.end()) return it->second;
        GLint l = glGetUniformLocation(Id, name);
        Locations.emplace(name, l);
        return l;
    }
    void Use() const { glUseProgram(Id); }
    void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Set(const char* n, const glm::vec2& v) { glUniform2fv(Loc(n), 1, glm::value_ptr(v)); }
    void Set(const char* n, const glm::vec3& v) { glUniform3fv(Loc(n), 1, glm::value_ptr(v)); }
    void Set(const char* n, const glm::vec4& v) { glUniform4fv(Loc(n), 1, glm::value_ptr(v)); }
    void Set(const char* n, const glm::mat4& v) {
        glUniformMatrix4fv(Loc(n), 1, GL_FALSE, glm::value_ptr(v));
    }
};

inline glm::vec3 SrgbToLinear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

/// The direction sunlight travels, normalised (straight down when the setting cannot be normalised).
inline glm::vec3 LightDirection(const Environment& env) {
    glm::vec3 d = glm::normalize(env.LightDirection);
    return std::isfinite(d.x) ? d : glm::vec3(0, -1, 0);
}

/// One mesh instance as the vertex shader reads it (attributes 4..11).
struct InstanceData {
    glm::mat4 Model;
    glm::vec4 Color;
    glm::vec4 Emission;
    glm::vec4 Surface; // metallic, smoothness, outline width px, unused
    glm::vec4 TexST;
};
static_assert(sizeof(InstanceData) == 128);

/// A submitted mesh, resolved against its material and overrides.
struct MeshRecord {
    const Mesh* MeshPtr;
    const Material* Mat;
    const Texture* Tex;
    InstanceData Instance;
    OutlineSettings Outline;
    int Queue;
    int Layer;
    float Depth;
    bool CastShadows;
};

/// Consecutive instances drawn with one call.
struct Batch {
    const Mesh* MeshPtr;
    const Material* Mat;
    const Texture* Tex;
    size_t First, Count;
    bool CastShadows;
};

struct LineVertex {
    glm::vec3 Position;
    glm::vec4 Color;
    glm::vec4 Line;
    glm::vec4 Dash; // dash, gap, offset, unused
};

struct LineRange {
    size_t First, Count;
    int Layer;
    bool DepthTest;
};

/// One glyph quad as the glyph vertex shader reads it (attributes 0..5, one per instance): the quad in
/// its label's plane and the label's placement, so the CPU copies quads and never transforms corners.
struct GlyphInstance {
    glm::vec4 Rect;   // label-space min.xy, max.xy
    glm::vec4 UvRect; // atlas uv at min, at max
    glm::vec4 Color;  // HDR intensity applied
    glm::vec4 Origin; // the label's origin in the world, rim width (0: the glyph itself)
    glm::vec3 AxisX;  // the label's x and y axes in the world, scaled
    glm::vec3 AxisY;
};
static_assert(sizeof(GlyphInstance) == 88);

/// Glyph quads of one atlas, depth mode and layer, in submission order.
struct GlyphBucket {
    AtlasTexture* Atlas;
    bool DepthTest;
    int Layer;
    std::vector<GlyphInstance> Instances;
};

struct ParticleInstance {
    glm::vec4 PosSize;
    glm::vec4 Color;
    glm::vec4 Velocity;
    glm::vec4 Misc;
};

/// BuildBatches' output: instanced draws in drawing order over one uploaded instance buffer.
struct FrameBatches {
    /// Sorted by queue, layer, then state (material, mesh, texture) so that equal state shares a draw.
    std::vector<Batch> Opaque;
    /// Sorted by queue, layer, then back to front.
    std::vector<Batch> Transparent;
    /// One per mesh with outlined instances (their colour and pixel width in the instance data).
    std::vector<Batch> Outlines;
};

/// DrawShadowMap's output, read by the lit programs.
struct ShadowResult {
    bool On = false;
    /// World to shadow-map texture space (identity when off).
    glm::mat4 Matrix{1.0f};
};

/// What every part of the scene pass draws with.
struct SceneView {
    Camera Cam;
    glm::mat4 ViewProj{1.0f};
    glm::ivec2 Size{1};
    /// The direction sunlight travels, normalised.
    glm::vec3 LightDir{0.0f, -1.0f, 0.0f};
};

/// DrawBloom's output: the texture the composite spreads over the picture and how to sample it.
struct BloomResult {
    bool On = false;
    /// The last level of the upsampling chain (the white texture when bloom is off).
    GLuint Texture = 0;
    glm::ivec2 TextureSize{1};
    float SampleScale = 1.0f;
};

} // namespace Detail

struct Renderer::Impl {
    using Program = Detail::Program;

    GraphicsDevice* Device = nullptr;
    GraphicsApi Api = GraphicsApi::OpenGL33;
    RendererSettings Settings;
    uint64_t Epoch = 0;

    Program Lit, Unlit, Outline, Depth, Background, Line, Glyph, Particle, Prefilter, Down, Up, CompositeProg;

    GLuint InstanceVbo = 0;
    size_t InstanceCapacity = 0;
    GLuint EmptyVao = 0;
    GLuint LineVao = 0, LineVbo = 0;
    GLuint GlyphVao = 0, GlyphVbo = 0;
    GLuint ParticleVao = 0, ParticleQuadVbo = 0, ParticleVbo = 0;

    Detail::FrameTargets Targets;
    Detail::ShadowMap Shadow;

    std::shared_ptr<Texture> White;
    std::unordered_map<std::string, std::shared_ptr<Texture>> TextureCache;
    Material Default;

    // What was submitted since BeginFrame.
    bool InFrame = false;
    Camera Cam;
    glm::ivec2 FrameSize{0};
    std::vector<Detail::MeshRecord> Opaque, Transparent;
    std::vector<std::shared_ptr<Texture>> FrameTextures;
    std::vector<Detail::LineVertex> LineVertices;
    std::vector<Detail::LineRange> LineRanges;
    std::vector<Detail::GlyphBucket> Glyphs;
    // Storage of last frame's buckets, reused so that a frame of labels allocates nothing.
    std::vector<std::vector<Detail::GlyphInstance>> SpareGlyphStorage;
    std::vector<ParticleView> ParticleViews;
    // Reused every frame.
    std::vector<Detail::InstanceData> InstanceStaging;
    std::vector<Detail::ParticleInstance> ParticleStaging;

    bool Build();
    void Release();
    const Texture* ResolveTexture(const TextureSlot* slot, Renderer& r);
    void UploadInstances(const std::vector<Detail::InstanceData>& data);
    void BindInstanceAttributes(size_t firstInstance);
    void DrawBatch(const Detail::Batch& b, FrameStats& stats);
    void DrawFullscreen(const Detail::RenderTarget& target, FrameStats& stats);

    // The passes, in frame order (RenderPasses.cpp).
    Detail::FrameBatches BuildBatches(glm::ivec2 size);
    Detail::ShadowResult DrawShadowMap(const Environment& env, const Detail::FrameBatches& batches,
                                       FrameStats& stats);
    void DrawScene(const Detail::SceneView& view, const Environment& env, const Detail::ShadowResult& shadow,
                   const Detail::FrameBatches& batches, FrameStats& stats);
    void ResolveScene();
    Detail::BloomResult DrawBloom(const BloomSettings& bloom, FrameStats& stats);
    void Composite(const Detail::BloomResult& glow, const BloomSettings& bloom, const Environment& env,
                   FrameStats& stats);

    // Parts of the scene pass.
    void DrawBackground(const Environment& env, glm::ivec2 size, FrameStats& stats);
    void SetUpMeshProgram(Program& p, const Detail::SceneView& view, const Environment& env,
                          const Detail::ShadowResult& shadow);
    void DrawMeshBatches(const std::vector<Detail::Batch>& batches, bool transparent, FrameStats& stats);
    void DrawGlyphs(const Detail::SceneView& view, bool depthTested, FrameStats& stats);
    void DrawOutlines(const Detail::SceneView& view, const std::vector<Detail::Batch>& outlines,
                      FrameStats& stats);
    void DrawLines(const Detail::SceneView& view, FrameStats& stats);
    void DrawParticles(const Detail::SceneView& view, FrameStats& stats);
};

} // namespace Engine::Render
