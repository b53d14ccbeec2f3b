/*
 * Finishes asynchronous operations and passes the static scene calls on to World::Get(), which
 * holds the scene list and does the loading and unloading. An operation keeps its callbacks until
 * World, its friend, calls Finish; from then on a new callback runs at once.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/World.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done) callback();
    else callbacks.push_back(std::move(callback));
}

void AsyncOperation::Finish() {
    if (done) return;
    done = true;
    progress = 1.0f;
    // The list is moved out before it runs, so a callback may register another on this operation
    // without changing the vector being walked: done is already true, and the new one runs
    // directly.
    auto list = std::move(callbacks);
    callbacks.clear();
    for (auto& cb : list) cb();
}

int SceneManager::SceneCount() { return static_cast<int>(World::Get().Scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = World::Get().Scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[index].get();
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene* scene) { return World::Get().SetActiveScene(scene); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path) {
    return World::Get().LoadSceneAsync(path);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    return World::Get().UnloadSceneAsync(scene);
}
Scene* SceneManager::LoadScene(const std::string& path) { return World::Get().LoadSceneNow(path); }
Scene* SceneManager::CreateScene(const std::string& name) { return World::Get().CreateScene(name, ""); }
std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() { return World::Get().UnloadUnusedAssets(); }

} // namespace Engine
