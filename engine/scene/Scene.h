#pragma once
// Scenes and their loading.
//
// The start scene is loaded at start-up and stays; one more scene is loaded on
// top of it additively and asynchronously: a load requested in frame N reads
// its template in frame N+1, creates its objects in frame N+2 and then reports
// done. Unloading destroys the scene's objects in the next frame. Objects
// marked to survive scene changes live in a persistent scene that is not
// counted. New root objects go to the active scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    const std::string& Name() const { return name; }
    /// Resource path, e.g. "Scenes/Main".
    const std::string& Path() const { return path; }
    bool IsLoaded() const { return loaded; }
    const std::vector<GameObject*>& RootObjects() const { return roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name;
    std::string path;
    bool loaded = false;
    bool persistent = false;
    std::vector<GameObject*> roots;
};

/// A load or unload in progress; routines can wait for it.
class AsyncOperation {
public:
    bool IsDone() const { return done; }
    float Progress() const { return progress; }
    /// Runs when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void()> callback);
    /// The scene that was loaded (loads only).
    Scene* LoadedScene() const { return scene; }

private:
    friend class World;
    void Finish();
    bool done = false;
    float progress = 0.0f;
    Scene* scene = nullptr;
    std::vector<std::function<void()>> callbacks;
};

class SceneManager {
public:
    /// Loaded scenes, not counting the persistent one.
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    /// Loads the scene template at `path` additively over the next frames.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path);
    /// Destroys the scene's objects in the next frame; nothing if it is not loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    /// Loads a scene at once (the start scene); nullptr if its template cannot be read.
    static Scene* LoadScene(const std::string& path);
    /// An empty loaded scene (tests and tools).
    static Scene* CreateScene(const std::string& name);
    /// Drops cached assets that nothing uses any more; finishes in the next frame.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

} // namespace Engine
