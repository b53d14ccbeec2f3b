/*
 * Scrolls a texture by setting the renderer's texture offset from the total game time, not by
 * adding up frame steps, so no error builds up. Enabling joins the update loop and disabling
 * leaves it; the renderer is looked up on the first update.
 */
#include "game/gameplay/effects/MoveTexture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::MoveTexture);

namespace Orvane {
namespace {
float Axis(double seconds, float speed) {
    double whole;
    // The product stays in double so the fraction keeps its precision after a long run. For 10.25
    // s at speed -0.5: 5.125, fraction 0.125, result -0.125.
    const double fraction = std::modf(seconds * std::fabs(static_cast<double>(speed)), &whole);
    return static_cast<float>(speed < 0.0f ? -fraction : fraction);
}
} // namespace

glm::vec2 MoveTexture::OffsetAt(double seconds, glm::vec2 speedUV) {
    return {Axis(seconds, speedUV.x), Axis(seconds, speedUV.y)};
}

void MoveTexture::Initialize() {
    if (isInitialized) return;
    // Set before the lookup, so the warnings appear once and a missing renderer is not searched
    // for every frame.
    isInitialized = true;
    if (materialIndex != 0)
        Engine::Log::Warn(
            "MoveTexture on \"{}\": materialIndex {} does not exist (renderers have one material); "
            "using 0",
            GetGameObject().Name(), materialIndex);
    material = GetGameObject().GetComponent<Engine::Renderer>();
    if (!material) Engine::Log::Warn("MoveTexture on \"{}\": no renderer to scroll", GetGameObject().Name());
}

void MoveTexture::OnEnable() {
    // The flag keeps joining and leaving the loop paired.
    if (!joined) UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
    joined = true;
}

void MoveTexture::OnDisable() {
    if (joined) UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
    joined = false;
}

void MoveTexture::UpdateObject(UpdateLayer updateLayer, float) {
    if (updateLayer != UpdateLayer::Update) return;
    Initialize();
    Engine::Renderer* renderer = material.Get();
    if (!renderer) return;
    renderer->SetTextureOffset(tileShaderMapName, OffsetAt(Engine::Time::TimeSinceStart(), speedUV));
}

} // namespace Orvane
