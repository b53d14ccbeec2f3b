#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <numeric>

namespace Engine::Render {

namespace {

// ---------------------------------------------------------------------------------------------
// Shader programs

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

bool BuildProgram(Program& p, GraphicsApi api, const std::string& defines, const std::string& vs,
                  const std::string& fs, const std::string& label) {
    std::string header = api == GraphicsApi::OpenGLES30
                             ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                             : "#version 330 core\n";
    header += defines;
    p.Id = BuildShaderProgram(header + Detail::Shaders::Common + vs, header + Detail::Shaders::Common + fs,
                              label);
    return p.Id != 0;
}

glm::vec3 SrgbToLinear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

// ---------------------------------------------------------------------------------------------
// Per-frame records

struct InstanceData {
    glm::mat4 Model;
    glm::vec4 Color;
    glm::vec4 Emission;
    glm::vec4 Surface; // metallic, smoothness, outline width px, unused
    glm::vec4 TexST;
};
static_assert(sizeof(InstanceData) == 128);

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

struct GlyphVertex {
    glm::vec3 Position;
    glm::vec2 Uv;
    glm::vec4 Color;
};

struct GlyphBucket {
    AtlasTexture* Atlas;
    bool DepthTest;
    int Layer;
    std::vector<GlyphVertex> Vertices;
};

struct ParticleInstance {
    glm::vec4 PosSize;
    glm::vec4 Color;
    glm::vec4 Velocity;
    glm::vec4 Misc;
};

struct RenderTarget {
    GLuint Fbo = 0;
    GLuint Texture = 0;
    glm::ivec2 Size{0};
};

} // namespace

struct SpriteBatch::Backend {
    Program* Prog = nullptr;
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    const Texture* White = nullptr;
    glm::ivec2 TargetSize{0};
    int* DrawCallCounter = nullptr;
};

struct Renderer::Impl {
    GraphicsDevice* Device = nullptr;
    GraphicsApi Api = GraphicsApi::OpenGL33;
    RendererSettings Settings;
    uint64_t Epoch = 0;

    Program Lit, Unlit, Outline, Depth, Background, Line, Glyph, Particle, Prefilter, Down, Up, CompositeProg,
        Sprite;

    GLuint InstanceVbo = 0;
    size_t InstanceCapacity = 0;
    GLuint EmptyVao = 0;
    GLuint LineVao = 0, LineVbo = 0;
    GLuint GlyphVao = 0, GlyphVbo = 0;
    GLuint ParticleVao = 0, ParticleQuadVbo = 0, ParticleVbo = 0;
    SpriteBatch::Backend SpriteBackend;

    // Targets.
    glm::ivec2 Size{0};
    int Samples = 1;
    GLenum SceneFormat = GL_RGBA16F;
    GLuint MsFbo = 0, MsColor = 0, MsDepth = 0;
    RenderTarget Scene;  // resolved HDR picture
    RenderTarget Output; // final RGBA8 picture
    std::vector<RenderTarget> BloomDown, BloomUp;
    GLuint ShadowFbo = 0, ShadowTex = 0;
    int ShadowSize = 0;

    std::shared_ptr<Texture> White;
    std::unordered_map<std::string, std::shared_ptr<Texture>> TextureCache;
    Material Default;

    // Frame.
    bool InFrame = false;
    Camera Cam;
    glm::ivec2 FrameSize{0};
    std::vector<MeshRecord> Opaque, Transparent;
    std::vector<std::shared_ptr<Texture>> FrameTextures;
    std::vector<LineVertex> LineVertices;
    std::vector<LineRange> LineRanges;
    std::vector<GlyphBucket> Glyphs;
    std::vector<ParticleView> ParticleViews;
    std::vector<InstanceData> InstanceStaging;
    std::vector<ParticleInstance> ParticleStaging;

    struct Overlay {
        int Id, Order;
        OverlayPass Pass;
    };
    std::vector<Overlay> Overlays;
    int NextOverlayId = 1;

