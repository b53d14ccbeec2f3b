#pragma once
// MeshRenderer: a named mesh ("Box", "BeveledBox", "Sphere", "Cylinder", "Plane", "Quad", "CannonBase",
// "CannonBarrel", or one registered with RenderSystem::RegisterMesh) drawn with its material and
// overrides (see Renderer.h). The model matrix is the object's world matrix. Renderers with the same
// mesh, size, material and texture are drawn instanced (hundreds of cubes in a few draw calls). An
// unknown mesh name is logged once and drawn as a box, so the object is still seen. An enabled Outline
// on the same object outlines it. A "BeveledBox" whose bevel covers only a few pixels on screen is drawn
// with a lighter mesh of the same shape (its rounding in fewer strips), which looks the same there.
#include "engine/render/components/RegistrySlot.h"
#include "engine/render/components/Renderer.h"

#include <glm/vec3.hpp>

#include <string>

namespace Engine {

class RenderSystem;
class Outline;

namespace Render {
class Mesh;
} // namespace Render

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
    // generation `resolvedGeneration`, and its lighter version (none for meshes without one) with the
    // bevel and the bounding radius, in local units, that decide when it is drawn.
    const Render::Mesh* gpuMesh = nullptr;
    const Render::Mesh* gpuLightMesh = nullptr;
    float lightMeshBevel = 0.0f;
    float lightMeshRadius = 0.0f;
    std::string resolvedMesh;
    glm::vec3 resolvedSize{0.0f};
    float resolvedBevel = -1.0f;
    uint64_t resolvedGeneration = 0;
};

} // namespace Engine
