#pragma once
// The frame driver: the app loop, in a window or headless.
//
// One frame: input -> scene loads/unloads -> fixed steps (fixed length, at most
// Time::MaxFixedStepsPerFrame, each: starts, FixedUpdate, systems' fixed step)
// -> starts -> Update -> routines -> tweens -> LateUpdate -> systems' late
// update -> render -> end-of-frame routines -> systems' end of frame ->
// deferred destroys.
//
// Headless runs have no window and no sound and advance a virtual clock of
// 1/60 s per frame as fast as the CPU allows. A screenshot run renders
// offscreen (SDL's offscreen video driver, no display needed) on the same
// virtual clock and writes a PNG after its last frame. Platform modules
// (rendering, physics, audio, UI, the debug overlay) plug in as AppSystems
// (engine/core/AppSystem.h) registered at static-initialisation time; the app creates them in order.
// The driver sits above every module it drives: it includes them, none of them includes it.
#include "engine/core/AppSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// Where the main thread's CPU time went in one frame, in seconds (filled only while profiling is on).
struct FrameProfile {
    /// The whole frame, from input to the deferred destroys (the present included).
    double total = 0.0;
    /// Handing the frame to the window (a swap of buffers; 0 in headless and screenshot runs).
    double present = 0.0;
    /// Each system's share over all its phases, in the systems' order.
    std::vector<std::pair<const char*, double>> systems;
    /// The share of the system named `name` (0 when it is not running).
    double System(std::string_view name) const;
};

struct AppOptions {
    bool headless = false;
    /// Frames to run before quitting (-1: until asked to quit).
    int64_t frames = -1;
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> screenshot;
    int width = 540;
    int height = 960;
    bool debug = false;
    /// Resource path of the scene loaded at start ("" for none).
    std::string startScene = "Scenes/Start";
    /// Frames advance by 1/60 s whatever the wall clock says.
    bool virtualClock = false;
    /// Open the key-value store in the data folder (tests may keep it closed).
    bool openStore = true;
    std::string windowTitle = "Orvane";
    /// Called by Run after the last frame, while the scene still stands (before the screenshot).
    std::function<void()> afterLastFrame;
    /// Offscreen runs that only look at their screenshots may skip drawing the frames in between
    /// (false): WriteScreenshot then draws the current frame itself. Software GL makes that most of a
    /// screenshot test's time.
    bool renderEveryFrame = true;
};

class App final : public AppHost {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// The running app, or nullptr.
    static App* Current();

    /// Opens the window (unless headless), starts the systems and loads the start scene.
    bool Init();
    /// Runs one frame; false once the app should stop.
    bool Frame();
    /// Init, frames until done, screenshot, shutdown. Returns the process exit code.
    int Run();
    void Shutdown();
    void RequestQuit() { quitRequested = true; }

    const AppOptions& Options() const { return options; }
    SDL_Window* Window() const override;
    /// The window's GL device, or nullptr in headless runs.
    Render::GraphicsDevice* Device() const override { return device.get(); }
    bool HasGL() const { return device != nullptr; }
    bool IsGLES() const override;
    bool IsHeadless() const override { return options.headless; }
    bool TakesScreenshot() const override { return options.screenshot.has_value(); }
    /// Drawable size in pixels.
    int Width() const override { return width; }
    int Height() const override { return height; }
    /// <data folder>/cache.
    std::filesystem::path CacheFolder() const override;
    template <class T> T* GetSystem() const {
        for (auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    /// Writes the current frame as a PNG (through a render system if present).
    bool WriteScreenshot(const std::filesystem::path& file);
    /// Measures the main thread's CPU time per frame and per system (benchmarks; off by default).
    void SetProfiling(bool on) { profiling = on; }
    /// The last frame's profile (empty unless profiling was on).
    const FrameProfile& LastFrameProfile() const { return profile; }

private:
    bool CreateWindowAndContext();
    void PollEvents();
    void RenderFrame();
    /// Runs `phase` on system `index`, adding its CPU time to the profile when profiling.
    template <class F> void Timed(size_t index, F&& phase);

    AppOptions options;
    std::unique_ptr<Render::GraphicsDevice> device;
    bool sdlStarted = false;
    bool initialised = false;
    bool quitRequested = false;
    int width = 0, height = 0;
    uint64_t lastCounter = 0;
    std::vector<std::unique_ptr<AppSystem>> systems;
    bool profiling = false;
    FrameProfile profile;
};

} // namespace Engine
