/*
 * Carries objects from creation through Awake, OnEnable, Start and the per-frame hooks to
 * OnDisable, OnDestroy and deletion, and loads and unloads the scenes that list the root objects.
 * Activation first flips the flags of a subtree, then calls hooks on the components collected on
 * the way. Enabling a component enters it in the update lists and queues its Start, and disabling
 * it blanks those entries. Hooks may destroy or switch off other objects, so pending work is held
 * as ids and resolved again just before use. Destroy only marks and queues, and FlushDestroyed
 * does the deleting and then compacts the lists.
 */
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

#include <algorithm>
#include <exception>

namespace Engine {

namespace {
World::RetireHook retireHook = nullptr;
void Retire(const Component* c) {
    if (retireHook) retireHook(c);
}
} // namespace

void World::SetRetireHook(RetireHook hook) {
    retireHook = hook;
}

namespace Detail {
// Template.cpp: builds a node's tree without running any hook.
GameObject* BuildNode(const std::shared_ptr<const Template>& t, const Json& node, Transform* parent,
                      Scene* scene, TemplateBinder& binder, const std::string& pointer);
} // namespace Detail

World& World::Get() {
    static World world;
    return world;
}

// ---------------------------------------------------------------------------
// Objects

GameObject* World::NewObject(std::string name, Transform* parent, Scene* scene) {
    // The new object runs no hook here; Activate or ActivateAll does that later. The World deletes
    // it in DeleteTree, which also takes back this count.
    auto* o = new GameObject(std::move(name));
    ++liveObjects;
    if (parent) {
        parent->children.push_back(o->transform);
        o->transform->parent = parent;
        o->transform->MarkBranchChanged(true);
        // A child takes the scene of its parent, so the scene argument counts only for roots.
        o->scene = parent->GetGameObject().scene;
    } else {
        AddRoot(scene, o);
    }
    return o;
}

// A null scene falls back to the active one, then to a new "Untitled" scene. CreateScene makes
// that one active, so the next root without a scene joins it instead of making another.
void World::AddRoot(Scene* scene, GameObject* object) {
    if (!scene) scene = activeScene;
    if (!scene) scene = CreateScene("Untitled", "");
    scene->roots.push_back(object);
    object->scene = scene;
}

void World::RemoveRoot(Scene* scene, GameObject* object) {
    if (scene) std::erase(scene->roots, object);
}

void World::CollectComponents(GameObject& root, std::vector<Component*>& out, bool activeOnly) {
    if (activeOnly && !root.activeInHierarchy) return;
    for (auto& c : root.components)
        out.push_back(c.get());
    for (Transform* child : root.transform->children)
        CollectComponents(child->GetGameObject(), out, activeOnly);
}

// Appends to changed the components of just those objects whose effective state flips, parents
// before children. A child with activeSelf off stays off when its parent turns on, so neither it
// nor anything below it is reported.
void World::SetActiveInHierarchy(GameObject& o, bool parentActive, std::vector<Component*>& changed) {
    bool now = parentActive && o.activeSelf;
    if (o.activeInHierarchy != now) {
        o.activeInHierarchy = now;
        for (auto& c : o.components)
            changed.push_back(c.get());
    }
    for (Transform* child : o.transform->children)
        SetActiveInHierarchy(child->GetGameObject(), now, changed);
}

void World::Activate(GameObject& root) {
    ActivateAll({&root});
}

void World::ActivateAll(const std::vector<GameObject*>& roots) {
    std::vector<Component*> changed;
    for (GameObject* r : roots) {
        // A root already being deleted must not wake again. One that is switched off, or sits
        // under an inactive parent, is left as it is and gets no hooks now.
        if (r->deleting) continue;
        Transform* p = r->transform->parent;
        bool parentActive = !p || p->GetGameObject().activeInHierarchy;
        if (parentActive && r->activeSelf) SetActiveInHierarchy(*r, true, changed);
    }
    // Hooks may destroy or deactivate anything, so go by identity, not by pointer.
    std::vector<ObjectId> ids;
    ids.reserve(changed.size());
    for (Component* c : changed)
        ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
        // An earlier Awake may have destroyed this component or turned its object off. In the
        // second case awoken stays false, so the next activation still gives it its Awake.
        if (!c || c->awoken || c->destroying || !c->gameObject->activeInHierarchy) continue;
        // Set before the call, so that an activation started from inside Awake does not run it a
        // second time.
        c->awoken = true;
        c->Awake();
    }
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
        // A nested activation may have enabled the component already, and enableNotified keeps
        // OnEnable from running twice for one activation.
        if (!c || !c->awoken || c->enableNotified || !c->enabled || c->destroying) continue;
        if (!c->gameObject->activeInHierarchy || c->gameObject->deleting) continue;
        EnableComponent(*c);
    }
}

