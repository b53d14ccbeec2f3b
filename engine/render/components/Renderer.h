#pragma once
// Renderer: what MeshRenderer and LineRenderer share: a material loaded by resource path
// ("Materials/Cube") and per-object overrides of the material's named properties, and a draw order.
//
// Overrides: a property the renderer's block does not set falls back to the material's value; the
// shared material is never changed by an override. Designer fields "colors" and "floats" seed the block
// when the renderer wakes (a value code set before that wins); code changes it with
// SetColor/SetFloat/SetTextureOffset afterwards. A missing material is logged once by the material
// library and the default white material draws instead; materials are loaded again when the assets
// folder changes. Main thread only.
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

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

} // namespace Engine
