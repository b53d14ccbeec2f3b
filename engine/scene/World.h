#pragma once
// The World runs every object's lifecycle: activation, the per-frame lists,
// deferred destruction and the scenes. The app loop calls its phases in frame
// order; tests drive the same phases through Engine::Frame (App.h).
//
// Lists are walked by index up to the length they had when the walk began and
// removed entries are blanked, so code may create, enable, disable and destroy
// objects while a list is being walked; the lists are compacted at the end of
// the frame.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Template;

class World {
public:
    static World& Get();

    // Frame phases, in order.
    void StepScenes();
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    /// Destroys every object of every scene and forgets the scenes (tests, shutdown).
    void Clear();

    // Objects and lifecycle (used by GameObject, Component and templates).
    GameObject* NewObject(std::string name, Transform* parent, Scene* scene);
    void Activate(GameObject& root);
    /// Activates several new roots together: every Awake before any OnEnable.
    void ActivateAll(const std::vector<GameObject*>& roots);
    void Deactivate(GameObject& root);
    void ComponentAttached(Component& c, bool notify);
    void SetComponentEnabled(Component& c, bool value);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    /// The base hook ran: this component type does not use that list.
    void DropFromList(Component& c, int list);
    /// Called with a component as it is disabled or destroyed, before its OnDisable or OnDestroy. The
    /// routines module sets it once at start to stop the routines the component owns; the scene itself
    /// knows nothing of routines.
    using RetireHook = void (*)(const Component*);
    static void SetRetireHook(RetireHook hook);

    // Scenes.
    Scene* ActiveScene() const { return activeScene; }
    Scene* PersistentScene();
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }
    Scene* CreateScene(const std::string& name, const std::string& path);
    bool SetActiveScene(Scene* scene);
    void MoveToPersistent(GameObject& root);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    Scene* LoadSceneNow(const std::string& path);
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    void AddRoot(Scene* scene, GameObject* object);
    void RemoveRoot(Scene* scene, GameObject* object);

    int LiveObjectCount() const { return liveObjects; }

    enum List { kUpdate = 0, kFixed = 1, kLate = 2 };

private:
    World() = default;
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void CollectComponents(GameObject& root, std::vector<Component*>& out, bool activeOnly);
    void SetActiveInHierarchy(GameObject& o, bool parentActive, std::vector<Component*>& changed);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CallOnDestroyTree(GameObject& o);
    void DeleteTree(GameObject* object);
    template <class F> void WalkList(List list, F&& call);
    void CompactLists();
    bool InstantiateSceneObjects(Scene* scene, const std::shared_ptr<const Template>& t);

    std::vector<Component*> lists[3];
    std::unordered_map<std::type_index, uint8_t> unusedListsByType;
    std::vector<ObjectId> pendingStart;
    std::deque<ObjectId> destroyQueue;
    struct DelayedDestroy {
        ObjectId id;
        double atTime;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    bool listsNeedCompaction = false;
    int liveObjects = 0;

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* activeScene = nullptr;

    struct PendingLoad {
        std::string path;
        std::shared_ptr<AsyncOperation> op;
        std::shared_ptr<const Template> scene;
        int stage = 0;
    };
    std::vector<PendingLoad> loads;
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingUnload> unloads;
    std::vector<std::shared_ptr<AsyncOperation>> assetReleases;
};

} // namespace Engine