void World::Deactivate(GameObject& root) {
    std::vector<Component*> changed;
    // The whole subtree is marked inactive before the first OnDisable, so a hook sees its
    // relatives as inactive too. Components that never got OnEnable are passed over below and get
    // no OnDisable.
    SetActiveInHierarchy(root, false, changed);
    std::vector<ObjectId> ids;
    ids.reserve(changed.size());
    for (Component* c : changed)
        ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
        if (c && c->enableNotified) DisableComponent(*c);
    }
}

void World::ComponentAttached(Component& c, bool notify) {
    // A component added without notification, or to an inactive object, keeps awoken false, and a
    // later activation of the object runs its Awake.
    if (!notify || !c.gameObject->activeInHierarchy) return;
    ObjectId id = c.Id();
    c.awoken = true;
    c.Awake();
    // Awake may have destroyed the component, so c is not touched again until its id has been
    // resolved.
    auto* alive = static_cast<Component*>(ObjectTable::Resolve(id));
    if (alive && alive->enabled && !alive->destroying && alive->gameObject->activeInHierarchy &&
        !alive->enableNotified)
        EnableComponent(*alive);
}

void World::SetComponentEnabled(Component& c, bool value) {
    if (c.enabled == value) return;
    // The flag is stored even while the object is inactive. ActivateAll reads it later: a
    // component disabled in the meantime gets Awake but neither OnEnable nor a Start.
    c.enabled = value;
    if (value) {
        if (c.gameObject->activeInHierarchy && c.awoken && !c.IsDestroying() && !c.enableNotified)
            EnableComponent(c);
    } else if (c.enableNotified) {
        DisableComponent(c);
    }
}

void World::EnableComponent(Component& c) {
    // All bookkeeping comes before OnEnable, because the hook may disable or destroy this very
    // component and DisableComponent must then find its list entries. Nothing may touch c after
    // the hook.
    c.enableNotified = true;
    AddToLists(c);
    // A component disabled and enabled again before its first Start is queued twice;
    // RunPendingStarts skips the second id because started is set by then.
    if (!c.started) pendingStart.push_back(c.Id());
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enableNotified = false;
    RemoveFromLists(c);
    Retire(&c);
    c.OnDisable();
}

void World::AddToLists(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    uint8_t unused = 0;
    if (auto it = unusedListsByType.find(std::type_index(typeid(c))); it != unusedListsByType.end())
        unused = it->second;
    for (int l = 0; l < 3; ++l) {
        // A set bit means the type does not use that list. With a mask of 5 (binary 101) the
        // component skips kUpdate and kLate and enters kFixed alone. An index of 0 or more means
        // it is already listed.
        if (unused & (1 << l) || c.listIndex[l] >= 0) continue;
        c.listIndex[l] = static_cast<int>(lists[l].size());
        lists[l].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listIndex[l] < 0) continue;
        // The slot is blanked, not erased: erasing would shift later entries, upset a running walk
        // and make their stored listIndex values wrong.
        lists[l][c.listIndex[l]] = nullptr;
        c.listIndex[l] = -1;
        listsNeedCompaction = true;
    }
}

void World::DropFromList(Component& c, int list) {
    // The bit is kept per concrete type, so later instances never enter this list; list 2 sets the
    // value 4. Instances already listed stay until their own call arrives or they are disabled.
    unusedListsByType[std::type_index(typeid(c))] |= static_cast<uint8_t>(1 << list);
    if (c.listIndex[list] >= 0) {
        lists[list][c.listIndex[list]] = nullptr;
        c.listIndex[list] = -1;
        listsNeedCompaction = true;
    }
}

// Closes the gaps while keeping the order, and rewrites each moved index: A, null, B becomes A, B
// and B's index goes from 2 to 1. It must not run during a WalkList, which would then skip
// entries.
void World::CompactLists() {
    if (!listsNeedCompaction) return;
    for (int l = 0; l < 3; ++l) {
        auto& v = lists[l];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            if (!v[r]) continue;
            v[r]->listIndex[l] = static_cast<int>(w);
            v[w++] = v[r];
        }
        v.resize(w);
    }
    listsNeedCompaction = false;
}

