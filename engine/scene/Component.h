#pragma once
// Components: the behaviour attached to a GameObject.
//
// Lifecycle (driven by the World):
//   Awake      once, when the object is first active in the hierarchy (inactive
//              objects wait for their first activation). Within one instantiated
//              subtree every Awake runs before any OnEnable.
//   OnEnable   each time the component becomes enabled and its object active.
//   Start      once, before the component's first fixed or frame update; a
//              component destroyed before its first frame never starts.
//   Update / FixedUpdate / LateUpdate   per frame or fixed step while enabled.
//   OnDisable  when it stops being enabled-and-active (also before destruction).
//   OnDestroy  when it is destroyed, if it was ever awoken.
// The hook bodies of this base class do nothing; a component that does not
// override Update (or FixedUpdate, LateUpdate) leaves that list after its first
// call, so idle components cost nothing per frame. Do not call the base hooks.
// Disabling or destroying a component stops the routines it owns.
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;
struct ComponentType;

/// One contact point of a collision.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

/// What a component hears when its object starts touching another.
struct Collision {
    GameObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;

    /// The registered type of this component (name and designer fields).
    virtual const ComponentType& GetComponentType() const = 0;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enableNotified; }

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks, called by the engine only.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    /// True once Destroy was called on this component or its object.
    bool IsDestroying() const;

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enableNotified = false;
    bool started = false;
    bool destroying = false;
    int listIndex[3] = {-1, -1, -1};
};

} // namespace Engine