    bool Build();
    void Release();
    void EnsureTargets(glm::ivec2 size);
    void ReleaseTargets();
    const Texture* ResolveTexture(const TextureSlot* slot, Renderer& r);
    void UploadInstances(const std::vector<InstanceData>& data);
    void BindInstanceAttributes(size_t firstInstance);
    void DrawBatch(const Batch& b, Program& p, FrameStats& stats);
};

namespace {

RenderTarget MakeTarget(glm::ivec2 size, GLenum internalFormat, GLenum format, GLenum type) {
    RenderTarget t;
    t.Size = size;
    glGenTextures(1, &t.Texture);
    glBindTexture(GL_TEXTURE_2D, t.Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Texture, 0);
    return t;
}

void FreeTarget(RenderTarget& t) {
    if (t.Fbo) glDeleteFramebuffers(1, &t.Fbo);
    if (t.Texture) glDeleteTextures(1, &t.Texture);
    t = RenderTarget{};
}

} // namespace

bool Renderer::Impl::Build() {
    namespace S = Detail::Shaders;
    bool ok = true;
    ok &= BuildProgram(Lit, Api, "", S::MeshVertex, S::MeshFragment, "lit");
    ok &= BuildProgram(Unlit, Api, "#define UNLIT 1\n", S::MeshVertex, S::MeshFragment, "unlit");
    ok &= BuildProgram(Outline, Api, "#define OUTLINE 1\n", S::MeshVertex, S::OutlineFragment, "outline");
    ok &= BuildProgram(Depth, Api, "#define DEPTH_ONLY 1\n", S::MeshVertex, S::EmptyFragment, "depth");
    ok &= BuildProgram(Background, Api, "", S::FullscreenVertex, S::BackgroundFragment, "background");
    ok &= BuildProgram(Line, Api, "", S::LineVertex, S::LineFragment, "line");
    ok &= BuildProgram(Glyph, Api, "", S::GlyphVertex, S::GlyphFragment, "glyph");
    ok &= BuildProgram(Particle, Api, "", S::ParticleVertex, S::ParticleFragment, "particle");
    ok &= BuildProgram(Prefilter, Api, "", S::FullscreenVertex,
                       std::string(S::BloomFilters) + S::BloomPrefilter, "bloom prefilter");
    ok &= BuildProgram(Down, Api, "", S::FullscreenVertex, std::string(S::BloomFilters) + S::BloomDown,
                       "bloom down");
    ok &=
        BuildProgram(Up, Api, "", S::FullscreenVertex, std::string(S::BloomFilters) + S::BloomUp, "bloom up");
    ok &= BuildProgram(CompositeProg, Api, "", S::FullscreenVertex,
                       std::string(S::BloomFilters) + S::Composite, "composite");
    ok &= BuildProgram(Sprite, Api, "", S::SpriteVertex, S::SpriteFragment, "sprite");
    if (!ok) return false;

    // Samplers that never change unit.
    for (Program* p : {&Lit, &Unlit}) {
        p->Use();
        p->Set("uMainTex", 0);
        p->Set("uShadowMap", 1);
    }
    Glyph.Use();
    Glyph.Set("uAtlas", 0);
    Sprite.Use();
    Sprite.Set("uTexture", 0);
    for (Program* p : {&Prefilter, &Down}) {
        p->Use();
        p->Set("uSource", 0);
    }
    Up.Use();
    Up.Set("uSource", 0);
    Up.Set("uBase", 1);
    CompositeProg.Use();
    CompositeProg.Set("uSource", 0);
    CompositeProg.Set("uScene", 1);
    glUseProgram(0);

    glGenBuffers(1, &InstanceVbo);
    glGenVertexArrays(1, &EmptyVao);

    // Lines and glyphs: plain streamed vertices.
    glGenVertexArrays(1, &LineVao);
    glGenBuffers(1, &LineVbo);
    glBindVertexArray(LineVao);
    glBindBuffer(GL_ARRAY_BUFFER, LineVbo);
    for (GLuint i = 0; i < 4; ++i)
        glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          (void*)offsetof(LineVertex, Position));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, Color));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, Line));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, Dash));

    glGenVertexArrays(1, &GlyphVao);
    glGenBuffers(1, &GlyphVbo);
    glBindVertexArray(GlyphVao);
    glBindBuffer(GL_ARRAY_BUFFER, GlyphVbo);
    for (GLuint i = 0; i < 3; ++i)
        glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex),
                          (void*)offsetof(GlyphVertex, Position));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex), (void*)offsetof(GlyphVertex, Uv));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex), (void*)offsetof(GlyphVertex, Color));

    // Particles: one quad, instanced.
    glGenVertexArrays(1, &ParticleVao);
    glGenBuffers(1, &ParticleQuadVbo);
    glGenBuffers(1, &ParticleVbo);
    glBindVertexArray(ParticleVao);
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, ParticleQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              (void*)(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(1 + i, 1);
    }

    // Sprites: quads as two triangles through a shared index buffer.
    glGenVertexArrays(1, &SpriteBackend.Vao);
    glGenBuffers(1, &SpriteBackend.Vbo);
    glGenBuffers(1, &SpriteBackend.Ibo);
    glBindVertexArray(SpriteBackend.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, SpriteBackend.Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, SpriteBackend.Ibo);
    const GLsizei spriteStride = sizeof(float) * 8;
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, spriteStride, (void*)0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, spriteStride, (void*)(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, spriteStride, (void*)(4 * sizeof(float)));
    glBindVertexArray(0);
    SpriteBackend.Prog = &Sprite;

    Image white(1, 1, glm::u8vec4(255));
    TextureSettings ws;
    ws.Mipmaps = false;
    White = Texture::Create(white, ws);
    SpriteBackend.White = White.get();

    // Shadow map: a depth texture compared in the shader (sampler2DShadow).
    ShadowSize = std::clamp(Settings.ShadowMapSize, 256, 4096);
    glGenTextures(1, &ShadowTex);
    glBindTexture(GL_TEXTURE_2D, ShadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowSize, ShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("renderer: shadow map target incomplete, shadows off");
        ShadowSize = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // HDR needs float colour targets; an ES device without them renders in 8 bits.
    if (Api == GraphicsApi::OpenGLES30 && !epoxy_has_gl_extension("GL_EXT_color_buffer_float") &&
        !epoxy_has_gl_extension("GL_EXT_color_buffer_half_float")) {
        Log::Warn("renderer: no float colour targets, rendering without HDR");
        SceneFormat = GL_RGBA8;
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    Samples = std::clamp(Settings.Samples, 1, std::max(1, static_cast<int>(maxSamples)));
    return true;
}

void Renderer::Impl::ReleaseTargets() {
    if (MsFbo) glDeleteFramebuffers(1, &MsFbo);
    if (MsColor) glDeleteRenderbuffers(1, &MsColor);
    if (MsDepth) glDeleteRenderbuffers(1, &MsDepth);
    MsFbo = MsColor = MsDepth = 0;
    FreeTarget(Scene);
    FreeTarget(Output);
    for (auto& t : BloomDown)
        FreeTarget(t);
    for (auto& t : BloomUp)
        FreeTarget(t);
    BloomDown.clear();
    BloomUp.clear();
    Size = glm::ivec2(0);
}

void Renderer::Impl::EnsureTargets(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size == Size) return;
    ReleaseTargets();
    Size = size;
    GLenum type = SceneFormat == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;

    glGenFramebuffers(1, &MsFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, MsFbo);
    glGenRenderbuffers(1, &MsColor);
    glBindRenderbuffer(GL_RENDERBUFFER, MsColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, SceneFormat, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, MsColor);
    glGenRenderbuffers(1, &MsDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, MsDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, MsDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: scene target {}x{} ({} samples) is incomplete", size.x, size.y, Samples);

    Scene = MakeTarget(size, SceneFormat, GL_RGBA, type);
    Output = MakeTarget(size, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);

    // Bloom pyramid from half resolution down to a few pixels.
    glm::ivec2 s = glm::max(size / 2, glm::ivec2(1));
    for (int i = 0; i < 12; ++i) {
        BloomDown.push_back(MakeTarget(s, SceneFormat, GL_RGBA, type));
        BloomUp.push_back(MakeTarget(s, SceneFormat, GL_RGBA, type));
        if (s.x <= 2 || s.y <= 2) break;
        s = glm::max(s / 2, glm::ivec2(1));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::Release() {
    if (!GraphicsDevice::IsContextAlive(Epoch)) return;
    ReleaseTargets();
    for (Program* p : {&Lit, &Unlit, &Outline, &Depth, &Background, &Line, &Glyph, &Particle, &Prefilter,
                       &Down, &Up, &CompositeProg, &Sprite})
        if (p->Id) glDeleteProgram(p->Id);
    GLuint buffers[] = {InstanceVbo, LineVbo,           GlyphVbo,         ParticleQuadVbo,
                        ParticleVbo, SpriteBackend.Vbo, SpriteBackend.Ibo};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    GLuint arrays[] = {EmptyVao, LineVao, GlyphVao, ParticleVao, SpriteBackend.Vao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
    if (ShadowFbo) glDeleteFramebuffers(1, &ShadowFbo);
    if (ShadowTex) glDeleteTextures(1, &ShadowTex);
}

const Texture* Renderer::Impl::ResolveTexture(const TextureSlot* slot, Renderer& r) {
    if (!slot) return White.get();
    if (slot->Object) {
        if (FrameTextures.empty() || FrameTextures.back() != slot->Object)
            FrameTextures.push_back(slot->Object);
        return slot->Object.get();
    }
    if (slot->Path.empty()) return White.get();
    return r.LoadTexture(slot->Path, slot).get();
}

void Renderer::Impl::UploadInstances(const std::vector<InstanceData>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    size_t bytes = std::max<size_t>(data.size(), 1) * sizeof(InstanceData);
    // Orphan the old storage each frame so the driver never waits for the GPU.
    if (bytes > InstanceCapacity) InstanceCapacity = std::max(bytes, InstanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(InstanceCapacity), nullptr, GL_STREAM_DRAW);
    if (!data.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(InstanceData)),
                        data.data());
}

void Renderer::Impl::BindInstanceAttributes(size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
        glVertexAttribDivisor(4 + i, 1);
    }
}

void Renderer::Impl::DrawBatch(const Batch& b, Program&, FrameStats& stats) {
    glBindVertexArray(b.MeshPtr->VertexArray());
    BindInstanceAttributes(b.First);
    glDrawElementsInstanced(GL_TRIANGLES, b.MeshPtr->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.Count));
    stats.DrawCalls++;
    stats.Triangles += b.MeshPtr->TriangleCount() * static_cast<int>(b.Count);
}

// -------------------------------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::Create(GraphicsDevice& device, const RendererSettings& settings) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl = std::make_unique<Impl>();
    r->impl->Device = &device;
    r->impl->Api = device.Api();
    r->impl->Settings = settings;
    if (r->impl->Settings.AssetsRoot.empty()) r->impl->Settings.AssetsRoot = ORVANE_DEFAULT_ASSETS_DIR;
    r->impl->Epoch = GraphicsDevice::ContextEpoch();
    r->impl->Default.Name = "Default";
    if (!r->impl->Build()) {
        Log::Error("renderer: cannot build its shaders");
        r->impl->Release();
        return nullptr;
    }
    return r;
}

