/*
 * Shows a blinking warning line when the level comes near and places the top collider where the
 * view's upper edge meets its height. While enabled, the zone hears each level position, which
 * shows or hides the line and, within reach, starts a blink unless one is running. TopCollider
 * works apart from this, through a camera ray.
 */
#include "game/gameplay/DangerZone.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/EventBus.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::DangerZone);
ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::FloorCollider);
ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::TopCollider);

namespace Orvane::Gameplay {

void DangerZone::OnEnable() {
    EventBus::LevelPositionChanged.Subscribe(this, &DangerZone::OnLevelPositionChanged);
    SetAlpha(0.0f);
}

void DangerZone::OnDisable() {
    EventBus::LevelPositionChanged.Unsubscribe(this, &DangerZone::OnLevelPositionChanged);
}

void DangerZone::OnDestroy() {
    blink.Kill();
}

bool DangerZone::IsLineShown() const {
    const Engine::LineRenderer* line = lineRenderer.Get();
    return line && line->GetGameObject().ActiveSelf();
}

void DangerZone::OnLevelPositionChanged(float z) {
    // Signed gap along z. With a reach of 3 and the zone at z = 2, a level at 4 gives 2 and shows
    // the line, while one at 6 gives 4 and hides it.
    const float d = z - GetTransform().Position().z;
    const bool within = distanceToActivate >= d;
    if (Engine::LineRenderer* line = lineRenderer.Get()) line->GetGameObject().SetActive(within);
    if (within && !isAnimated) Animate();
}

void DangerZone::Animate() {
    isAnimated = true;
    dangerSound.Play();
    Engine::Ref<DangerZone> self(this);
    // Two yoyo loops of half the duration take the alpha from 0 to 1 and back. Completion clears
    // isAnimated, so the next position within reach blinks and sounds again.
    blink = Engine::Tweens::Value(0.0f, 1.0f, AnimationDuration * 0.5f,
                                  [self](float v) {
                                      if (DangerZone* zone = self.Get()) zone->SetAlpha(v);
                                  })
                .SetEase(Engine::Ease::Linear)
                .SetLoops(2, Engine::LoopType::Yoyo)
                .SetTarget(this)
                .OnComplete([self] {
                    if (DangerZone* zone = self.Get()) zone->isAnimated = false;
                });
}

void DangerZone::SetAlpha(float value) {
    lineAlpha = std::clamp(value, 0.0f, 1.0f);
    Engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // The override's colour if it has one, else the material's; only the alpha changes.
    glm::vec4 color = line->GetColor("_Color");
    color.a = lineAlpha;
    line->SetColor("_Color", color);
}

std::optional<float> TopCollider::PlacementZ(const Engine::Render::Ray& ray, const glm::vec3& wall) {
    const glm::vec3 normal(0.0f, 1.0f, 0.0f);
    // A ray parallel to the horizontal plane has no single meeting point.
    if (std::abs(glm::dot(ray.Direction, normal)) <= std::numeric_limits<float>::epsilon())
        return std::nullopt;
    float distance = 0.0f;
    if (!Engine::Render::IntersectPlane(ray, normal, wall, distance) || distance <= 0.0f) return std::nullopt;
    return ray.GetPoint(distance).z;
}

void TopCollider::Start() {
    Place();
}

void TopCollider::Place() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Render::Ray ray = camera->ViewportPointToRay({0.5f, 1.0f, 0.0f});
    Engine::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    // Without a hit the collider keeps its place; otherwise only z changes, so its height, which
    // defines the plane, stays.
    if (const std::optional<float> z = PlacementZ(ray, p)) {
        p.z = *z;
        t.SetPosition(p);
    }
}

} // namespace Orvane::Gameplay
