/*
 * Swaps the playable scene behind the loading screen, one change at a time. LoadScene shows the
 * screen and, once it is up, starts a routine that unloads the scene at index 1, loads the new
 * one, runs SceneLoaded and ends in Finish. Finish hides the screen or passes the oldest queued
 * request back to LoadScene. The shared loading flag ties this together: a path that ends a change
 * must clear it, or later requests would only queue up.
 */
#include "game/startup/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"

#include <memory>

namespace Orvane::Scenes {

void SceneLoader::LoadScene(const std::string& scene, LoadSceneParameters parameters) {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        Statics::OnReset([] {
            loading = false;
            queued.clear();
            // Cleared as well, so the first LoadScene after a reset registers the handler again.
            resetRegistered = false;
        });
    }
    if (loading) {
        // Two changes never overlap: this one follows behind the same loading screen.
        Engine::Log::Debug("scene change to {} queued behind the one in progress", scene);
        queued.push_back({scene, std::move(parameters)});
        return;
    }
    loading = true;
    // Parameters are copied here, not moved, because BackgroundImage is still read from them
    // below.
    auto onShown = [scene, parameters] {
        if (parameters.LoadingScreenShown) parameters.LoadingScreenShown();
        CoroutinesHolder* holder = CoroutinesHolder::Instance();
        if (!holder) {
            Engine::Log::Error("scene change to {}: no routines holder in the start scene; nothing changes",
                               scene);
            loading = false;
            queued.clear();
            return;
        }
        holder->StartRoutine(StartLoadingScene(scene, parameters));
    };
    UI::UIController* ui = Global::UIController();
    if (!ui) {
        onShown();
        return;
    }
    auto screenParameters = std::make_shared<UI::LoadingScreen::Parameters>();
    screenParameters->BackgroundImage = parameters.BackgroundImage;
    ui->ShowScreen<UI::LoadingScreen>(std::move(screenParameters), std::move(onShown));
}

// Arguments are taken by value: the copies live in the coroutine's frame across each co_await,
// where references to the caller's objects could dangle.
Engine::Routine SceneLoader::StartLoadingScene(std::string scene, LoadSceneParameters parameters) {
    // Checked before anything goes, so a wrong path never leaves the player with no scene at all.
    Engine::Asset<Engine::Template> target = Engine::Resources::Load<Engine::Template>(scene);
    if (!target || !target->IsScene()) {
        Engine::Log::Error("scene change: \"{}\" is not a scene in the assets ({}); the current scene stays",
                           scene, target ? "its file has no \"objects\" list" : "no such file");
        // SceneLoaded is left out since no scene was loaded, but Finish must still run to release
        // the flag and serve the queue.
        LoadSceneParameters hideOnly;
        hideOnly.LoadingScreenHidden = std::move(parameters.LoadingScreenHidden);
        Finish(hideOnly);
        co_return;
    }
    co_await UnloadCurrentScene();

    co_await Engine::Wait::For(Engine::SceneManager::LoadSceneAsync(scene));
    target.reset();
    // Index 0 stays loaded throughout, so a count of 1 here means the load failed.
    Engine::Scene* loaded =
        Engine::SceneManager::SceneCount() > 1 ? Engine::SceneManager::GetSceneAt(1) : nullptr;
    if (loaded)
        Engine::SceneManager::SetActiveScene(loaded);
    else
        Engine::Log::Error("scene change: {} did not load", scene);
    // The loading flag is still set, so a LoadScene call made inside this callback is queued and
    // started by Finish.
    if (parameters.SceneLoaded && loaded) parameters.SceneLoaded();
    Finish(parameters);
}

Engine::Routine SceneLoader::UnloadCurrentScene() {
    if (Engine::SceneManager::SceneCount() > 1)
        co_await Engine::Wait::For(
            Engine::SceneManager::UnloadSceneAsync(Engine::SceneManager::GetSceneAt(1)));
    Engine::SceneManager::UnloadUnusedAssets();
}

void SceneLoader::Finish(const LoadSceneParameters& parameters) {
    // Must precede the LoadScene call below, which would otherwise put the request back in the
    // queue.
    loading = false;
    if (!queued.empty()) {
        Pending next = std::move(queued.front());
        queued.erase(queued.begin());
        // The loading screen is still up: the next change goes on behind it at once, and this change's
        // hidden-callback waits for the loading screen to hide at its end.
        if (parameters.LoadingScreenHidden) {
            // With changes A, B and C queued in turn, B ends up with A's callback then its own,
            // and C runs all three in that order.
            next.parameters.LoadingScreenHidden = [first = parameters.LoadingScreenHidden,
                                                   second = std::move(next.parameters.LoadingScreenHidden)] {
                first();
                if (second) second();
            };
        }
        LoadScene(next.scene, std::move(next.parameters));
        return;
    }
    if (UI::UIController* ui = Global::UIController())
        ui->HideLoadingScreen(parameters.LoadingScreenHidden);
    else if (parameters.LoadingScreenHidden)
        parameters.LoadingScreenHidden();
}

} // namespace Orvane::Scenes