Renderer::~Renderer() {
    if (impl) impl->Release();
}

const std::shared_ptr<Texture>& Renderer::WhiteTexture() const {
    return impl->White;
}
const Material& Renderer::DefaultMaterial() const {
    return impl->Default;
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& resourcePath, const TextureSlot* sampling) {
    auto it = impl->TextureCache.find(resourcePath);
    if (it != impl->TextureCache.end()) return it->second;
    std::filesystem::path file = impl->Settings.AssetsRoot / resourcePath;
    if (!file.has_extension()) file += ".png";
    std::shared_ptr<Texture> tex;
    if (auto img = Image::Load(file)) {
        TextureSettings s;
        if (sampling) {
            s.Filter = sampling->Filter;
            s.Wrap = sampling->Wrap;
        }
        tex = Texture::Create(*img, s);
    }
    if (!tex) {
        Log::Error("texture {} not found or unreadable, drawing white", resourcePath);
        tex = impl->White;
    }
    impl->TextureCache[resourcePath] = tex;
    return tex;
}

int Renderer::AddOverlay(int order, OverlayPass pass) {
    int id = impl->NextOverlayId++;
    impl->Overlays.push_back({id, order, std::move(pass)});
    std::stable_sort(impl->Overlays.begin(), impl->Overlays.end(),
                     [](auto& a, auto& b) { return a.Order < b.Order; });
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(impl->Overlays, [id](auto& o) { return o.Id == id; });
}

