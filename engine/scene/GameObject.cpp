/*
 * Builds game objects and hands their lifecycle to the World, which does the activation,
 * deactivation and destruction. The constructor makes the Transform as the first component; later
 * ones come through AttachComponent, which sets their back pointers before the World hears of
 * them.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    transform = t.get();
    t->gameObject = this;
    t->transform = transform;
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Get();
    GameObject* o = world.NewObject(std::move(name), parent, nullptr);
    if (!parent || parent->GetGameObject().ActiveInHierarchy()) world.Activate(*o);
    return o;
}

void GameObject::SetActive(bool value) {
    // Without a change, or once destruction has begun, only the flag is stored and no hooks run.
    if (activeSelf == value || destroying) {
        activeSelf = value;
        return;
    }
    activeSelf = value;
    transform->MarkBranchChanged(true);
    Transform* p = transform->Parent();
    bool parentActive = !p || p->GetGameObject().ActiveInHierarchy();
    // Under an inactive parent the object is inactive in the hierarchy whatever its own flag says,
    // so there is nothing to activate or deactivate yet.
    if (!parentActive) return;
    if (value)
        World::Get().Activate(*this);
    else
        World::Get().Deactivate(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool notify) {
    Component* raw = component.get();
    raw->gameObject = this;
    raw->transform = transform;
    components.push_back(std::move(component));
    transform->MarkBranchChanged(true);
    World::Get().ComponentAttached(*raw, notify);
    return raw;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform->Parent();
    return p ? &p->GetGameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform->Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

void GameObject::DontDestroyOnLoad() {
    // Detached first, because a child cannot move to another scene while it still hangs under its
    // parent.
    if (transform->Parent()) transform->SetParent(nullptr, true);
    World::Get().MoveToPersistent(*this);
}

bool GameObject::SurvivesSceneChanges() const {
    return scene && scene == World::Get().PersistentScene();
}

void Destroy(Object* object, float delay) {
    World::Get().Destroy(object, delay);
}
void DestroyImmediate(Object* object) {
    World::Get().DestroyImmediate(object);
}

} // namespace Engine