// ---------------------------------------------------------------------------
// Frame phases

void World::RunPendingStarts() {
    // Repeats until nothing is queued, so a component enabled by another's Start is started in the
    // same call. Swapping the batch out lets Start add to pendingStart without disturbing the
    // loop.
    while (!pendingStart.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(pendingStart);
        for (ObjectId id : batch) {
            auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
            // A component disabled before its Start is dropped here with started still false, so
            // EnableComponent queues it again later.
            if (!c || c->started || !c->enableNotified || c->IsDestroying()) continue;
            c->started = true;
            c->Start();
        }
    }
}

template <class F> void World::WalkList(List list, F&& call) {
    auto& v = lists[list];
    const size_t count = v.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = v[i];
        // Components are listed as soon as they are enabled, so this test holds back their
        // per-frame hooks until Start has been called.
        if (!c || !c->started || c->IsDestroying()) continue;
        call(c);
    }
}

void World::RunFixedUpdate() {
    WalkList(kFixed, [](Component* c) { c->FixedUpdate(); });
}

void World::RunUpdate() {
    WalkList(kUpdate, [](Component* c) { c->Update(); });
}

void World::RunLateUpdate() {
    WalkList(kLate, [](Component* c) { c->LateUpdate(); });
}

// ---------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    // A delayed object is not marked yet and runs on as usual until it is due. Called at 10 s with
    // a delay of 2.5, it gets 12.5 as its time, and FlushDestroyed then calls this method again
    // with no delay.
    if (delay > 0) {
        delayedDestroys.push_back({object->Id(), Time::TimeSinceStart() + delay});
        return;
    }
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        if (o->destroying) return;
        // Marks the whole subtree but queues only the top object, since deleting it takes the rest
        // along. A later Destroy of a descendant returns at once.
        std::vector<Transform*> stack{o->transform};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject().destroying = true;
            stack.insert(stack.end(), t->children.begin(), t->children.end());
        }
        destroyQueue.push_back(o->Id());
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warn("a Transform cannot be destroyed; destroy its GameObject");
            return;
        }
        if (c->destroying) return;
        c->destroying = true;
        destroyQueue.push_back(c->Id());
    }
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void World::CallOnDestroyTree(GameObject& o) {
    std::vector<ObjectId> ids;
    for (auto& c : o.components)
        ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
        // A component that never had its Awake gets no OnDestroy either.
        if (!c || !c->awoken) continue;
        c->awoken = false; // OnDestroy runs once
        Retire(c);
        c->OnDestroy();
    }
    // A copy, because OnDestroy hooks may change the child list while it is being walked.
    std::vector<Transform*> kids = o.transform->children;
    for (Transform* k : kids)
        CallOnDestroyTree(k->GetGameObject());
}

void World::DestroyObjectNow(GameObject* object) {
    if (!object || object->deleting) return;
    std::vector<Transform*> stack{object->transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Set on the whole subtree before any hook runs, so a hook that destroys one of these
        // objects again returns at the top of this method and cannot delete it under the callers.
        t->GetGameObject().deleting = true;
        t->GetGameObject().destroying = true;
        stack.insert(stack.end(), t->children.begin(), t->children.end());
    }
    ObjectId id = object->Id();
    if (object->activeInHierarchy) Deactivate(*object);
    if (ObjectTable::Resolve(id) != object) return;
    CallOnDestroyTree(*object);
    if (ObjectTable::Resolve(id) != object) return;
    // Unlinked only after the hooks, which can still see the object in its place, and before the
    // deletion, so that neither a parent nor a scene keeps a dangling pointer.
    if (Transform* p = object->transform->parent) {
        std::erase(p->children, object->transform);
        p->MarkBranchChanged(true);
    } else {
        RemoveRoot(object->scene, object);
    }
    object->transform->parent = nullptr;
    DeleteTree(object);
}

void World::DeleteTree(GameObject* object) {
    std::vector<Transform*> kids = object->transform->children;
    for (Transform* k : kids)
        DeleteTree(&k->GetGameObject());
    // The lists hold plain pointers, so any entry still left must be blanked before the components
    // are freed with their object.
    for (auto& c : object->components)
        RemoveFromLists(*c);
    delete object;
    --liveObjects;
}

