/*
 * Spawns particle effects by name as child objects of a manager and keeps some of them at another
 * object's position. VFX holds just the name and forwards to the live manager, giving nullptr when
 * the name is blank or there is no manager. Play and Create both go through Spawn, which checks
 * the name against a cache of definition files and builds the object inactive before waking it.
 * Play then sets a timed destroy, while Create adds a pair to loopVFX, which the late update
 * walks.
 */
#include "game/gameplay/effects/VFX.h"

#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

ENGINE_REGISTER_COMPONENT(Orvane::VFXManager);

namespace Orvane {
namespace {

bool IsBlank(std::string_view text) {
    // The parameter is unsigned char because isspace is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A plain name inside the VFX folder: no climbing out, no absolute paths.
bool IsSafeName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

} // namespace

bool VFX::IsValid() const {
    return !IsBlank(vfxName);
}

Engine::GameObject* VFX::Play(const glm::vec3& position) const {
    return Play(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

Engine::GameObject* VFX::Play(const glm::vec3& position, const glm::quat& rotation) const {
    if (!IsValid()) return nullptr;
    VFXManager* manager = VFXManager::Instance();
    return manager ? manager->Play(vfxName, position, rotation) : nullptr;
}

Engine::GameObject* VFX::Create(Engine::Transform& parent) const {
    if (!IsValid()) return nullptr;
    VFXManager* manager = VFXManager::Instance();
    return manager ? manager->Create(vfxName, parent) : nullptr;
}

VFXManager* VFXManager::instance = nullptr;

VFXManager::~VFXManager() {
    if (instance == this) instance = nullptr;
}

void VFXManager::Awake() {
    instance = this;
}

void VFXManager::Start() {
    UpdateSystem::AddToUpdate(this, UpdateLayer::LateUpdate);
    joined = true;
}

void VFXManager::OnDestroy() {
    // The object may be destroyed before its Start ran, in which case there is nothing to leave.
    if (joined) UpdateSystem::RemoveFromUpdate(this, UpdateLayer::LateUpdate);
    if (instance == this) instance = nullptr;
}

Engine::GameObject* VFXManager::CreateVFX(std::string_view vfxName) {
    // Sets no destroy timer and adds no entry to loopVFX, unlike Play and Create.
    return Spawn(vfxName, GetTransform().Position(), GetTransform().Rotation());
}

Engine::GameObject* VFXManager::Spawn(std::string_view vfxName, const glm::vec3& position,
                                      const glm::quat& rotation) {
    const std::string path = "VFX/" + std::string(vfxName);
    // Effects spawn on every destroyed cube: the folder is looked at once per name, not at every spawn.
    const std::filesystem::path root = Engine::Resources::Root();
    // The cached answers hold for one assets folder, so a changed root discards them.
    if (root.native() != knownRoot) {
        knownEffects.clear();
        knownRoot = root.native();
    }
    auto known = knownEffects.find(path);
    // Misses are cached too: a definition file added after its name was first asked for stays
    // unknown while the root is unchanged.
    if (known == knownEffects.end()) {
        // With an error code, a failed file check counts as not found instead of throwing. The
        // name test comes first, so a rejected name does not reach the file system.
        std::error_code ec;
        known =
            knownEffects
                .emplace(path, IsSafeName(vfxName) && std::filesystem::exists(root / (path + ".json"), ec))
                .first;
    }
    if (!known->second) {
        Engine::Log::Error("vfx {} not found", vfxName);
        return nullptr;
    }
    // Placed before it wakes, so the first burst already leaves from the right spot.
    Engine::GameObject* object = Engine::GameObject::Create(std::string(vfxName), &GetTransform());
    object->SetActive(false);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    // The component is added and filled in while the object is inactive, so its settings are
    // complete when SetActive(true) wakes it.
    auto* effect = object->AddComponent<Engine::ParticleEffect>();
    effect->effect = path;
    effect->follow = true;
    effect->finishOnDisable = true;
    object->SetActive(true);
    return object;
}

Engine::GameObject* VFXManager::Play(std::string_view vfxName, const glm::vec3& position,
                                     const glm::quat& rotation) {
    Engine::GameObject* object = Spawn(vfxName, position, rotation);
    if (!object) return nullptr;
    Engine::Destroy(object, PlayedLifetime);
    return object;
}

Engine::GameObject* VFXManager::Create(std::string_view vfxName, Engine::Transform& parent) {
    // Takes the parent's position but the manager's rotation; the late update likewise copies the
    // position alone, so a turning parent does not turn the effect.
    Engine::GameObject* object = Spawn(vfxName, parent.Position(), GetTransform().Rotation());
    if (!object) return nullptr;
    Engine::Transform& transform = object->GetTransform();
    // The effect stays a child of the manager and is linked to its parent through Refs, which the
    // late update checks before use.
    loopVFX.emplace_back(Engine::Ref<Engine::Transform>(&transform), Engine::Ref<Engine::Transform>(&parent));
    return object;
}

void VFXManager::UpdateObject(UpdateLayer updateLayer, float) {
    if (updateLayer != UpdateLayer::LateUpdate) return;
    // Moves the live pairs and drops the finished ones in a single pass. Dropping a pair ends the
    // following and does not destroy the effect object here.
    std::erase_if(loopVFX, [](const auto& pair) {
        Engine::Transform* effect = pair.first.Get();
        Engine::Transform* parent = pair.second.Get();
        // An object already marked for destruction can still be reachable through its Ref, so that
        // state is tested as well.
        if (!effect || !parent || effect->IsDestroying() || parent->IsDestroying()) return true;
        effect->SetPosition(parent->Position());
        return false;
    });
}

} // namespace Orvane
