/*
 * Registers mesh renderers while they are enabled, links each to its object's Outline, and falls
 * back to a box when a mesh name is unknown.
 */
#include "engine/render/components/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

#include <unordered_set>

ENGINE_REGISTER_COMPONENT(Engine::MeshRenderer);

namespace Engine {

void MeshRenderer::Awake() {
    Renderer::Awake();
    if (!RenderSystem::IsKnownMesh(mesh)) {
        // Logged once per name; the renderer draws a box so the object is still seen.
        static std::unordered_set<std::string> reported;
        // The size test comes first, so the set stops growing at 256 names; further unknown names
        // are not logged.
        if (reported.size() < 256 && reported.insert(mesh).second)
            Log::Error("MeshRenderer on '{}': unknown mesh \"{}\"; drawing a box", GetGameObject().Name(),
                       mesh);
    }
}

void MeshRenderer::OnEnable() {
    // Looks only when no link is held; an Outline enabled later sets it from its own OnEnable.
    if (!outline.Get()) outline = GetGameObject().GetComponent<Outline>();
    Detail::MeshRenderers().Add(this, slot);
}

void MeshRenderer::OnDisable() {
    Detail::MeshRenderers().Remove(slot);
}
MeshRenderer::~MeshRenderer() {
    Detail::MeshRenderers().Remove(slot);
}

Outline* MeshRenderer::GetOutline() const {
    // The link is kept while the Outline is disabled, so its state is checked on each call.
    Outline* o = outline.Get();
    return o && o->IsActiveAndEnabled() ? o : nullptr;
}

void MeshRenderer::LocalBounds(glm::vec3& min, glm::vec3& max) const {
    auto data = RenderSystem::MeshDataFor(mesh, size, bevel);
    if (!data) data = RenderSystem::MeshDataFor("Box", size, bevel);
    data->Bounds(min, max);
}

} // namespace Engine
