#pragma once
// The frame renderer. Between BeginFrame and EndFrame the caller submits what to draw this frame:
// meshes with a material and per-object overrides (Submit), lines (SubmitLine), particles
// (SubmitParticles) and glyph quads for 3D labels (SubmitGlyphs). EndFrame draws, in this order:
// background, shadow map, opaque meshes (instanced: same mesh + material + texture = one draw call),
// depth-tested labels, outlines, transparent meshes (back to front), lines, particles, labels drawn on
// top, then bloom and tone mapping into the output image. A window's frame: BeginFrame(camera,
// device.DrawableSize()) ... EndFrame, Present, GraphicsDevice::Present; a resized window simply asks for
// a new size on the next frame. 2D drawing is not done here: the UI renderer (engine/ui/Renderer.h) and
// the debug overlay draw over the window's framebuffer after Present.
//
// Contracts:
// - Needs the GraphicsDevice's context current for its whole life. Headless runs make no Renderer.
// - Submit copies what it needs (matrix, resolved overrides, line points, glyph quads); the Mesh,
//   Material and AtlasTexture pointed to must stay alive until EndFrame.
// - A null mesh is skipped; a null material draws with the default material.
// - Colours in materials, overrides, lines and particles are sRGB as designers pick them; lighting
//   runs in linear HDR, and values above 1 glow through the bloom.
// - The output is an RGBA8 image; Present copies it to the window, CaptureFrame reads it back.
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Particles.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Render {

class Mesh;
class Texture;
class AtlasTexture;
class GraphicsDevice;

/// An outline around the object's silhouette, drawn after the opaque pass on top of everything (objects in
/// front do not hide it). Width 0 or a transparent colour draws nothing.
struct OutlineSettings {
    bool Enabled = false;
    glm::vec4 Color{1.0f};
    /// Width in pixels of the 1920-pixel-tall reference screen (scaled with the target's height).
    float Width = 5.0f;
};

struct DrawItem {
    const Render::Mesh* Mesh = nullptr;
    const Render::Material* Material = nullptr;
    glm::mat4 Model{1.0f};
    /// Per-object overrides of the material's named properties (read during Submit only).
    const PropertyBlock* Overrides = nullptr;
    OutlineSettings Outline;
    /// Draw order within its pass, lower first (after the material's queue).
    int Layer = 0;
    /// Forces the transparent pass even for an opaque material.
    bool Transparent = false;
    bool CastShadows = true;
};

enum class LineAlignment {
    /// The strip turns to face the camera (aim lines).
    View,
    /// The strip lies in the plane whose normal is LineItem::Normal (lines painted on the floor).
    Flat
};

struct LineItem {
    std::span<const glm::vec3> Points;
    /// Width in world units at the start and the end (a negative end width means the same as start).
    float Width = 0.1f;
    float EndWidth = -1.0f;
    /// Colour gradient from the first to the last point.
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};
    /// HDR multiplier of the colour (above 1 glows).
    float Intensity = 1.0f;
    LineAlignment Alignment = LineAlignment::View;
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    /// Dashes in world units along the line; 0 = solid. Animate DashOffset to make dashes crawl.
    float DashLength = 0.0f;
    float GapLength = 0.0f;
    float DashOffset = 0.0f;
    /// Joins the last point back to the first.
    bool Loop = false;
    /// Rounds both ends.
    bool RoundCaps = true;
    bool DepthTest = true;
    int Layer = 0;
};

/// One glyph (or any textured quad) of a label, in the label's own 2D space (x right, y up, world units).
struct GlyphQuad {
    glm::vec2 Min{0.0f}, Max{0.0f};
    /// Atlas UVs (0..1, v up).
    glm::vec2 UvMin{0.0f}, UvMax{1.0f};
    glm::vec4 Color{1.0f};
    /// Above 0 the quad draws its glyph's rim instead of the glyph: the glyph's coverage repeated eight
    /// times around the compass, Rim units away, in Color (what eight offset copies of the quad would
    /// draw). Rims go before the glyphs they surround.
    float Rim = 0.0f;
};

enum class GlyphFacing {
    /// Quads lie in the label's plane: its x/y axes are the model matrix's x/y columns.
    Plane,
    /// Quads face the camera upright, centred on the model matrix's translation, scaled by its x column.
    Billboard
};

