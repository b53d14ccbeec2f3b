#pragma once
// Named particle effects. An effect is a definition in assets/VFX (VFX/<name>.json, see the render
// module's particles); VFXManager spawns it as an object of its own that carries a ParticleEffect, so
// the effect lives, moves and dies like any object.
//
// - VFX is the value other components hold: the effect's name ("Hit"), empty for none. In JSON it is
//   the name itself ("hitEffect": "Hit"); {"vfxName": "Hit"} is read too.
// - VFXManager (one per loaded scene, VFXManager::Instance(), also Global::VFXManager):
//   Play spawns an effect at a pose and destroys its object 10 s later (particles still in the air
//   finish on their own); Create spawns one that follows a parent object every frame (late update) until
//   either of them is gone. A name with no definition logs the error "vfx <name> not found" and spawns
//   nothing. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "game/core/UpdateSystem.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Orvane {

struct VFX {
    /// Name of an effect in the "VFX" folder; empty (or blank) for none.
    std::string vfxName;

    /// True when the name is not empty or blank.
    bool IsValid() const;
    /// Plays the effect at a position (no rotation); the spawned object or nullptr.
    Engine::GameObject* Play(const glm::vec3& position) const;
    /// Plays the effect at a pose; the spawned object or nullptr.
    Engine::GameObject* Play(const glm::vec3& position, const glm::quat& rotation) const;
    /// Spawns the effect following `parent`; the spawned object or nullptr.
    Engine::GameObject* Create(Engine::Transform& parent) const;
};

class VFXManager : public Engine::Component, public IUpdatable {
    ENGINE_COMPONENT(VFXManager)
public:
    /// Seconds a played effect's object lives.
    static constexpr float PlayedLifetime = 10.0f;

    ~VFXManager() override;

    /// The live manager, or nullptr.
    static VFXManager* Instance() { return instance; }

    /// Spawns `vfxName` at a pose and destroys it after PlayedLifetime seconds; the object or nullptr.
    Engine::GameObject* Play(std::string_view vfxName, const glm::vec3& position, const glm::quat& rotation);
    /// Spawns `vfxName` following `parent`'s position every frame; the object or nullptr.
    Engine::GameObject* Create(std::string_view vfxName, Engine::Transform& parent);
    /// Spawns the effect object under the manager; logs "vfx <name> not found" and gives nullptr when
    /// there is no such effect.
    Engine::GameObject* CreateVFX(std::string_view vfxName);
    /// Effects following a parent, as (effect, parent) pairs.
    size_t FollowingCount() const { return loopVFX.size(); }

    void UpdateObject(UpdateLayer updateLayer, float deltaTime) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Spawns the effect's object under the manager at a world pose; nullptr (and the log line) if missing.
    Engine::GameObject* Spawn(std::string_view vfxName, const glm::vec3& position, const glm::quat& rotation);

    static VFXManager* instance;
    std::vector<std::pair<Engine::Ref<Engine::Transform>, Engine::Ref<Engine::Transform>>> loopVFX;
    /// Whether each effect name asked for has a file under the assets folder of `knownRoot`.
    std::unordered_map<std::string, bool> knownEffects;
    std::string knownRoot;
    bool joined = false;
};

} // namespace Orvane

template <> struct Engine::Serializer<Orvane::VFX> {
    static void Read(const Json& j, Orvane::VFX& out, ReadContext& ctx) {
        if (j.is_object()) {
            auto it = j.find("vfxName");
            if (it == j.end()) {
                ctx.Error("expected an effect name");
                return;
            }
            ReadScope scope(ctx, "vfxName");
            ReadValue(*it, out.vfxName, ctx);
            return;
        }
        if (j.is_null()) {
            out.vfxName.clear();
            return;
        }
        ReadValue(j, out.vfxName, ctx);
    }
    static Json Write(const Orvane::VFX& value, WriteContext&) { return value.vfxName; }
};
