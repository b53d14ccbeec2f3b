#include "game/gameplay/Cube.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/core/CreativesParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/ObjectPool.h"
#include "game/core/Saturating.h"
#include "game/gameplay/DangerZone.h"
#include "game/gameplay/IPlayerShip.h"
#include "game/gameplay/Level.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::Gameplay::Cube);

namespace Orvane::Gameplay {

void Cube::Awake() {
    const CreativesParameters& creative = Global::CreativesParameters();
    const float m = creative.CreativeMode() ? creative.CubesHealthMultiplier() : 1.0f;
    currentHealth = static_cast<float>(health) * m;
    level = GetGameObject().GetComponentInParent<Levels::Level>();
    UpdateHealth();
    ObjectPool<Cube>::Add(this);
    inPool = true;
}

void Cube::Start() {
    if (Levels::Level* l = GetLevel()) l->RegisterCube(this);
    InitBackground();
}

void Cube::OnDestroy() {
    if (inPool) ObjectPool<Cube>::Remove(this);
    inPool = false;
}

Levels::Level* Cube::GetLevel() const {
    return level.Get();
}

void Cube::UpdateHealth() {
    const int32_t shown = TruncateSaturated<int32_t>(std::ceil(static_cast<double>(currentHealth)));
    SetLabel(IntegerFormatter::FormatToShort(shown));
    RefreshColor();
}

void Cube::SetDifficulty(float value) {
    currentHealth = value;
    UpdateHealth();
}

void Cube::IncreaseDifficulty(float multiplier) {
    currentHealth *= multiplier;
    UpdateHealth();
}

void Cube::DealDamage(float value, std::optional<glm::vec3> hitPosition, bool isExplosive) {
    if (isDead) return;
    const float before = currentHealth;
    if (hitPosition) {
        PlayEffect(hitVFX, *hitPosition, isExplosive ? ExplosionScale : 1.0f);
        Flash();
        // The hit and explosion sounds and the light camera glow pulse join here with the game's
        // sound bank and camera controller.
    }
    currentHealth -= value;
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        Die(true);
    }
    EventBus::CubeDamageReceived.Raise(before - currentHealth);
    UpdateHealth();
}

void Cube::Die(bool sendEvent) {
    if (isDead) return;
    isDead = true;
    PlayEffect(destroyVFX, GetTransform().Position(), 1.0f);
    // The destroy sound and the heavy camera glow pulse join here with the sound bank and camera.
    if (Engine::GameObject* tile = background.Get()) {
        tile->SetActive(true);
        tile->GetTransform().SetParent(GetTransform().Parent(), true);
        if (Levels::Level* l = GetLevel()) l->RegisterCubeBackground(tile);
    }
    if (sendEvent) EventBus::CubeDestroyed.Raise(this);
    if (Levels::Level* l = GetLevel()) l->UnregisterCube(this);
    Engine::Destroy(&GetGameObject());
}

void Cube::Destroy() {
    if (Levels::Level* l = GetLevel()) l->UnregisterCube(this);
    Engine::Destroy(&GetGameObject());
}

void Cube::SetPerk() {
    hasPerk = true;
    if (Engine::GameObject* marker = perkObject.Get()) {
        marker->SetActive(true);
        Extensions::ScaleAppear(marker->GetTransform(), 0.25f);
    }
}

void Cube::InitBackground() {
    if (Engine::GameObject* tile = background.Get()) tile->SetActive(false);
}

void Cube::OnTriggerEnter(Engine::Collider& other) {
    if (isDead) return;
    if (!other.GetGameObject().GetComponent<DangerZone>()) return;
    IPlayerShip* ship = Global::PlayerShip();
    if (!ship || ship->IsDead()) return;
    ship->DealDamage(currentHealth);
    Die(false);
}

void Cube::RefreshColor() {}

void Cube::PlayEffect(const std::string&, const glm::vec3&, float) const {}

void Cube::Flash() {}

void Cube::SetLabel(const std::string& text) {
    healthLabel = text;
}

} // namespace Orvane::Gameplay
