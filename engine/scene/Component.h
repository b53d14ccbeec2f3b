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

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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
    Transform& GetTransform() const { return *transform; }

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

    /// A small number naming this object's own class (the same for every object of it), for lookups.
    int ClassIndex() const {
        if (classIndex < 0) classIndex = IndexOfClass(typeid(*this));
        return classIndex;
    }

    /// The number ClassIndex gives objects of exactly this class.
    static int IndexOfClass(const std::type_info& type);

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr; // the object's, kept here so the hot lookup is one load
    mutable int classIndex = -1;
    bool enabled = true;
    bool awoken = false;
    bool enableNotified = false;
    bool started = false;
    bool destroying = false;
    int listIndex[3] = {-1, -1, -1};
};

/// `c` as a T (a component class or an interface a component implements), or nullptr: what
/// dynamic_cast<T*>(c) gives, with the run-time type system asked once per component class and the
/// answer remembered, since lookups by type run many times a frame. Main thread only, like the scene.
template <class T> T* ComponentAs(Component* c) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<Plain, Component>) {
        return c;
    } else if constexpr (std::is_final_v<Plain> && requires { static_cast<T*>(c); }) {
        // Nothing derives from a final class: a component is one exactly when its class is that one.
        static const int index = Component::IndexOfClass(typeid(Plain));
        return c && c->ClassIndex() == index ? static_cast<T*>(c) : nullptr;
    } else {
        // Per target type and component class: unknown, not a T, or the T at this byte offset.
        static std::vector<std::ptrdiff_t> known;
        constexpr std::ptrdiff_t Unknown = PTRDIFF_MIN, NotOne = PTRDIFF_MIN + 1;
        if (!c) return nullptr;
        const auto index = static_cast<size_t>(c->ClassIndex());
        if (index >= known.size()) known.resize(index + 1, Unknown);
        std::ptrdiff_t& answer = known[index];
        if (answer == Unknown) {
            T* t = dynamic_cast<T*>(c);
            answer = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : NotOne;
            return t;
        }
        if (answer == NotOne) return nullptr;
        if constexpr (requires { static_cast<T*>(c); })
            return static_cast<T*>(c);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + answer);
    }
}

} // namespace Engine