void Renderer::BeginFrame(const Camera& camera, glm::ivec2 targetSize) {
    Impl& m = *impl;
    if (m.InFrame) Log::Warn("renderer: BeginFrame without EndFrame; the previous frame is dropped");
    m.InFrame = true;
    m.Cam = camera;
    m.FrameSize = glm::clamp(targetSize, glm::ivec2(1), glm::ivec2(8192));
    m.Opaque.clear();
    m.Transparent.clear();
    m.FrameTextures.clear();
    m.LineVertices.clear();
    m.LineRanges.clear();
    m.Glyphs.clear();
    m.ParticleViews.clear();
}

void Renderer::DiscardFrame() {
    impl->InFrame = false;
}

void Renderer::Submit(const DrawItem& item) {
    Impl& m = *impl;
    if (!m.InFrame || !item.Mesh) return;
    const Material* mat = item.Material ? item.Material : &m.Default;
    SurfaceValues s = ResolveSurface(*mat, item.Overrides);
    MeshRecord r;
    r.MeshPtr = item.Mesh;
    r.Mat = mat;
    r.Tex = m.ResolveTexture(s.MainTex, *this);
    r.Instance.Model = item.Model;
    r.Instance.Color = s.Color;
    r.Instance.Emission = s.Emission;
    r.Instance.Surface = glm::vec4(s.Metallic, s.Smoothness, 0.0f, 0.0f);
    r.Instance.TexST = s.MainTexST;
    r.Outline = item.Outline;
    r.Queue = mat->Queue;
    r.Layer = item.Layer;
    r.CastShadows = item.CastShadows;
    bool transparent = item.Transparent || mat->IsTransparent();
    if (transparent) {
        glm::vec3 centre =
            glm::vec3(item.Model * glm::vec4((item.Mesh->BoundsMin() + item.Mesh->BoundsMax()) * 0.5f, 1));
        r.Depth = glm::dot(centre - m.Cam.Position, m.Cam.Forward());
        r.CastShadows = false;
        m.Transparent.push_back(r);
    } else {
        r.Depth = 0.0f;
        m.Opaque.push_back(r);
    }
}

void Renderer::SubmitLine(const LineItem& line) {
    Impl& m = *impl;
    if (!m.InFrame) return;
    std::vector<glm::vec3> pts;
    pts.reserve(line.Points.size() + 1);
    for (auto& p : line.Points)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
    if (line.Loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2 || !(line.Width > 0.0f)) return;
    size_t n = pts.size();
    std::vector<float> dist(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        dist[i] = dist[i - 1] + glm::distance(pts[i - 1], pts[i]);
    float length = dist.back();
    float w0 = line.Width * 0.5f, w1 = (line.EndWidth >= 0.0f ? line.EndWidth : line.Width) * 0.5f;
    bool caps = line.RoundCaps && !line.Loop;
    auto sideAt = [&](const glm::vec3& p, const glm::vec3& dir) {
        glm::vec3 facing = line.Alignment == LineAlignment::Flat              ? line.Normal
                           : m.Cam.Projection == ProjectionType::Orthographic ? -m.Cam.Forward()
                                                                              : m.Cam.Position - p;
        glm::vec3 s = glm::cross(dir, facing);
        float l = glm::length(s);
        return l > 1e-6f ? s / l : glm::vec3(0, 1, 0);
    };
    size_t first = m.LineVertices.size();
    glm::vec4 colorA = line.StartColor * glm::vec4(glm::vec3(line.Intensity), 1.0f);
    glm::vec4 colorB = line.EndColor * glm::vec4(glm::vec3(line.Intensity), 1.0f);
    struct Pair {
        LineVertex L, R;
    };
    std::vector<Pair> pairs;
    pairs.reserve(n + 2);
    auto makePair = [&](const glm::vec3& p, const glm::vec3& side, float along, float t, float extend) {
        float hw = glm::mix(w0, w1, t);
        glm::vec4 c = glm::mix(colorA, colorB, t);
        Pair pr;
        glm::vec4 dash(line.DashLength, line.DashLength > 0.0f ? std::max(line.GapLength, 0.0f) : 0.0f,
                       line.DashOffset, 0.0f);
        pr.L = {p + side * hw * extend, c, glm::vec4(along, hw * extend, length, hw), dash};
        pr.R = {p - side * hw * extend, c, glm::vec4(along, -hw * extend, length, hw), dash};
        return pr;
    };
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 dirIn = i > 0 ? glm::normalize(pts[i] - pts[i - 1]) : glm::normalize(pts[1] - pts[0]);
        glm::vec3 dirOut = i + 1 < n ? glm::normalize(pts[i + 1] - pts[i]) : dirIn;
        if (line.Loop && (i == 0 || i == n - 1)) {
            dirIn = glm::normalize(pts[n - 1] - pts[n - 2]);
            dirOut = glm::normalize(pts[1] - pts[0]);
        }
        glm::vec3 tangent = dirIn + dirOut;
        tangent = glm::dot(tangent, tangent) > 1e-8f ? glm::normalize(tangent) : dirOut;
        glm::vec3 side = sideAt(pts[i], tangent);
        glm::vec3 segSide = sideAt(pts[i], dirOut);
        // Miter: keep the strip's width constant through the bend, within reason.
        float miter = 1.0f / std::max(std::abs(glm::dot(side, segSide)), 0.35f);
        float t = length > 0.0f ? dist[i] / length : 0.0f;
        if (caps && i == 0) {
            float hw = w0;
            pairs.push_back(makePair(pts[0] - dirOut * hw, side, -hw, 0.0f, 1.0f));
        }
        pairs.push_back(makePair(pts[i], side, dist[i], t, miter));
        if (caps && i == n - 1) {
            float hw = w1;
            pairs.push_back(makePair(pts[i] + dirIn * hw, side, length + hw, 1.0f, 1.0f));
        }
    }
    for (size_t i = 0; i + 1 < pairs.size(); ++i) {
        const Pair &a = pairs[i], &b = pairs[i + 1];
        m.LineVertices.insert(m.LineVertices.end(), {a.L, a.R, b.R, a.L, b.R, b.L});
    }
    m.LineRanges.push_back({first, m.LineVertices.size() - first, line.Layer, line.DepthTest});
}

