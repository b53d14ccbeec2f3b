#pragma once
// One scene change behind the loading screen.
//
// The start scene stays loaded for the whole run; on top of it exactly one playable scene (main or
// content) is loaded at a time, always at index 1 and active. SceneLoader::LoadScene(path, parameters)
// changes it:
//   1. the loading screen is shown (with parameters.BackgroundImage); if one is already up and not
//      hiding, the screen manager reports it shown at once and its background stays;
//   2. once it is shown: parameters.LoadingScreenShown, then the routine StartLoadingScene starts on
//      the routines holder;
//   3. UnloadCurrentScene: the scene at index 1 (if any) is unloaded and awaited, then the release of
//      assets nothing uses any more is requested (not awaited), also when nothing was unloaded;
//   4. the target is loaded additively and awaited, and made the active scene;
//   5. parameters.SceneLoaded, then the loading screen hides with parameters.LoadingScreenHidden.
// The loading screen covers the screen from before the unload until after SceneLoaded. A path that is
// not a scene in the assets is reported (with the path) before anything is unloaded: the current scene
// stays, SceneLoaded does not run and the loading screen hides again. A change requested while another
// is in progress runs right after it, behind the same loading screen. Without a screen manager (core
// tests, tools) the change starts at once; without a routines holder it is reported and dropped.
// `Music` is carried for the caller; the loader does not act on it. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/Resources.h"
#include "game/audio/SoundConfig.h"

#include <functional>
#include <string>

namespace Engine::UI {
class Sprite;
}

namespace Orvane {

/// Options of one scene change; every field is optional.
struct LoadSceneParameters {
    /// Runs once the loading screen is fully shown, before anything is unloaded.
    std::function<void()> LoadingScreenShown;
    /// Runs after the new scene is loaded and active, before the loading screen starts hiding.
    std::function<void()> SceneLoaded;
    /// Runs once the loading screen has hidden.
    std::function<void()> LoadingScreenHidden;
    /// The picture the loading screen shows; none keeps the template's.
    Engine::Asset<Engine::UI::Sprite> BackgroundImage;
    /// Carried with the record; the loader does not act on it.
    Audio::SoundID Music;
};

} // namespace Orvane

namespace Orvane::Scenes {

class SceneLoader {
public:
    /// Starts a change to the scene at resource path `scene`; returns at once.
    static void LoadScene(const std::string& scene, LoadSceneParameters parameters = {});
    /// The routine of one change, from the unload to the hiding of the loading screen.
    static Engine::Routine StartLoadingScene(std::string scene, LoadSceneParameters parameters);
    /// Unloads the scene at index 1 (if any) and waits for it, then requests the release of unused assets.
    static Engine::Routine UnloadCurrentScene();

    /// True from LoadScene until the loading screen has been asked to hide.
    static bool IsLoading() { return loading; }

private:
    /// Ends a change: runs a queued one behind the same loading screen, else hides it.
    static void Finish(const LoadSceneParameters& parameters);

    static inline bool loading = false;
    struct Pending {
        std::string scene;
        LoadSceneParameters parameters;
    };
    static inline std::vector<Pending> queued;
};

} // namespace Orvane::Scenes
