/*
 * On enabling, links itself to each MeshRenderer on its object, replacing any outline they held
 * before.
 */
#include "engine/render/components/Outline.h"

#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <vector>

ENGINE_REGISTER_COMPONENT(Engine::Outline);

namespace Engine {

void Outline::OnEnable() {
    std::vector<MeshRenderer*> renderers;
    GetGameObject().GetComponents(renderers);
    for (MeshRenderer* r : renderers)
        r->outline = this;
}

} // namespace Engine