void Renderer::SubmitParticles(const ParticleWorld& particles) {
    if (!impl->InFrame) return;
    particles.Collect(impl->ParticleViews);
}

void Renderer::SubmitGlyphs(const GlyphRun& run) {
    Impl& m = *impl;
    if (!m.InFrame || !run.Atlas || run.Quads.empty()) return;
    GlyphBucket* bucket = nullptr;
    for (auto& b : m.Glyphs)
        if (b.Atlas == run.Atlas && b.DepthTest == run.DepthTest && b.Layer == run.Layer) bucket = &b;
    if (!bucket) {
        m.Glyphs.push_back({run.Atlas, run.DepthTest, run.Layer, {}});
        bucket = &m.Glyphs.back();
    }
    glm::vec3 origin(run.Model[3]);
    glm::vec3 ax, ay;
    if (run.Facing == GlyphFacing::Billboard) {
        float scale = glm::length(glm::vec3(run.Model[0]));
        ax = m.Cam.Right() * scale;
        ay = m.Cam.Up() * scale;
    } else {
        ax = glm::vec3(run.Model[0]);
        ay = glm::vec3(run.Model[1]);
    }
    glm::vec4 intensity(glm::vec3(run.Intensity), 1.0f);
    for (const GlyphQuad& q : run.Quads) {
        glm::vec4 c = q.Color * intensity;
        auto at = [&](float x, float y) { return origin + ax * x + ay * y; };
        GlyphVertex v0{at(q.Min.x, q.Min.y), {q.UvMin.x, q.UvMin.y}, c};
        GlyphVertex v1{at(q.Max.x, q.Min.y), {q.UvMax.x, q.UvMin.y}, c};
        GlyphVertex v2{at(q.Max.x, q.Max.y), {q.UvMax.x, q.UvMax.y}, c};
        GlyphVertex v3{at(q.Min.x, q.Max.y), {q.UvMin.x, q.UvMax.y}, c};
        bucket->Vertices.insert(bucket->Vertices.end(), {v0, v1, v2, v0, v2, v3});
    }
}

