#pragma once
// Rendering components: what a scene object shows. The RenderSystem (RenderSystem.h) draws every enabled
// one each frame through the GL renderer; in headless runs they keep all their CPU state (fields,
// overrides, camera maths, text, effects) and nothing is drawn.
//
// - Camera: the view. Camera::Main() is the enabled camera with the highest priority (the first enabled
//   among equals). Screen points are pixels of the screen with the origin at the bottom left, the same
//   pixels as Engine::Input's pointer; the aspect comes from the screen size. The projection is the
//   default one from the fields, or a matrix set by code, or what a projection hook returns (a hook sees
//   the default projection of the current screen shape every time it is needed).
// - MeshRenderer: a named mesh ("Box", "BeveledBox", "Sphere", "Cylinder", "Plane", "Quad", "CannonBase",
//   "CannonBarrel", or one registered with RenderSystem::RegisterMesh) drawn with a material loaded by
//   resource path ("Materials/Cube") and per-object overrides of the material's named properties. The
//   model matrix is the object's world matrix. Renderers with the same mesh, size, material and texture
//   are drawn instanced (hundreds of cubes in a few draw calls).
// - Outline: an outline around the silhouette of the MeshRenderer on the same object (colour, width in
//   pixels of the 1920-pixel-tall reference screen); both fields may be animated every frame.
// - LineRenderer: a strip through points (local or world space) with widths, a colour gradient
//   multiplied by "_Color" (override or material), HDR intensity, crawling dashes and an alignment.
// - TextLabel3D: text in the world (numbers on cubes), shaped by the shared Engine::Text system; lies in
//   the object's x/y plane (local +y is the text's up, the text reads from the side local +z points
//   away from) or faces the camera upright; an optional rim keeps it readable on any background.
// - Light and RenderEnvironment: the sunlight (it shines along its object's forward axis), ambient,
//   background, exposure and the bloom settings, which game code may change every frame. The last
//   enabled one of each is used; with none, the RenderSystem's own settings are.
// - ParticleEffect: plays a named effect ("VFX/Hit") where its object is, optionally following it.
//
// Overrides: a property the renderer's block does not set falls back to the material's value; the
// shared material is never changed by an override. Designer fields "colors" and "floats" seed the block
// when the renderer wakes; code changes it with SetColor/SetFloat/SetTextureOffset afterwards.
// Everything here runs on the main thread.
#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Text.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RenderSystem;
class Outline;

namespace Render {
class Mesh;
struct MeshData;
} // namespace Render

namespace Detail {
/// Where an enabled component sits in its registry (-1 when not registered).
struct RegistrySlot {
    int index = -1;
    uint64_t order = 0;
};
} // namespace Detail

// -------------------------------------------------------------------------------------------------
// Camera

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    /// Half the vertical extent of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Camera::Main() is the enabled camera with the highest priority.
    int priority = 0;

    static void Describe(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClip", &Camera::nearClip)
            .Field("farClip", &Camera::farClip)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("priority", &Camera::priority);
    }

    /// The main camera, or nullptr when no camera is enabled.
    static Camera* Main();

    /// Screen size in pixels (Engine::Input's), at least 1 x 1.
    static glm::ivec2 ScreenSize();
    /// Width ÷ height of the screen.
    float Aspect() const;

    /// The projection from the fields and the screen shape, ignoring any custom matrix or hook.
    glm::mat4 DefaultProjectionMatrix() const;
    /// The projection in use: the hook's result, else the matrix set by code, else the default.
    glm::mat4 ProjectionMatrix() const;
    /// Uses `projection` until ResetProjectionMatrix (a hook, when set, still wins).
    void SetProjectionMatrix(const glm::mat4& projection);
    /// Back to the default projection (also clears a matrix set by code).
    void ResetProjectionMatrix() { hasCustomProjection = false; }
    using ProjectionHook = std::function<glm::mat4(const Camera& camera, const glm::mat4& defaultProjection)>;
    /// Computes the projection from the default one each time it is needed (e.g. keeping the field's
    /// width on every screen shape); an empty function removes the hook.
    void SetProjectionHook(ProjectionHook hook) { projectionHook = std::move(hook); }
    bool HasProjectionHook() const { return static_cast<bool>(projectionHook); }

    /// The camera as the renderer sees it, for a target of `size` pixels.
    Render::Camera ToRenderCamera(glm::ivec2 size) const;
    /// The same for the screen.
    Render::Camera ToRenderCamera() const { return ToRenderCamera(ScreenSize()); }

    /// World point to screen point (x, y in pixels from the bottom left; z = depth in world units).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// World point to viewport point (x, y in 0..1; z = depth in world units).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// Screen point in pixels (z = depth in world units) to the world point at that depth.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Viewport point (z = depth in world units) to the world point at that depth.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    /// Ray from the near plane through a screen point in pixels.
    Render::Ray ScreenPointToRay(const glm::vec3& screen) const;
    /// Ray from the near plane through a viewport point (0..1).
    Render::Ray ViewportPointToRay(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    friend class RenderSystem;
    glm::mat4 customProjection{1.0f};
    bool hasCustomProjection = false;
    ProjectionHook projectionHook;
    Detail::RegistrySlot slot;
};

