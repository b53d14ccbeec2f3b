/*
 * Answers property reads and writes for one object by layering its override block over the
 * material in use. Property access first merges the designer's values into the block, once, so
 * results do not depend on whether Awake has run. The material is the one set by code, else a
 * cached load of the path, else a shared default.
 */
#include "engine/render/components/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {

const Render::Material& DefaultMaterial() {
    static const Render::Material m;
    return m;
}

} // namespace

// Const because the getters call it; the block and the flag are mutable for that reason. It merges
// once, so later edits of colors or floats do not reach the block.
void Renderer::ApplyDesignerOverrides() const {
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

// Merges first so that the new value lands on top of the designer's one, while the other designer
// entries stay.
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
    ApplyDesignerOverrides();
    overrides.Remove(name);
}

// Sets the flag without merging; otherwise the next access would seed the designer's values into
// the block just cleared.
void Renderer::ClearOverrides() {
    designerOverridesApplied = true;
    overrides.Clear();
}

const Render::PropertyBlock& Renderer::GetPropertyBlock() const {
    ApplyDesignerOverrides();
    return overrides;
}

void Renderer::SetPropertyBlock(const Render::PropertyBlock& block) {
    designerOverridesApplied = true;
    overrides = block;
}

const Render::Material* Renderer::ResolveMaterial() const {
    if (codeMaterial) return codeMaterial.get();
    if (material.empty()) return nullptr;
    // Whatever Load returned is kept, null included, so a missing material is not requested again
    // until the path or the generation changes.
    if (loadedPath != material || loadedGeneration != RenderSystem::MaterialGeneration()) {
        // A missing material is logged once by the library; the default material draws instead.
        // (Materials() first notices a change of the assets folder, which bumps the generation.)
        Render::MaterialLibrary& library = RenderSystem::Materials();
        loadedMaterial = library.Load(material);
        loadedPath = material;
        // Read after Materials(), which may bump the generation; an older number here would force
        // another load on the next call.
        loadedGeneration = RenderSystem::MaterialGeneration();
    }
    return loadedMaterial.get();
}

const Render::Material& Renderer::GetMaterial() const {
    const Render::Material* m = ResolveMaterial();
    return m ? *m : DefaultMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Render::Material> m) {
    codeMaterial = std::move(m);
    // Makes the next InstanceMaterial copy the new material instead of handing out the shared one
    // for changes.
    hasInstance = false;
}

Render::Material& Renderer::InstanceMaterial() {
    if (!hasInstance) {
        // The copy is a snapshot held as the code material, so a later change of the path has no
        // effect until SetSharedMaterial(nullptr).
        auto copy = std::make_shared<Render::Material>(GetMaterial());
        copy->Name += " (instance)";
        codeMaterial = copy;
        hasInstance = true;
    }
    return *codeMaterial;
}

} // namespace Engine
