/*
 * Sets up the GL programs, buffers and vertex arrays, turns submitted items into per-frame
 * records, and drives the passes that draw them. BeginFrame stores the camera and empties the
 * lists; the submit methods then resolve materials, build line geometry and pack glyph quads into
 * CPU vectors, without drawing. EndFrame runs the passes over those vectors and leaves the result
 * in the output target, which Present blits to the window and CaptureFrame reads back. The InFrame
 * flag ties this together: outside a frame, submissions and EndFrame return without effect. Line
 * and billboard geometry is computed from the stored camera at submission, so BeginFrame must come
 * first.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererInternal.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

#include <chrono>

namespace Engine::Render {

using namespace Detail;

namespace {

// Both stages get the same text in front of their own source. The version line must come first in
// GLSL, and the defines must precede the shared code so that its conditional parts see them. The
// ES header also sets default precisions, since ES fragment shaders have none for float or
// sampler2DShadow.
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

} // namespace

bool Renderer::Impl::Build() {
    namespace S = Detail::Shaders;
    // The &= form does not short-circuit, so a failed program does not stop the following ones
    // from being built, and one run tries the whole set.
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
    // Leaving here means no buffer or vertex array exists yet; their names are still 0.
    if (!ok) return false;

    // Samplers that never change unit.
    for (Program* p : {&Lit, &Unlit}) {
        // glUniform calls act on the program in use, and the values are stored in that program, so
        // setting the sampler units once here lasts for its lifetime.
        p->Use();
        p->Set("uMainTex", 0);
        p->Set("uShadowMap", 1);
    }
    Glyph.Use();
    Glyph.Set("uAtlas", 0);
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

    // Only a name for now; UploadInstances gives the buffer its storage. The empty vertex array
    // exists because a core profile refuses to draw with none bound, even when a shader reads no
    // attributes.
    glGenBuffers(1, &InstanceVbo);
    glGenVertexArrays(1, &EmptyVao);

    // Lines and glyphs: plain streamed vertices.
    glGenVertexArrays(1, &LineVao);
    glGenBuffers(1, &LineVbo);
    glBindVertexArray(LineVao);
    glBindBuffer(GL_ARRAY_BUFFER, LineVbo);
    for (GLuint i = 0; i < 4; ++i)
        glEnableVertexAttribArray(i);
    // A pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment into the bound
    // vertex array. Streaming new data into the same buffer name later therefore needs no new
    // pointer setup, but changing LineVertex means changing these four calls.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          (void*)offsetof(LineVertex, Position));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, Color));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, Line));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, Dash));

    // Glyphs: one instance per quad, the corners made in the vertex shader.
    glGenVertexArrays(1, &GlyphVao);
    glGenBuffers(1, &GlyphVbo);
    glBindVertexArray(GlyphVao);
    glBindBuffer(GL_ARRAY_BUFFER, GlyphVbo);
    // Float count and byte offset per attribute; the index is the shader location, so the order
    // matters. The counts add up to 4+4+4+4+3+3 = 22 floats, the 88 bytes asserted for
    // GlyphInstance.
    const std::pair<GLint, size_t> glyphAttributes[] = {
        {4, offsetof(GlyphInstance, Rect)},  {4, offsetof(GlyphInstance, UvRect)},
        {4, offsetof(GlyphInstance, Color)}, {4, offsetof(GlyphInstance, Origin)},
        {3, offsetof(GlyphInstance, AxisX)}, {3, offsetof(GlyphInstance, AxisY)}};
    for (GLuint i = 0; i < std::size(glyphAttributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, glyphAttributes[i].first, GL_FLOAT, GL_FALSE, sizeof(GlyphInstance),
                              reinterpret_cast<const void*>(glyphAttributes[i].second));
        // Divisor 1 advances the attribute once per instance instead of once per vertex, so the
        // corners of a quad all read the same GlyphInstance.
        glVertexAttribDivisor(i, 1);
    }

    // Particles: one quad, instanced.
    glGenVertexArrays(1, &ParticleVao);
    glGenBuffers(1, &ParticleQuadVbo);
    glGenBuffers(1, &ParticleVbo);
    glBindVertexArray(ParticleVao);
    // Two triangles covering -1..1 on both axes, stored once and shared by the particle instances.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, ParticleQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
    // Location 0 holds the corner, so the instance data takes 1 to 4. The offsets step by one
    // vec4, which relies on ParticleInstance being four vec4 fields with nothing between them.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              (void*)(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(1 + i, 1);
    }

    glBindVertexArray(0);

    // Stands in wherever a texture is absent: sampling it gives 1, which leaves a multiplied
    // colour unchanged. A single texel has no smaller levels, hence no mipmaps.
    Image white(1, 1, glm::u8vec4(255));
    TextureSettings ws;
    ws.Mipmaps = false;
    White = Texture::Create(white, ws);

    // Shadow map: a depth texture compared in the shader (sampler2DShadow).
    Shadow.Create(std::clamp(Settings.ShadowMapSize, 256, 4096));

    // HDR needs float colour targets; an ES device without them renders in 8 bits.
    if (Api == GraphicsApi::OpenGLES30 && !epoxy_has_gl_extension("GL_EXT_color_buffer_float") &&
        !epoxy_has_gl_extension("GL_EXT_color_buffer_half_float")) {
        Log::Warn("renderer: no float colour targets, rendering without HDR");
        // An 8-bit normalised target clips what is written to 0..1, so brightness above 1 is lost
        // before the bloom sees it.
        Targets.SceneFormat = GL_RGBA8;
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when its
    // bounds cross. A setting of 4 on a device offering 2 gives 2; a setting of 0 gives 1.
    Targets.Samples = std::clamp(Settings.Samples, 1, std::max(1, static_cast<int>(maxSamples)));
    return true;
}

void Renderer::Impl::Release() {
    // GL names mean something only in the context that made them. Once that context is gone there
    // is nothing left to delete, and the same numbers may name objects of a newer one.
    if (!GraphicsDevice::IsContextAlive(Epoch)) return;
    Targets.Release();
    for (Program* p : {&Lit, &Unlit, &Outline, &Depth, &Background, &Line, &Glyph, &Particle, &Prefilter,
                       &Down, &Up, &CompositeProg})
        if (p->Id) glDeleteProgram(p->Id);
    GLuint buffers[] = {InstanceVbo, LineVbo, GlyphVbo, ParticleQuadVbo, ParticleVbo};
    // glDeleteBuffers and glDeleteVertexArrays ignore the name 0, so this also works when Build
    // stopped before making them.
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    GLuint arrays[] = {EmptyVao, LineVao, GlyphVao, ParticleVao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
    Shadow.Release();
}

// Returns a raw pointer that must outlive the frame's draws, so each branch relies on an owner
// elsewhere: White, FrameTextures or TextureCache. A missing slot, or one with neither object nor
// path, gives white.
const Texture* Renderer::Impl::ResolveTexture(const TextureSlot* slot, Renderer& r) {
    if (!slot) return White.get();
    if (slot->Object) {
        // Holds a reference so the caller may drop its texture before EndFrame. Only the last
        // entry is compared, which is cheap and catches runs of equal textures: submitting A, A,
        // B, A stores A, B, A. BeginFrame releases them.
        if (FrameTextures.empty() || FrameTextures.back() != slot->Object)
            FrameTextures.push_back(slot->Object);
        return slot->Object.get();
    }
    if (slot->Path.empty()) return White.get();
    // The returned shared_ptr is a temporary; the pointer stays valid because the cache keeps its
    // own reference.
    return r.LoadTexture(slot->Path, slot).get();
}

void Renderer::Impl::UploadInstances(const std::vector<InstanceData>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    // Counting at least one instance keeps the buffer from having zero size on an empty frame.
    size_t bytes = std::max<size_t>(data.size(), 1) * sizeof(InstanceData);
    // Orphan the old storage each frame so the driver never waits for the GPU.
    if (bytes > InstanceCapacity) InstanceCapacity = std::max(bytes, InstanceCapacity * 2);
    // The whole capacity is allocated again, not just the bytes in use. Capacity at least doubles
    // when exceeded and never shrinks: with 128-byte instances, 100 of them reserve 12800 bytes,
    // and 101 on a later frame raise that to 25600.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(InstanceCapacity), nullptr, GL_STREAM_DRAW);
    if (!data.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(InstanceData)),
                        data.data());
}

// Points the instance attributes of the bound vertex array at a batch's first record. Shifting the
// pointers replaces a base-instance draw, which neither GL 3.3 nor ES 3.0 has in core. Locations 4
// to 7 are the matrix columns, then colour, emission, surface and texture transform: for
// firstInstance 10 the base is 1280, and colour at location 8 starts at 1280 + 64 = 1344.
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

// The program, its uniforms and textures must be set by the caller. The mesh's vertex array has to
// be bound before the instance attributes, since those are recorded into it, and it also supplies
// the index buffer that the null offset refers to.
void Renderer::Impl::DrawBatch(const Batch& b, FrameStats& stats) {
    glBindVertexArray(b.MeshPtr->VertexArray());
    BindInstanceAttributes(b.First);
    glDrawElementsInstanced(GL_TRIANGLES, b.MeshPtr->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.Count));
    stats.DrawCalls++;
    // Counts drawn triangles, not unique ones: a 12-triangle mesh with 50 instances adds 600.
    stats.Triangles += b.MeshPtr->TriangleCount() * static_cast<int>(b.Count);
}

// Sets only the framebuffer and viewport. The caller must already have bound the program, a vertex
// array, the source textures and the blend state. Three vertices are enough because one oversized
// triangle can cover the target without a diagonal seam.
void Renderer::Impl::DrawFullscreen(const RenderTarget& target, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.Fbo);
    glViewport(0, 0, target.Size.x, target.Size.y);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.DrawCalls++;
}

// -------------------------------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::Create(GraphicsDevice& device, const RendererSettings& settings) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl = std::make_unique<Impl>();
    r->impl->Device = &device;
    r->impl->Api = device.Api();
    r->impl->Settings = settings;
    if (r->impl->Settings.AssetsRoot.empty()) r->impl->Settings.AssetsRoot = ORVANE_DEFAULT_ASSETS_DIR;
    // Recorded before Build, because Release compares it on the failure path too.
    r->impl->Epoch = GraphicsDevice::ContextEpoch();
    r->impl->Default.Name = "Default";
    if (!r->impl->Build()) {
        Log::Error("renderer: cannot build its shaders");
        r->impl->Release();
        return nullptr;
    }
    return r;
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete Impl
// type.
Renderer::~Renderer() {
    if (impl) impl->Release();
}

const std::shared_ptr<Texture>& Renderer::WhiteTexture() const {
    return impl->White;
}
const Material& Renderer::DefaultMaterial() const {
    return impl->Default;
}

// The path alone is the cache key, so the filter and wrap of the first request hold for later
// requests of the same path, whatever sampling they pass.
std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& resourcePath, const TextureSlot* sampling) {
    auto it = impl->TextureCache.find(resourcePath);
    if (it != impl->TextureCache.end()) return it->second;
    std::filesystem::path file = impl->Settings.AssetsRoot / resourcePath;
    // "Pictures/Ship" becomes "Pictures/Ship.png", while a path that already has an extension is
    // used as it is. Anything after a dot in the file name counts as an extension.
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
    // Failures are cached as white too; otherwise an item submitted each frame would retry the
    // disk and log again each time.
    impl->TextureCache[resourcePath] = tex;
    return tex;
}

void Renderer::BeginFrame(const Camera& camera, glm::ivec2 targetSize) {
    Impl& m = *impl;
    if (m.InFrame) Log::Warn("renderer: BeginFrame without EndFrame; the previous frame is dropped");
    m.InFrame = true;
    m.Cam = camera;
    // A minimised window may report 0x0, which cannot back a render target; it becomes 1x1 here.
    m.FrameSize = glm::clamp(targetSize, glm::ivec2(1), glm::ivec2(8192));
    m.Opaque.clear();
    m.Transparent.clear();
    m.FrameTextures.clear();
    m.LineVertices.clear();
    m.LineRanges.clear();
    for (GlyphBucket& b : m.Glyphs) {
        // Clearing keeps the vector's capacity and the move passes the allocation on. This has to
        // run before Glyphs.clear(), which would free it.
        b.Instances.clear();
        m.SpareGlyphStorage.push_back(std::move(b.Instances));
    }
    m.Glyphs.clear();
    m.ParticleViews.clear();
}

// The submitted records stay in their lists until the next BeginFrame clears them; with the flag
// down, EndFrame returns before touching the output.
void Renderer::DiscardFrame() {
    impl->InFrame = false;
}

// Flattens an item into a MeshRecord: overrides are resolved to plain values now, so the property
// block is not needed afterwards, while the mesh and material are kept as pointers. The record
// goes to exactly one of the two lists, which are sorted by different rules.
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
        // Distance along the view direction, not straight-line distance, measured from the centre
        // of the mesh bounds in world space. With the camera at the origin and Forward (0, 0, -1),
        // a centre at (3, 0, -5) gives 5; behind the camera the value is negative.
        r.Depth = glm::dot(centre - m.Cam.Position, m.Cam.Forward());
        // Overrides the item's own setting: whatever lands in the transparent list casts no
        // shadow.
        r.CastShadows = false;
        m.Transparent.push_back(r);
    } else {
        r.Depth = 0.0f;
        m.Opaque.push_back(r);
    }
}

// Expands a polyline into a flat ribbon: clean the points, measure the length, make a left/right
// vertex pair per point, then join neighbouring pairs with two triangles. The facing is fixed here
// from the frame's camera.
void Renderer::SubmitLine(const LineItem& line) {
    Impl& m = *impl;
    if (!m.InFrame) return;
    std::vector<glm::vec3> pts;
    pts.reserve(line.Points.size() + 1);
    // Points within 1e-5 of the last kept one are dropped, because a zero-length segment has no
    // direction to normalise.
    for (auto& p : line.Points)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
    if (line.Loop && pts.size() > 2) pts.push_back(pts.front());
    // Written as a negated comparison so that a NaN width is rejected along with zero and negative
    // ones.
    if (pts.size() < 2 || !(line.Width > 0.0f)) return;
    size_t n = pts.size();
    // Distance travelled up to each point: (0,0,0), (3,0,0), (3,4,0) gives 0, 3, 7. It drives the
    // width and colour gradient and is passed on in the vertices.
    std::vector<float> dist(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        dist[i] = dist[i - 1] + glm::distance(pts[i - 1], pts[i]);
    float length = dist.back();
    float w0 = line.Width * 0.5f, w1 = (line.EndWidth >= 0.0f ? line.EndWidth : line.Width) * 0.5f;
    bool caps = line.RoundCaps && !line.Loop;
    // Unit vector across the strip, perpendicular to both its direction and its facing. An
    // orthographic camera sees every point along the same direction; a perspective one needs the
    // vector from the point to the camera. When the line runs straight along the facing the cross
    // product vanishes, and world up is used instead of dividing by zero.
    auto sideAt = [&](const glm::vec3& p, const glm::vec3& dir) {
        glm::vec3 facing = line.Alignment == LineAlignment::Flat              ? line.Normal
                           : m.Cam.Projection == ProjectionType::Orthographic ? -m.Cam.Forward()
                                                                              : m.Cam.Position - p;
        glm::vec3 s = glm::cross(dir, facing);
        float l = glm::length(s);
        return l > 1e-6f ? s / l : glm::vec3(0, 1, 0);
    };
    size_t first = m.LineVertices.size();
    // Intensity multiplies only the colour channels; alpha stays as given.
    glm::vec4 colorA = line.StartColor * glm::vec4(glm::vec3(line.Intensity), 1.0f);
    glm::vec4 colorB = line.EndColor * glm::vec4(glm::vec3(line.Intensity), 1.0f);
    struct Pair {
        LineVertex L, R;
    };
    std::vector<Pair> pairs;
    pairs.reserve(n + 2);
    // Here along is the distance on the line, t the 0..1 gradient position and extend a stretch of
    // the half width. The signed offset stored in Line.y is stretched with the position, so it
    // stays a true world distance from the centre line, while Line.w keeps the unstretched half
    // width.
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
        // A closed loop's first and last entries are the same point. Giving both the closing
        // segment as incoming and the first segment as outgoing yields the same side vector, so
        // the ribbon's ends meet without a notch.
        if (line.Loop && (i == 0 || i == n - 1)) {
            dirIn = glm::normalize(pts[n - 1] - pts[n - 2]);
            dirOut = glm::normalize(pts[1] - pts[0]);
        }
        glm::vec3 tangent = dirIn + dirOut;
        // If the line doubles back on itself the two directions cancel out, so the outgoing one is
        // used.
        tangent = glm::dot(tangent, tangent) > 1e-8f ? glm::normalize(tangent) : dirOut;
        glm::vec3 side = sideAt(pts[i], tangent);
        // Side of the outgoing segment alone. Its angle to the averaged side is half the bend: for
        // a flat right-angle turn the dot product is about 0.707 and the pair is widened 1.41
        // times. The 0.35 floor limits this to about 2.86, so sharp turns don't grow long spikes.
        glm::vec3 segSide = sideAt(pts[i], dirOut);
        // Miter: keep the strip's width constant through the bend, within reason.
        float miter = 1.0f / std::max(std::abs(glm::dot(side, segSide)), 0.35f);
        float t = length > 0.0f ? dist[i] / length : 0.0f;
        // Adds a pair half a width beyond the start, and the matching one beyond the end, to make
        // room for the round caps. A line of length 7 and width 0.2 runs from -0.1 to 7.1, so cap
        // pixels are those outside 0..length.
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
    // Separate triangles rather than a strip let many lines share one vertex buffer without
    // joining up. A capped line of 3 points has 5 pairs, so 4 quads and 24 vertices.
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
    // At most one bucket can match, since a new one is made only when none does. A linear search
    // suits the handful of distinct atlas, depth and layer combinations.
    for (auto& b : m.Glyphs)
        if (b.Atlas == run.Atlas && b.DepthTest == run.DepthTest && b.Layer == run.Layer) bucket = &b;
    if (!bucket) {
        m.Glyphs.push_back({run.Atlas, run.DepthTest, run.Layer, {}});
        bucket = &m.Glyphs.back();
        if (!m.SpareGlyphStorage.empty()) {
            // The spare vector was emptied in BeginFrame, so only its capacity is reused.
            bucket->Instances = std::move(m.SpareGlyphStorage.back());
            m.SpareGlyphStorage.pop_back();
        }
    }
    glm::vec3 origin(run.Model[3]);
    glm::vec3 ax, ay;
    if (run.Facing == GlyphFacing::Billboard) {
        // The model's rotation is ignored and its x column's length scales both axes, so a
        // billboard keeps its proportions even under a non-uniform matrix.
        float scale = glm::length(glm::vec3(run.Model[0]));
        ax = m.Cam.Right() * scale;
        ay = m.Cam.Up() * scale;
    } else {
        ax = glm::vec3(run.Model[0]);
        ay = glm::vec3(run.Model[1]);
    }
    const glm::vec4 intensity(glm::vec3(run.Intensity), 1.0f);
    std::vector<GlyphInstance>& out = bucket->Instances;
    // Quads are appended in run order, which keeps rims ahead of the glyphs they surround. The rim
    // shares a vec4 with the origin, and negative values become 0, meaning a plain glyph.
    for (const GlyphQuad& q : run.Quads)
        out.push_back({glm::vec4(q.Min, q.Max), glm::vec4(q.UvMin, q.UvMax), q.Color * intensity,
                       glm::vec4(origin, q.Rim > 0.0f ? q.Rim : 0.0f), ax, ay});
}

void Renderer::EndFrame() {
    Impl& m = *impl;
    if (!m.InFrame) return;
    // Lowered before drawing, so a second EndFrame without a new BeginFrame does nothing.
    m.InFrame = false;
    auto startTime = std::chrono::steady_clock::now();
    stats = FrameStats{};
    // Must precede the view below, which takes its size from the targets.
    m.Targets.Ensure(m.FrameSize);
    // The camera draws into the whole output image; its pixel rect only serves the point conversions.
    SceneView view{m.Cam, m.Cam.ViewProjectionMatrix(), m.Targets.Size, LightDirection(environment)};

    // Batches come first because the shadow and scene passes both draw from the instance buffer
    // filled here; the scene in turn samples the shadow map just made.
    FrameBatches batches = m.BuildBatches(view.Size);
    stats.Batches = static_cast<int>(batches.Opaque.size() + batches.Transparent.size());
    stats.Instances = static_cast<int>(m.Opaque.size() + m.Transparent.size());
    ShadowResult shadow = m.DrawShadowMap(environment, batches, stats);
    m.DrawScene(view, environment, shadow, batches, stats);
    m.ResolveScene();
    BloomResult glow = m.DrawBloom(bloom, stats);
    m.Composite(glow, bloom, environment, stats);

    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Measures the time to issue the commands; the GPU may still be working on them when this is
    // read.
    stats.EndFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
}

void Renderer::Present() {
    Impl& m = *impl;
    // No output target exists until a first EndFrame has made one.
    if (!m.Targets.Output.Fbo) return;
    glm::ivec2 win = m.Device->DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.Targets.Output.Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel. If the window changed after BeginFrame, say a 1280x720
    // image into 1920x1080, the blit stretches it with smoothing. Blits obey the scissor test,
    // which EndFrame switched off.
    GLenum filter = win == m.Targets.Size ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, m.Targets.Size.x, m.Targets.Size.y, 0, 0, win.x, win.y, GL_COLOR_BUFFER_BIT,
                      filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns an empty image before the first drawn frame. glReadPixels waits for the GPU to finish
// the picture, so calling this in a running frame loop stalls it.
Image Renderer::CaptureFrame() const {
    const Impl& m = *impl;
    if (!m.Targets.Output.Fbo) return {};
    Image img(m.Targets.Size.x, m.Targets.Size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.Targets.Output.Fbo);
    // Rows are packed with no padding, matching a pixel array of width times height; GL delivers
    // the bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.Targets.Size.x, m.Targets.Size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return img;
}

} // namespace Engine::Render