// -------------------------------------------------------------------------------------------------
// Renderers

/// What MeshRenderer and LineRenderer share: a material, per-object overrides and a draw order.
class Renderer : public Component {
public:
    /// Resource path of the material ("Materials/Cube"); empty = the default white material.
    std::string material;
    /// Draw order within its pass, lower first (after the material's queue).
    int layer = 0;
    /// Designer overrides of colour and number properties, applied when the renderer wakes.
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;

    static void Describe(Fields<Renderer>& f) {
        f.Field("material", &Renderer::material)
            .Field("layer", &Renderer::layer)
            .Field("colors", &Renderer::colors)
            .Field("floats", &Renderer::floats);
    }

    /// Overrides a colour property of this object only ("_Color", "_EmissionColor").
    void SetColor(std::string_view name, const glm::vec4& value);
    void SetColor(std::string_view name, const Color& value) { SetColor(name, value.ToVec4()); }
    /// Overrides a number property ("_Metallic", "_Smoothness").
    void SetFloat(std::string_view name, float value);
    /// Overrides a texture's UV offset in repeats ("_MainTex").
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    /// Overrides a texture by resource path ("Pictures/Ship") or by a texture made in code.
    void SetTexture(std::string_view name, const Render::TextureSlot& texture);

    /// The override if set, else the material's value (its default when the material lacks it).
    glm::vec4 GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;
    glm::vec2 GetTextureScale(std::string_view name) const;
    bool HasOverride(std::string_view name) const;
    void ClearOverride(std::string_view name);
    void ClearOverrides();
    /// The per-object overrides (read, change, and hand back with SetPropertyBlock).
    const Render::PropertyBlock& GetPropertyBlock() const;
    void SetPropertyBlock(const Render::PropertyBlock& block);

    /// The material in use (loaded on first use; the default material when none or missing).
    const Render::Material& GetMaterial() const;
    /// Uses a material made in code instead of the `material` path (nullptr: back to the path).
    void SetSharedMaterial(std::shared_ptr<Render::Material> m);
    /// A private copy of the material for this renderer alone, made on first call (breaks instancing
    /// with renderers of the shared material).
    Render::Material& InstanceMaterial();

    void Awake() override;

protected:
    /// The material to draw with; nullptr for the renderer's default material.
    const Render::Material* ResolveMaterial() const;
    void ApplyDesignerOverrides() const;

    mutable Render::PropertyBlock overrides;
    mutable bool designerOverridesApplied = false;

private:
    std::shared_ptr<Render::Material> codeMaterial;
    bool hasInstance = false;
    mutable std::shared_ptr<Render::Material> loadedMaterial;
    mutable std::string loadedPath;
    mutable uint64_t loadedGeneration = 0;
};

class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    /// A built-in shape or a registered mesh name.
    std::string mesh = "Box";
    /// Full size of the built-in shape in local units (sphere: diameter x; cylinder: diameter x,
    /// height y; plane: x by z; quad: x by y). The cannon parts ignore it.
    glm::vec3 size{1.0f};
    /// Edge bevel of "BeveledBox" in local units.
    float bevel = 0.08f;
    bool castShadows = true;
    /// Draws in the transparent pass (back to front) even with an opaque material.
    bool transparent = false;

    static void Describe(Fields<MeshRenderer>& f) {
        f.Base<Renderer>()
            .Field("mesh", &MeshRenderer::mesh)
            .Field("size", &MeshRenderer::size)
            .Field("bevel", &MeshRenderer::bevel)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("transparent", &MeshRenderer::transparent);
    }

    /// The enabled Outline on this object, or nullptr.
    Outline* GetOutline() const;
    /// The mesh's bounds in local units (zero box for an unknown mesh).
    void LocalBounds(glm::vec3& min, glm::vec3& max) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    friend class RenderSystem;
    friend class Outline;
    Ref<Outline> outline;
    Detail::RegistrySlot slot;
    // The GPU mesh resolved from (resolvedMesh, resolvedSize, resolvedBevel) by the render system of
    // generation `resolvedGeneration`.
    const Render::Mesh* gpuMesh = nullptr;
    std::string resolvedMesh;
    glm::vec3 resolvedSize{0.0f};
    float resolvedBevel = -1.0f;
    uint64_t resolvedGeneration = 0;
};