void World::DestroyComponentNow(Component* c) {
    if (!c || dynamic_cast<Transform*>(c)) return;
    GameObject* o = c->gameObject;
    ObjectId id = c->Id();
    // Set first so that SetComponentEnabled, called from a hook, does not enable the component
    // again halfway through.
    c->destroying = true;
    if (c->enableNotified) DisableComponent(*c);
    if (ObjectTable::Resolve(id) != c) return;
    if (c->awoken) {
        c->awoken = false;
        Retire(c);
        c->OnDestroy();
    }
    if (ObjectTable::Resolve(id) != c) return;
    RemoveFromLists(*c);
    auto& comps = o->components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void World::FlushDestroyed() {
    if (!delayedDestroys.empty()) {
        double now = Time::TimeSinceStart();
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
            // The small margin absorbs rounding: an item due at 12.5 already goes at
            // 12.4999999995.
            if (d.atTime > now + 1e-9) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            Destroy(ObjectTable::Resolve(d.id), 0.0f);
    }
    // Runs until the queue is empty, so whatever an OnDestroy hook passes to Destroy goes in the
    // same flush. An id whose object has already gone resolves to null and is ignored.
    while (!destroyQueue.empty()) {
        ObjectId id = destroyQueue.front();
        destroyQueue.pop_front();
        DestroyImmediate(ObjectTable::Resolve(id));
    }
    CompactLists();
}

void World::Clear() {
    loads.clear();
    unloads.clear();
    std::vector<GameObject*> roots;
    if (persistent)
        for (GameObject* o : persistent->roots)
            roots.push_back(o);
    for (auto& s : scenes)
        for (GameObject* o : s->roots)
            roots.push_back(o);
    // Destroying one root may destroy another through its hooks, so the roots are remembered by
    // id.
    std::vector<ObjectId> ids;
    for (GameObject* o : roots)
        ids.push_back(o->Id());
    for (ObjectId id : ids)
        DestroyObjectNow(static_cast<GameObject*>(ObjectTable::Resolve(id)));
    // Cleared after the objects, since their hooks may have queued more. The scenes must go later
    // still, because DestroyObjectNow takes each root out of its scene's list.
    destroyQueue.clear();
    delayedDestroys.clear();
    pendingStart.clear();
    CompactLists();
    scenes.clear();
    persistent.reset();
    activeScene = nullptr;
    unusedListsByType.clear();
}

// ---------------------------------------------------------------------------
// Scenes

Scene* World::CreateScene(const std::string& name, const std::string& path) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->path = path;
    s->loaded = true;
    Scene* raw = s.get();
    scenes.push_back(std::move(s));
    // Only the first scene becomes active by itself; later ones need SetActiveScene.
    if (!activeScene) activeScene = raw;
    return raw;
}

Scene* World::PersistentScene() {
    // Made on first use and kept out of scenes, so SetActiveScene refuses it and UnloadSceneAsync
    // treats it as not loaded.
    if (!persistent) {
        persistent = std::make_unique<Scene>();
        persistent->name = "DontDestroyOnLoad";
        persistent->loaded = true;
        persistent->persistent = true;
    }
    return persistent.get();
}

bool World::SetActiveScene(Scene* scene) {
    for (auto& s : scenes)
        if (s.get() == scene) {
            activeScene = scene;
            return true;
        }
    return false;
}

void World::MoveToPersistent(GameObject& root) {
    Scene* p = PersistentScene();
    if (root.scene == p) return;
    // Expects an object without a parent: the move changes root lists and scene pointers but
    // leaves the parent link alone.
    RemoveRoot(root.scene, &root);
    p->roots.push_back(&root);
    std::vector<Transform*> stack{root.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject().scene = p;
        stack.insert(stack.end(), t->children.begin(), t->children.end());
    }
}

bool World::InstantiateSceneObjects(Scene* scene, const std::shared_ptr<const Template>& t) {
    const Json& root = t->Root();
    auto it = root.find("objects");
    if (it == root.end() || !it->is_array()) return false;
    TemplateBinder binder(t->File());
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < it->size(); ++i) {
        GameObject* o =
            Detail::BuildNode(t, (*it)[i], nullptr, scene, binder, "/objects/" + std::to_string(i));
        if (o) roots.push_back(o);
    }
    // All objects are built and the binder resolved before the first Awake, so no hook runs on a
    // half-built scene.
    binder.Resolve();
    ActivateAll(roots);
    return true;
}