/// Quads of one label, drawn in order; every run of one atlas, depth mode and layer is drawn instanced
/// (one draw call for all the numbers on the cubes).
struct GlyphRun {
    std::span<const GlyphQuad> Quads;
    AtlasTexture* Atlas = nullptr;
    glm::mat4 Model{1.0f};
    GlyphFacing Facing = GlyphFacing::Plane;
    bool DepthTest = true;
    /// HDR multiplier of the colour.
    float Intensity = 1.0f;
    int Layer = 0;
};

struct BloomSettings {
    bool Enabled = true;
    /// Strength of the glow added to the picture.
    float Intensity = 0.75f;
    /// Brightness (linear) above which pixels glow; SoftKnee (0..1) softens the edge.
    float Threshold = 1.15f;
    float SoftKnee = 0.45f;
    /// Extent of the glow, 1..10, resolution independent; may change every frame (glow pulses raise it
    /// for a moment, so the resting value stays low).
    float Diffusion = 4.0f;
    /// Brightest value that feeds the glow (keeps single hot pixels from flaring).
    float Clamp = 30.0f;
    glm::vec3 Tint{1.0f};
};

struct Environment {
    /// Screen background: a vertical gradient with a soft glow towards the top.
    glm::vec3 BackgroundTop{0.10f, 0.09f, 0.22f};
    glm::vec3 BackgroundBottom{0.03f, 0.03f, 0.08f};
    /// Direction the sunlight travels (from the light into the scene).
    glm::vec3 LightDirection{0.5f, -1.0f, 0.3f};
    glm::vec3 LightColor{1.0f, 0.97f, 0.92f};
    float LightIntensity = 2.2f;
    /// Hemisphere ambient: from above, at the horizon, from below.
    glm::vec3 AmbientSky{0.42f, 0.46f, 0.70f};
    glm::vec3 AmbientEquator{0.30f, 0.28f, 0.42f};
    glm::vec3 AmbientGround{0.16f, 0.13f, 0.20f};
    float AmbientIntensity = 1.0f;
    /// Strength of the reflected surroundings on smooth and metallic surfaces.
    float ReflectionIntensity = 1.0f;
    bool Shadows = true;
    /// How dark full shadow is, 0..1.
    float ShadowStrength = 0.6f;
    /// Exposure before tone mapping.
    float Exposure = 1.0f;
    /// Darkening of the picture's corners, 0..1.
    float Vignette = 0.25f;
};

struct FrameStats {
    int DrawCalls = 0;
    int Instances = 0;
    int Triangles = 0;
    int Batches = 0;
    int Lines = 0;
    int Particles = 0;
    int Glyphs = 0;
    /// CPU time spent in EndFrame (milliseconds).
    double EndFrameMs = 0.0;
};

struct RendererSettings {
    /// Designer data root for textures named by materials ("Pictures/Ship" → <root>/Pictures/Ship.png).
    std::filesystem::path AssetsRoot;
    /// MSAA samples of the 3D pass (clamped to what the device offers; 1 = off).
    int Samples = 4;
    int ShadowMapSize = 2048;
};

class Renderer {
public:
    /// Compiles shaders and makes buffers; none plus a log line when that fails.
    static std::unique_ptr<Renderer> Create(GraphicsDevice& device, const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Environment& Env() { return environment; }
    BloomSettings& Bloom() { return bloom; }

    /// Starts a frame drawn by `camera` into an output image of `targetSize` pixels.
    void BeginFrame(const Camera& camera, glm::ivec2 targetSize);
    void Submit(const DrawItem& item);
    void SubmitLine(const LineItem& line);
    void SubmitParticles(const ParticleWorld& particles);
    void SubmitGlyphs(const GlyphRun& run);
    /// Draws everything submitted and leaves the output image ready.
    void EndFrame();
    /// Drops what was submitted this frame without drawing (the output keeps the previous frame).
    void DiscardFrame();
    /// Copies the output image to the window's framebuffer (then call GraphicsDevice::Present).
    void Present();
    /// Reads the output image of the last frame.
    Image CaptureFrame() const;

    const FrameStats& Stats() const { return stats; }
    /// The white 1x1 texture used when nothing else is bound.
    const std::shared_ptr<Texture>& WhiteTexture() const;
    /// A texture by resource path, loaded once (a missing file logs once and gives white).
    std::shared_ptr<Texture> LoadTexture(const std::string& resourcePath,
                                         const TextureSlot* sampling = nullptr);
    /// The default material (white, lit).
    const Material& DefaultMaterial() const;

    struct Impl;

private:
    Renderer() = default;
    std::unique_ptr<Impl> impl;
    Environment environment;
    BloomSettings bloom;
    FrameStats stats;
};

} // namespace Engine::Render