class Outline final : public Component {
    ENGINE_COMPONENT(Outline)
public:
    Color color = Color::White();
    /// Width in pixels of the 1920-pixel-tall reference screen; 0 draws nothing.
    float width = 5.0f;

    static void Describe(Fields<Outline>& f) {
        f.Field("color", &Outline::color).Field("width", &Outline::width);
    }

    void OnEnable() override;
};

class LineRenderer final : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> points;
    /// Points (and the flat alignment's normal) are in world space; otherwise in the object's space.
    bool useWorldSpace = false;
    /// Widths in world units at the first and the last point (a negative end width = the start width).
    float startWidth = 0.1f;
    float endWidth = -1.0f;
    /// Gradient from the first to the last point, multiplied by the renderer's "_Color".
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// HDR multiplier of the colour (above 1 glows).
    float intensity = 1.0f;
    /// Dashes in world units along the line; 0 = solid.
    float dashLength = 0.0f;
    float gapLength = 0.0f;
    float dashOffset = 0.0f;
    /// Dashes crawl this many world units per second of game time, from the first point to the last.
    float dashSpeed = 0.0f;
    Render::LineAlignment alignment = Render::LineAlignment::View;
    /// Normal of the plane a flat line lies in.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    bool loop = false;
    bool roundCaps = true;
    bool depthTest = true;

    static void Describe(Fields<LineRenderer>& f) {
        f.Base<Renderer>()
            .Field("points", &LineRenderer::points)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor)
            .Field("intensity", &LineRenderer::intensity)
            .Field("dashLength", &LineRenderer::dashLength)
            .Field("gapLength", &LineRenderer::gapLength)
            .Field("dashOffset", &LineRenderer::dashOffset)
            .Field("dashSpeed", &LineRenderer::dashSpeed)
            .Field("alignment", &LineRenderer::alignment)
            .Field("normal", &LineRenderer::normal)
            .Field("loop", &LineRenderer::loop)
            .Field("roundCaps", &LineRenderer::roundCaps)
            .Field("depthTest", &LineRenderer::depthTest);
    }

    int PositionCount() const { return static_cast<int>(points.size()); }
    /// Grows (with copies of the last point, or zeros) or shrinks the point list.
    void SetPositionCount(int count);
    /// A point as stored (local or world, see useWorldSpace); out of range gives zero.
    glm::vec3 GetPosition(int index) const;
    /// Sets a stored point; out of range does nothing.
    void SetPosition(int index, const glm::vec3& p);
    void SetPositions(std::vector<glm::vec3> p) { points = std::move(p); }
    /// A point in world space.
    glm::vec3 WorldPosition(int index) const;
    /// The line as the renderer takes it; `scratch` receives the world points the item refers to.
    Render::LineItem BuildItem(std::vector<glm::vec3>& scratch) const;

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;

private:
    friend class RenderSystem;
    Detail::RegistrySlot slot;
};

// -------------------------------------------------------------------------------------------------
// Labels

enum class LabelAlignment { Left, Center, Right };
/// Middle centres the glyphs' ink (digits sit centred on a cube); Top and Bottom use the line boxes.
enum class LabelVerticalAlignment { Top, Middle, Bottom };

enum class LabelFacing {
    /// In the object's x/y plane (a number lying on a cube top: rotate the label object 90° in pitch).
    Plane,
    /// Facing the camera upright, at the object's position.
    Billboard
};