void Renderer::EndFrame() {
    Impl& m = *impl;
    if (!m.InFrame) return;
    m.InFrame = false;
    auto startTime = std::chrono::steady_clock::now();
    stats = FrameStats{};
    m.EnsureTargets(m.FrameSize);
    glm::ivec2 size = m.Size;
    Camera cam = m.Cam;
    // The camera draws into the whole output image; its pixel rect only serves the point conversions.
    glm::mat4 viewProj = cam.ViewProjectionMatrix();

    // ---- Batches ----------------------------------------------------------------------------
    std::vector<uint32_t> order(m.Opaque.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const MeshRecord &x = m.Opaque[a], &y = m.Opaque[b];
        if (x.Queue != y.Queue) return x.Queue < y.Queue;
        if (x.Layer != y.Layer) return x.Layer < y.Layer;
        if (x.Mat != y.Mat) return x.Mat < y.Mat;
        if (x.MeshPtr != y.MeshPtr) return x.MeshPtr < y.MeshPtr;
        if (x.Tex != y.Tex) return x.Tex < y.Tex;
        return x.CastShadows < y.CastShadows;
    });
    std::vector<uint32_t> torder(m.Transparent.size());
    std::iota(torder.begin(), torder.end(), 0u);
    std::stable_sort(torder.begin(), torder.end(), [&](uint32_t a, uint32_t b) {
        const MeshRecord &x = m.Transparent[a], &y = m.Transparent[b];
        if (x.Queue != y.Queue) return x.Queue < y.Queue;
        if (x.Layer != y.Layer) return x.Layer < y.Layer;
        return x.Depth > y.Depth;
    });

    auto& staging = m.InstanceStaging;
    staging.clear();
    staging.reserve(m.Opaque.size() + m.Transparent.size());
    auto buildBatches = [&](const std::vector<MeshRecord>& records, const std::vector<uint32_t>& ord,
                            std::vector<Batch>& out) {
        for (uint32_t idx : ord) {
            const MeshRecord& r = records[idx];
            if (!out.empty()) {
                Batch& b = out.back();
                if (b.MeshPtr == r.MeshPtr && b.Mat == r.Mat && b.Tex == r.Tex &&
                    b.CastShadows == r.CastShadows && b.First + b.Count == staging.size()) {
                    b.Count++;
                    staging.push_back(r.Instance);
                    continue;
                }
            }
            out.push_back({r.MeshPtr, r.Mat, r.Tex, staging.size(), 1, r.CastShadows});
            staging.push_back(r.Instance);
        }
    };
    std::vector<Batch> opaqueBatches, transparentBatches, outlineBatches;
    buildBatches(m.Opaque, order, opaqueBatches);
    buildBatches(m.Transparent, torder, transparentBatches);
    // Outlines: one instanced hull draw per mesh, width scaled from the 1920-pixel reference height.
    {
        std::vector<const MeshRecord*> outlined;
        for (auto* list : {&m.Opaque, &m.Transparent})
            for (auto& r : *list)
                if (r.Outline.Enabled && r.Outline.Width > 0.0f && r.Outline.Color.a > 0.0f)
                    outlined.push_back(&r);
        std::stable_sort(outlined.begin(), outlined.end(),
                         [](auto* a, auto* b) { return a->MeshPtr < b->MeshPtr; });
        float pxScale = static_cast<float>(size.y) / 1920.0f;
        for (auto* r : outlined) {
            InstanceData d = r->Instance;
            d.Color = r->Outline.Color;
            d.Surface = glm::vec4(0.0f, 0.0f, r->Outline.Width * pxScale, 0.0f);
            if (outlineBatches.empty() || outlineBatches.back().MeshPtr != r->MeshPtr)
                outlineBatches.push_back({r->MeshPtr, nullptr, nullptr, staging.size(), 0, false});
            outlineBatches.back().Count++;
            staging.push_back(d);
        }
    }
    m.UploadInstances(staging);
    stats.Batches = static_cast<int>(opaqueBatches.size() + transparentBatches.size());
    stats.Instances = static_cast<int>(m.Opaque.size() + m.Transparent.size());

    // ---- Shadow map ---------------------------------------------------------------------------
    glm::vec3 lightDir = glm::normalize(environment.LightDirection);
    if (!std::isfinite(lightDir.x)) lightDir = glm::vec3(0, -1, 0);
    glm::mat4 shadowMatrix(1.0f);
    bool shadows = environment.Shadows && m.ShadowSize > 0 && environment.ShadowStrength > 0.0f;
    if (shadows) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        bool any = false;
        for (auto& r : m.Opaque) {
            if (!r.CastShadows) continue;
            glm::vec3 bmin = r.MeshPtr->BoundsMin(), bmax = r.MeshPtr->BoundsMax();
            for (int c = 0; c < 8; ++c) {
                glm::vec3 p((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
                glm::vec3 w = glm::vec3(r.Instance.Model * glm::vec4(p, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            any = true;
        }
        shadows = any;
        if (any) {
            glm::vec3 centre = (lo + hi) * 0.5f;
            float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
            glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            glm::mat4 lightView = glm::lookAt(centre - lightDir * (radius + 1.0f), centre, up);
            // Far reaches well past the casters so floors below them receive shadow.
            glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 2.0f + 30.0f);
            glm::mat4 lightViewProj = lightProj * lightView;
            glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
            shadowMatrix = bias * lightViewProj;
            glBindFramebuffer(GL_FRAMEBUFFER, m.ShadowFbo);
            glViewport(0, 0, m.ShadowSize, m.ShadowSize);
            glDisable(GL_BLEND);
            glDisable(GL_STENCIL_TEST);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 2.0f);
            glDisable(GL_CULL_FACE);
            m.Depth.Use();
            m.Depth.Set("uViewProj", lightViewProj);
            for (auto& b : opaqueBatches)
                if (b.CastShadows) m.DrawBatch(b, m.Depth, stats);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }

    // ---- Scene --------------------------------------------------------------------------------
    glBindFramebuffer(GL_FRAMEBUFFER, m.MsFbo);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // Background gradient.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    m.Background.Use();
    m.Background.Set("uTop", SrgbToLinear(environment.BackgroundTop));
    m.Background.Set("uBottom", SrgbToLinear(environment.BackgroundBottom));
    m.Background.Set("uAspect", static_cast<float>(size.x) / size.y);
    glBindVertexArray(m.EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.DrawCalls++;

    auto setupMeshProgram = [&](Program& p) {
        p.Use();
        p.Set("uViewProj", viewProj);
        p.Set("uTargetSize", glm::vec2(size));
        p.Set("uCameraPos", cam.Position);
        p.Set("uLightDir", -lightDir);
        p.Set("uLightColor", SrgbToLinear(environment.LightColor) * environment.LightIntensity);
        p.Set("uAmbSky", SrgbToLinear(environment.AmbientSky) * environment.AmbientIntensity);
        p.Set("uAmbEquator", SrgbToLinear(environment.AmbientEquator) * environment.AmbientIntensity);
        p.Set("uAmbGround", SrgbToLinear(environment.AmbientGround) * environment.AmbientIntensity);
        p.Set("uReflection", environment.ReflectionIntensity);
        p.Set("uShadowMatrix", shadowMatrix);
        p.Set("uShadowStrength", shadows ? glm::clamp(environment.ShadowStrength, 0.0f, 1.0f) : 0.0f);
        p.Set("uShadowTexel", glm::vec2(1.0f / std::max(m.ShadowSize, 1)));
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.ShadowTex);
    glActiveTexture(GL_TEXTURE0);
    setupMeshProgram(m.Lit);
    setupMeshProgram(m.Unlit);

    auto applyMaterialState = [&](const Material& mat, bool transparent) {
        if (mat.Cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(mat.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        if (transparent) {
            glEnable(GL_BLEND);
            if (mat.Blend == BlendMode::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
    };
    auto drawMeshBatches = [&](const std::vector<Batch>& batches, bool transparent) {
        Program* current = nullptr;
        for (auto& b : batches) {
            Program& p = b.Mat->Shader == ShaderKind::Unlit ? m.Unlit : m.Lit;
            if (&p != current) {
                p.Use();
                current = &p;
            }
            applyMaterialState(*b.Mat, transparent);
            glBindTexture(GL_TEXTURE_2D, b.Tex ? b.Tex->Handle() : m.White->Handle());
            m.DrawBatch(b, p, stats);
        }
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    drawMeshBatches(opaqueBatches, false);
    glDisable(GL_CULL_FACE);

    // Labels sit on surfaces: depth-tested without writing depth, pulled slightly towards the camera.
    auto drawGlyphs = [&](bool depthTested) {
        std::vector<GlyphBucket*> buckets;
        for (auto& b : m.Glyphs)
            if (b.DepthTest == depthTested && !b.Vertices.empty()) buckets.push_back(&b);
        if (buckets.empty()) return;
        std::stable_sort(buckets.begin(), buckets.end(),
                         [](auto* a, auto* b) { return a->Layer < b->Layer; });
        m.Glyph.Use();
        m.Glyph.Set("uViewProj", viewProj);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        if (depthTested) {
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glBindVertexArray(m.GlyphVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.GlyphVbo);
        for (auto* b : buckets) {
            auto tex = b->Atlas->Upload();
            if (!tex) continue;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex->Handle());
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->Vertices.size() * sizeof(GlyphVertex)),
                         b->Vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b->Vertices.size()));
            stats.DrawCalls++;
            stats.Glyphs += static_cast<int>(b->Vertices.size() / 6);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_DEPTH_TEST);
    };
    drawGlyphs(true);

    // Outlines: mark the objects in the stencil, then draw their widened hulls outside the marks.
    if (!outlineBatches.empty()) {
        glEnable(GL_STENCIL_TEST);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        m.Depth.Use();
        m.Depth.Set("uViewProj", viewProj);
        for (auto& b : outlineBatches)
            m.DrawBatch(b, m.Depth, stats);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0x00);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m.Outline.Use();
        m.Outline.Set("uViewProj", viewProj);
        m.Outline.Set("uTargetSize", glm::vec2(size));
        for (auto& b : outlineBatches)
            m.DrawBatch(b, m.Outline, stats);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glEnable(GL_DEPTH_TEST);
    }

    // Transparent meshes, back to front.
    glDepthMask(GL_FALSE);
    if (!transparentBatches.empty()) {
        drawMeshBatches(transparentBatches, true);
        glDisable(GL_CULL_FACE);
    }

    // Lines.
    if (!m.LineRanges.empty()) {
        std::stable_sort(m.LineRanges.begin(), m.LineRanges.end(),
                         [](auto& a, auto& b) { return a.Layer < b.Layer; });
        m.Line.Use();
        m.Line.Set("uViewProj", viewProj);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(m.LineVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.LineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.LineVertices.size() * sizeof(LineVertex)),
                     m.LineVertices.data(), GL_STREAM_DRAW);
        for (auto& r : m.LineRanges) {
            if (r.DepthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.First), static_cast<GLsizei>(r.Count));
            stats.DrawCalls++;
        }
        stats.Lines = static_cast<int>(m.LineRanges.size());
        glEnable(GL_DEPTH_TEST);
    }

    // Particles: one premultiplied draw, sorted back to front.
    if (!m.ParticleViews.empty()) {
        auto& views = m.ParticleViews;
        glm::vec3 fwd = cam.Forward();
        std::vector<float> depth(views.size());
        for (size_t i = 0; i < views.size(); ++i)
            depth[i] = glm::dot(views[i].Position - cam.Position, fwd);
        std::vector<uint32_t> pord(views.size());
        std::iota(pord.begin(), pord.end(), 0u);
        std::sort(pord.begin(), pord.end(), [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
        auto& ps = m.ParticleStaging;
        ps.clear();
        ps.reserve(views.size());
        for (uint32_t i : pord) {
            const ParticleView& v = views[i];
            if (depth[i] < cam.NearClip) continue;
            ps.push_back({glm::vec4(v.Position, v.Size), v.Color, glm::vec4(v.Velocity, v.Stretch),
                          glm::vec4(v.Rotation, static_cast<float>(v.Sprite), v.FlipScale,
                                    v.Blend == ParticleBlend::Additive ? 1.0f : 0.0f)});
        }
        if (!ps.empty()) {
            m.Particle.Use();
            m.Particle.Set("uViewProj", viewProj);
            m.Particle.Set("uCamRight", cam.Right());
            m.Particle.Set("uCamUp", cam.Up());
            m.Particle.Set("uCamPos", cam.Position);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glBindVertexArray(m.ParticleVao);
            glBindBuffer(GL_ARRAY_BUFFER, m.ParticleVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ps.size() * sizeof(ParticleInstance)),
                         ps.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps.size()));
            stats.DrawCalls++;
            stats.Particles = static_cast<int>(ps.size());
        }
    }

    drawGlyphs(false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // ---- Resolve, bloom, composite -------------------------------------------------------------
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.MsFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.Scene.Fbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindVertexArray(m.EmptyVao);

    auto fullscreen = [&](const RenderTarget& target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.Fbo);
        glViewport(0, 0, target.Size.x, target.Size.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.DrawCalls++;
    };
    int iterations = 0;
    float sampleScale = 1.0f;
    bool bloomOn = bloom.Enabled && bloom.Intensity > 0.0f && !m.BloomDown.empty();
    if (bloomOn) {
        // The glow's reach follows the diffusion independent of resolution: each step of diffusion
        // adds one level of the pyramid, the fraction widens the last upsampling filter.
        glm::ivec2 half = m.BloomDown[0].Size;
        float logh = std::log2(static_cast<float>(std::max(half.x, half.y))) +
                     std::min(std::max(bloom.Diffusion, 1.0f), 10.0f) - 10.0f;
        int loghI = static_cast<int>(std::floor(logh));
        iterations = std::clamp(loghI, 1, static_cast<int>(m.BloomDown.size()));
        sampleScale = 0.5f + logh - static_cast<float>(loghI);
        float knee = std::max(bloom.Threshold * std::clamp(bloom.SoftKnee, 0.0f, 1.0f), 1e-5f);
        m.Prefilter.Use();
        m.Prefilter.Set("uTexel", 1.0f / glm::vec2(size));
        m.Prefilter.Set("uThreshold",
                        glm::vec4(bloom.Threshold, bloom.Threshold - knee, knee * 2.0f, 0.25f / knee));
        m.Prefilter.Set("uClamp", std::max(bloom.Clamp, 0.01f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.Scene.Texture);
        fullscreen(m.BloomDown[0]);
        m.Down.Use();
        for (int i = 1; i < iterations; ++i) {
            m.Down.Set("uTexel", 1.0f / glm::vec2(m.BloomDown[i - 1].Size));
            glBindTexture(GL_TEXTURE_2D, m.BloomDown[i - 1].Texture);
            fullscreen(m.BloomDown[i]);
        }
        m.Up.Use();
        m.Up.Set("uSampleScale", sampleScale);
        GLuint last = m.BloomDown[iterations - 1].Texture;
        glm::ivec2 lastSize = m.BloomDown[iterations - 1].Size;
        for (int i = iterations - 2; i >= 0; --i) {
            m.Up.Set("uTexel", 1.0f / glm::vec2(lastSize));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m.BloomDown[i].Texture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, last);
            fullscreen(m.BloomUp[i]);
            last = m.BloomUp[i].Texture;
            lastSize = m.BloomUp[i].Size;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, last);
        m.CompositeProg.Use();
        m.CompositeProg.Set("uTexel", 1.0f / glm::vec2(lastSize));
    } else {
        m.CompositeProg.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.White->Handle());
        m.CompositeProg.Set("uTexel", glm::vec2(1.0f));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.Scene.Texture);
    glActiveTexture(GL_TEXTURE0);
    m.CompositeProg.Set("uBloomOn", bloomOn ? 1.0f : 0.0f);
    m.CompositeProg.Set("uBloomIntensity", bloom.Intensity);
    m.CompositeProg.Set("uBloomTint", SrgbToLinear(bloom.Tint));
    m.CompositeProg.Set("uSampleScale", sampleScale);
    m.CompositeProg.Set("uExposure", environment.Exposure);
    m.CompositeProg.Set("uVignette", glm::clamp(environment.Vignette, 0.0f, 1.0f));
    m.CompositeProg.Set("uAspect", static_cast<float>(size.x) / size.y);
    fullscreen(m.Output);

    // ---- Overlays -------------------------------------------------------------------------------
    if (!m.Overlays.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, m.Output.Fbo);
        glViewport(0, 0, size.x, size.y);
        m.SpriteBackend.TargetSize = size;
        m.SpriteBackend.DrawCallCounter = &stats.DrawCalls;
        SpriteBatch sprites(&m.SpriteBackend);
        OverlayContext ctx{size, &sprites};
        auto overlays = m.Overlays; // a pass may add or remove passes
        for (auto& o : overlays) {
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDisable(GL_STENCIL_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindFramebuffer(GL_FRAMEBUFFER, m.Output.Fbo);
            glViewport(0, 0, size.x, size.y);
            o.Pass(ctx);
            sprites.Flush();
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats.EndFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
}

void Renderer::Present() {
    Impl& m = *impl;
    if (!m.Output.Fbo) return;
    glm::ivec2 win = m.Device->DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.Output.Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLenum filter = win == m.Size ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, m.Size.x, m.Size.y, 0, 0, win.x, win.y, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Renderer::CaptureFrame() const {
    const Impl& m = *impl;
    if (!m.Output.Fbo) return {};
    Image img(m.Size.x, m.Size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.Output.Fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.Size.x, m.Size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return img;
}

// -------------------------------------------------------------------------------------------------
// SpriteBatch

void SpriteBatch::Push(const Vertex (&v)[4], const Texture* texture) {
    if (runs.empty() || runs.back().Tex != texture || runs.back().Clip != clip)
        runs.push_back({texture, clip, vertices.size(), 0});
    vertices.insert(vertices.end(), std::begin(v), std::end(v));
    runs.back().Count += 4;
}

void SpriteBatch::Draw(const SpriteQuad& q, const Texture* texture) {
    Vertex v[4] = {{q.Min, q.UvMin, q.Color},
                   {{q.Max.x, q.Min.y}, {q.UvMax.x, q.UvMin.y}, q.Color},
                   {q.Max, q.UvMax, q.Color},
                   {{q.Min.x, q.Max.y}, {q.UvMin.x, q.UvMax.y}, q.Color}};
    Push(v, texture);
}

void SpriteBatch::DrawQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                           const Texture* texture) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i], uvs[i], color};
    Push(v, texture);
}

void SpriteBatch::SetClipRect(std::optional<glm::ivec4> rect) {
    clip = rect;
}

void SpriteBatch::Flush() {
    if (runs.empty() || !backend) {
        vertices.clear();
        runs.clear();
        return;
    }
    Backend& b = *backend;
    size_t quads = vertices.size() / 4;
    std::vector<uint32_t> indices;
    indices.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q) {
        uint32_t base = q * 4;
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glBindVertexArray(b.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    b.Prog->Use();
    b.Prog->Set("uTargetSize", glm::vec2(b.TargetSize));
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& r : runs) {
        const Texture* t = r.Tex ? r.Tex : b.White;
        glBindTexture(GL_TEXTURE_2D, t->Handle());
        b.Prog->Set("uTextureSrgb", r.Tex && r.Tex->Settings().Srgb ? 1.0f : 0.0f);
        if (r.Clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.Clip->x, r.Clip->y, std::max(r.Clip->z, 0), std::max(r.Clip->w, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.Count / 4 * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(r.First / 4 * 6 * sizeof(uint32_t)));
        drawCalls++;
        if (b.DrawCallCounter) (*b.DrawCallCounter)++;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    vertices.clear();
    runs.clear();
}

} // namespace Engine::Render