Scene* World::LoadSceneNow(const std::string& path) {
    auto t = Resources::Load<Template>(path);
    if (!t) {
        Log::Error("scene {} not found", path);
        return nullptr;
    }
    if (!t->IsScene()) {
        Log::Error("{}: a scene needs an \"objects\" array", t->File());
        return nullptr;
    }
    // Takes the part after the last slash: "levels/one" gives "one". Without a slash find_last_of
    // returns npos, adding 1 wraps to 0, and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    Scene* scene = CreateScene(name, path);
    InstantiateSceneObjects(scene, t);
    return scene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& path) {
    auto op = std::make_shared<AsyncOperation>();
    // Nothing is read yet. StepScenes loads the template in one call and builds the objects in the
    // next, so a successful load takes two steps.
    loads.push_back(PendingLoad{path, op, nullptr, 0});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    bool known = std::any_of(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (!known) {
        Log::Warn("unload of a scene that is not loaded");
        op->Finish();
        return op;
    }
    unloads.push_back(PendingUnload{scene, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    assetReleases.push_back(op);
    return op;
}

void World::StepScenes() {
    // Unloads first, so a change of scene frees the old one before the new one is built.
    if (!unloads.empty()) {
        std::vector<PendingUnload> batch;
        batch.swap(unloads);
        for (auto& u : batch) {
            // Looked up again because the same scene may be queued twice; the second request finds
            // nothing and just finishes.
            auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == u.scene; });
            if (it != scenes.end()) {
                u.scene->loaded = false;
                std::vector<ObjectId> ids;
                for (GameObject* o : u.scene->roots)
                    ids.push_back(o->Id());
                for (ObjectId id : ids)
                    DestroyObjectNow(static_cast<GameObject*>(ObjectTable::Resolve(id)));
                // Keeps the scene alive past the erase for the comparison with activeScene. If it
                // was the active one, the first remaining scene takes over, or none.
                std::unique_ptr<Scene> dying = std::move(*it);
                scenes.erase(it);
                if (activeScene == dying.get()) activeScene = scenes.empty() ? nullptr : scenes.front().get();
            }
            u.op->progress = 1.0f;
            u.op->Finish();
        }
    }
    if (!assetReleases.empty()) {
        std::vector<std::shared_ptr<AsyncOperation>> batch;
        // All requests waiting now share one UnloadUnused call; those made by completion callbacks
        // wait for the next step.
        batch.swap(assetReleases);
        Resources::UnloadUnused();
        for (auto& op : batch)
            op->Finish();
    }
    // Fixed before the loop, so loads requested by hooks during this step start in the next one.
    const size_t count = loads.size();
    std::vector<size_t> finished;
    for (size_t i = 0; i < count; ++i) {
        PendingLoad& l = loads[i];
        if (l.stage == 0) {
            l.scene = Resources::Load<Template>(l.path);
            l.op->progress = 0.5f;
            l.stage = 1;
            if (!l.scene || !l.scene->IsScene()) {
                Log::Error("scene {} not found or not a scene", l.path);
                l.stage = 2;
                finished.push_back(i);
            }
        } else if (l.stage == 1) {
            std::string name = l.path.substr(l.path.find_last_of('/') + 1);
            Scene* scene = CreateScene(name, l.path);
            l.op->scene = scene;
            l.op->progress = 1.0f;
            l.stage = 2;
            finished.push_back(i);
            // Must stay the last use of l: the hooks run in here may call LoadSceneAsync, which
            // can grow loads and leave the reference dangling.
            InstantiateSceneObjects(scene, l.scene);
        }
    }
    // Completion callbacks may start new loads; take the finished ones out first.
    std::vector<std::shared_ptr<AsyncOperation>> done;
    // Goes from the back so that an erase does not shift the indexes still to come, and inserts at
    // the front to restore the request order. For 0 and 2, entry 2 is erased first, yet done ends
    // as 0, 2.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        done.insert(done.begin(), loads[*it].op);
        loads.erase(loads.begin() + static_cast<long>(*it));
    }
    for (auto& op : done)
        op->Finish();
}

} // namespace Engine