class TextLabel3D final : public Component {
    ENGINE_COMPONENT(TextLabel3D)
public:
    std::string text;
    /// Font size (one em) in world units.
    float size = 0.5f;
    Color color = Color::White();
    /// Where the label's origin is: the text's left edge, centre or right edge; top, ink middle or bottom.
    LabelAlignment alignment = LabelAlignment::Center;
    LabelVerticalAlignment verticalAlignment = LabelVerticalAlignment::Middle;
    LabelFacing facing = LabelFacing::Plane;
    /// Hidden by what stands in front of it; false draws it on top of everything.
    bool depthTest = true;
    /// A rim around the glyphs, width as a fraction of the size (0 = none).
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.55f};
    float outlineWidth = 0.045f;
    /// HDR multiplier of the colour (above 1 glows).
    float intensity = 1.0f;
    std::string font = "DejaVu Sans";
    bool bold = false;
    bool richText = true;
    /// Wrap width in world units (0 = one line per '\n').
    float maxWidth = 0.0f;
    /// Raster resolution of the glyphs, pixels per em.
    float pixelsPerEm = 48.0f;
    int layer = 0;

    static void Describe(Fields<TextLabel3D>& f) {
        f.Field("text", &TextLabel3D::text)
            .Field("size", &TextLabel3D::size)
            .Field("color", &TextLabel3D::color)
            .Field("alignment", &TextLabel3D::alignment)
            .Field("verticalAlignment", &TextLabel3D::verticalAlignment)
            .Field("facing", &TextLabel3D::facing)
            .Field("depthTest", &TextLabel3D::depthTest)
            .Field("outlineColor", &TextLabel3D::outlineColor)
            .Field("outlineWidth", &TextLabel3D::outlineWidth)
            .Field("intensity", &TextLabel3D::intensity)
            .Field("font", &TextLabel3D::font)
            .Field("bold", &TextLabel3D::bold)
            .Field("richText", &TextLabel3D::richText)
            .Field("maxWidth", &TextLabel3D::maxWidth)
            .Field("pixelsPerEm", &TextLabel3D::pixelsPerEm)
            .Field("layer", &TextLabel3D::layer);
    }

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    /// Size of the laid-out text in world units (lays it out if needed).
    glm::vec2 Extent();
    /// Quads of the text in the label's plane (world units, y up), grouped by atlas page; laid out
    /// again when the text, the style or the atlas changed.
    struct PageQuads {
        int Page = 0;
        /// Rim copies first, then the glyphs themselves.
        std::vector<Render::GlyphQuad> Quads;
    };
    const std::vector<PageQuads>& Quads();
    /// The matrix that places the quads (plane: the world matrix; billboard: position and scale).
    glm::mat4 PlacementMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    ~TextLabel3D() override;

private:
    friend class RenderSystem;
    Text::TextStyle Style() const;
    void Rebuild();
    Detail::RegistrySlot slot;
    // What the cached quads were built from.
    std::string builtText;
    bool builtBold = false;
    Text::TextStyle builtStyle;
    float builtSize = -1.0f, builtMaxWidth = -1.0f, builtOutline = -1.0f;
    Color builtOutlineColor, builtColor;
    LabelAlignment builtAlign{};
    LabelVerticalAlignment builtVAlign{};
    uint64_t builtGeneration = UINT64_MAX;
    glm::vec2 extent{0.0f};
    std::vector<PageQuads> pages;
};

// -------------------------------------------------------------------------------------------------
// Light, environment and effects

class Light final : public Component {
    ENGINE_COMPONENT(Light)
public:
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 2.2f;
    bool shadows = true;
    /// How dark full shadow is, 0..1.
    float shadowStrength = 0.6f;

    static void Describe(Fields<Light>& f) {
        f.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength);
    }

    /// The light in use (the last enabled), or nullptr.
    static Light* Current();
    /// The direction the light travels (its object's forward axis).
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    Detail::RegistrySlot slot;
};

/// Bloom as designers set it; game code may change any field every frame (glow pulses raise diffusion).
struct BloomFields {
    bool enabled = true;
    float intensity = 0.75f;
    /// Linear brightness above which pixels glow; softKnee (0..1) softens the edge.
    float threshold = 1.15f;
    float softKnee = 0.45f;
    /// Extent of the glow, 1..10.
    float diffusion = 4.0f;
    float clamp = 30.0f;
    Color tint = Color::White();

