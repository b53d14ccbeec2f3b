#pragma once
// GameObject: a named node of a scene that owns its Transform and components.
//
// Objects are made with GameObject::Create, by instantiating a template
// (Instantiate in Template.h) or by copying a live object. They are removed
// with Destroy (at the end of the frame) or DestroyImmediate. Hold a
// Ref<GameObject> across frames, never a raw pointer.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Scene;
class Template;

class GameObject final : public Object {
public:
    /// A new empty object, active, as a root of the active scene or a child of `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }

    Transform& GetTransform() const { return *transform; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activates or deactivates this object (and so its subtree); hooks run at once.
    void SetActive(bool value);

    /// Adds a component of type T; hooks run at once when the object is active.
    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), true);
        return raw;
    }
    /// Adds a component created elsewhere (templates); awake/enable only if `notify`.
    Component* AttachComponent(std::unique_ptr<Component> component, bool notify);

    /// The first component of type T (or derived from T) on this object.
    template <class T> T* GetComponent() const {
        if (destroying) return nullptr;
        for (const auto& c : components)
            if (T* t = ComponentAs<T>(c.get()); t && !c->destroying) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        if (destroying) return;
        for (const auto& c : components)
            if (T* t = ComponentAs<T>(c.get()); t && !c->destroying) out.push_back(t);
    }
    /// Depth first in hierarchy order, this object first; inactive objects only if asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : transform->Children())
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
    }
    /// This object first, then each parent up to the root.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    GameObject* ParentObject() const;
    /// Finds a descendant by a "Child/Grandchild" path of names.
    GameObject* Find(std::string_view path) const;

    /// Marks the object to survive scene changes (moves it to the persistent scene).
    void DontDestroyOnLoad();
    bool SurvivesSceneChanges() const;
    /// True once Destroy was called (it is still alive until the end of the frame).
    bool IsDestroying() const { return destroying; }

    /// The template this object was made from, and its node there (for copying).
    const std::shared_ptr<const Template>& SourceTemplate() const { return sourceTemplate; }
    const void* SourceNode() const { return sourceNode; }
    void SetSource(std::shared_ptr<const Template> t, const void* node) {
        sourceTemplate = std::move(t);
        sourceNode = node;
    }

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(std::string name);

    std::string name;
    std::string tag;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroying = false;
    bool deleting = false;
    Transform* transform = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<const Template> sourceTemplate;
    const void* sourceNode = nullptr;
};

/// Destroys an object or component at the end of the frame (after `delay` seconds of scaled time).
void Destroy(Object* object, float delay = 0.0f);
/// Destroys at once: OnDisable, OnDestroy, then the memory goes.
void DestroyImmediate(Object* object);

} // namespace Engine