    static void Describe(Fields<BloomFields>& f) {
        f.Field("enabled", &BloomFields::enabled)
            .Field("intensity", &BloomFields::intensity)
            .Field("threshold", &BloomFields::threshold)
            .Field("softKnee", &BloomFields::softKnee)
            .Field("diffusion", &BloomFields::diffusion)
            .Field("clamp", &BloomFields::clamp)
            .Field("tint", &BloomFields::tint);
    }
    Render::BloomSettings ToSettings() const;
};

class RenderEnvironment final : public Component {
    ENGINE_COMPONENT(RenderEnvironment)
public:
    /// Screen background: a vertical gradient.
    Color backgroundTop{0.10f, 0.09f, 0.22f, 1.0f};
    Color backgroundBottom{0.03f, 0.03f, 0.08f, 1.0f};
    /// Hemisphere ambient: from above, at the horizon, from below.
    Color ambientSky{0.42f, 0.46f, 0.70f, 1.0f};
    Color ambientEquator{0.30f, 0.28f, 0.42f, 1.0f};
    Color ambientGround{0.16f, 0.13f, 0.20f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    float exposure = 1.0f;
    /// Darkening of the picture's corners, 0..1.
    float vignette = 0.25f;
    BloomFields bloom;

    static void Describe(Fields<RenderEnvironment>& f) {
        f.Field("backgroundTop", &RenderEnvironment::backgroundTop)
            .Field("backgroundBottom", &RenderEnvironment::backgroundBottom)
            .Field("ambientSky", &RenderEnvironment::ambientSky)
            .Field("ambientEquator", &RenderEnvironment::ambientEquator)
            .Field("ambientGround", &RenderEnvironment::ambientGround)
            .Field("ambientIntensity", &RenderEnvironment::ambientIntensity)
            .Field("reflectionIntensity", &RenderEnvironment::reflectionIntensity)
            .Field("exposure", &RenderEnvironment::exposure)
            .Field("vignette", &RenderEnvironment::vignette)
            .Field("bloom", &RenderEnvironment::bloom);
    }

    /// The environment in use (the last enabled), or nullptr.
    static RenderEnvironment* Current();
    /// Writes these settings over the renderer's (light fields untouched).
    void ApplyTo(Render::Environment& env, Render::BloomSettings& bloomOut) const;

    void OnEnable() override;
    void OnDisable() override;
    ~RenderEnvironment() override;

private:
    Detail::RegistrySlot slot;
};

class ParticleEffect final : public Component {
    ENGINE_COMPONENT(ParticleEffect)
public:
    /// Resource path of the effect ("VFX/Hit").
    std::string effect;
    bool playOnEnable = true;
    /// Emits from where the object is every frame (particles already flying stay in the world).
    bool follow = true;
    float scale = 1.0f;
    Color tint = Color::White();
    /// On disable: true lets the particles finish, false removes them at once.
    bool finishOnDisable = true;

    static void Describe(Fields<ParticleEffect>& f) {
        f.Field("effect", &ParticleEffect::effect)
            .Field("playOnEnable", &ParticleEffect::playOnEnable)
            .Field("follow", &ParticleEffect::follow)
            .Field("scale", &ParticleEffect::scale)
            .Field("tint", &ParticleEffect::tint)
            .Field("finishOnDisable", &ParticleEffect::finishOnDisable);
    }

    /// Starts the effect at the object (stopping one this component already plays).
    void Play();
    /// Stops emitting; the particles finish.
    void Stop();
    /// True while the effect has particles or is still emitting.
    bool IsPlaying() const;
    Render::EffectId Id() const { return id; }

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleEffect() override;

private:
    friend class RenderSystem;
    Render::EffectId id;
    Detail::RegistrySlot slot;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::LabelFacing, {Engine::LabelFacing::Plane, "Plane"},
                  {Engine::LabelFacing::Billboard, "Billboard"});
ENGINE_ENUM_NAMES(Engine::Render::LineAlignment, {Engine::Render::LineAlignment::View, "View"},
                  {Engine::Render::LineAlignment::Flat, "Flat"});
ENGINE_ENUM_NAMES(Engine::LabelAlignment, {Engine::LabelAlignment::Left, "Left"},
                  {Engine::LabelAlignment::Center, "Center"}, {Engine::LabelAlignment::Right, "Right"});
ENGINE_ENUM_NAMES(Engine::LabelVerticalAlignment, {Engine::LabelVerticalAlignment::Top, "Top"},
                  {Engine::LabelVerticalAlignment::Middle, "Middle"},
                  {Engine::LabelVerticalAlignment::Bottom, "Bottom"});
