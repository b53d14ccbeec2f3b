/*
 * Drives the engine from start to exit: Run calls Init, repeats Frame until a quit request or the
 * frame limit, then writes any screenshot and calls Shutdown. Init fills the list of systems, and
 * its sorted order decides how each phase walks them; event capture and shutdown walk it
 * backwards. Frame passes control between the world, routines, tweens and systems in a fixed
 * sequence, so each stage sees the results of the one before. The sdlStarted and initialised flags
 * let Shutdown clean up after a partial start as well as a full run.
 */
#include "engine/app/App.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace Engine {
namespace {

App* gCurrent = nullptr;

// Counts CPU time of the calling thread only, so sleeping or waiting on the display adds almost
// nothing. A reading of 2 s and 500000000 ns gives 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Starts with a space so it can follow a word directly; a pid of 0 or less gives an empty text and
// the sentence still reads well.
std::string HolderText(int pid) {
    return pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string();
}

} // namespace

double FrameProfile::System(std::string_view name) const {
    for (const auto& [system, seconds] : systems)
        if (name == system) return seconds;
    return 0.0;
}

// The index addresses both systems and profile.systems, so the two must keep the same length and
// order. Time is added rather than assigned because one system runs several phases per frame, and
// FixedStep possibly several times.
template <class F> void App::Timed(size_t index, F&& phase) {
    if (!profiling) {
        phase(*systems[index]);
        return;
    }
    const double start = ThreadCpuSeconds();
    phase(*systems[index]);
    profile.systems[index].second += ThreadCpuSeconds() - start;
}

// Screenshot and headless runs override a false virtualClock from the caller. That also turns off
// vsync and the frame rate wait, which both depend on it.
App::App(AppOptions o) : options(std::move(o)) {
    if (options.screenshot) options.virtualClock = true;
    if (options.headless) options.virtualClock = true;
}

App::~App() {
    Shutdown();
}

App* App::Current() {
    return gCurrent;
}

bool App::CreateWindowAndContext() {
    // Screenshots need no display: SDL's offscreen driver gives an EGL context.
    if (options.screenshot && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    Render::DeviceSettings settings;
    settings.Title = options.windowTitle;
    settings.Width = options.width;
    settings.Height = options.height;
    settings.Hidden = options.screenshot.has_value();
    settings.VSync = !options.virtualClock;
    device = Render::GraphicsDevice::Create(settings);
    if (!device) {
        // Some drivers offer only OpenGL ES; the shaders are written for both.
        settings.Api = Render::GraphicsApi::OpenGLES30;
        device = Render::GraphicsDevice::Create(settings);
    }
    if (!device) {
        Log::Error("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context");
        return false;
    }
    // The drawable size in pixels can differ from the requested window size on high-density
    // displays, so the real one is read back.
    glm::ivec2 size = device->DrawableSize();
    width = size.x;
    height = size.y;
    return true;
}

std::filesystem::path App::CacheFolder() const {
    return KeyValueStore::DataFolder() / "cache";
}

SDL_Window* App::Window() const {
    return device ? device->Window() : nullptr;
}
bool App::IsGLES() const {
    return device && device->Api() == Render::GraphicsApi::OpenGLES30;
}

// A repeated call after success changes nothing. After a failure, Run calls Shutdown to release
// whatever had started.
bool App::Init() {
    if (initialised) return true;
    gCurrent = this;
    Application::SetHeadless(options.headless);
    Application::SetDebug(options.debug);
    // Must come before the store is opened below, since that reads the data folder back.
    if (options.dataDir) KeyValueStore::SetDataFolder(*options.dataDir);
    if (options.seed) Random::InitState(*options.seed);
    Time::Reset();
    Input::Reset();
    if (options.openStore) {
        const auto folder = KeyValueStore::DataFolder();
        KeyValueStore& store = KeyValueStore::Instance();
        // A failed open stops the start in one case only: the folder is locked by another copy and
        // this run is not headless. A screenshot run without the headless option counts as such a
        // run.
        if (!store.Open(folder)) {
            if (!store.IsLockedByAnother()) {
                Log::Error("saved data folder {} cannot be used; progress will not be kept", folder.string());
            } else if (options.headless) {
                // Bots and soak runs may share a folder with a game being played; they must not write.
                Log::Warn("another copy of the game{} uses the data folder {}; this headless run keeps its "
                          "progress in memory only",
                          HolderText(store.LockHolder()), folder.string());
            } else {
                // Two players' copies on one folder would each write over the other's wins.
                Log::Error("another copy of the game{} is already running on the data folder {}; close it "
                           "first, or start this one with another --data-dir",
                           HolderText(store.LockHolder()), folder.string());
                // Cleared here because Shutdown returns early while neither SDL nor the app has
                // started.
                gCurrent = nullptr;
                return false;
            }
        }
    }

    // Zero starts no subsystem; video and events are added in CreateWindowAndContext only when a
    // window is wanted.
    if (SDL_Init(0) != 0) {
        Log::Error("cannot start SDL: {}", SDL_GetError());
        return false;
    }
    // Set before the steps that can still fail, so that Shutdown does its work after a failed
    // Init.
    sdlStarted = true;
    bool wantWindow = !options.headless || options.screenshot.has_value();
    if (wantWindow) {
        if (!CreateWindowAndContext()) return false;
    } else {
        width = options.width;
        height = options.height;
    }
    Input::SetScreenSize(width, height);

    for (auto& factory : AppSystems::Factories())
        if (auto s = factory()) systems.push_back(std::move(s));
    // The stable sort keeps systems of equal Order in the sequence their factories were listed.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    // A system whose Start returns false is destroyed at once and gets no Shutdown call. The scene
    // loads after this loop, when the remaining systems are already running.
    for (auto it = systems.begin(); it != systems.end();) {
        if ((*it)->Start(*this))
            ++it;
        else {
            Log::Debug("system {} is not used in this run", (*it)->Name());
            it = systems.erase(it);
        }
    }

    if (!options.startScene.empty() && !SceneManager::LoadScene(options.startScene)) {
        Log::Error("start scene {} could not be loaded", options.startScene);
        return false;
    }
    // Taken last, so the first real-time frame does not count the loading time in its delta.
    lastCounter = SDL_GetPerformanceCounter();
    initialised = true;
    return true;
}

// Without a window no events are read, so a headless run ends through its frame limit or
// RequestQuit.
void App::PollEvents() {
    SDL_Window* window = Window();
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested = true;
        // A phone may end an app in the background without another word: what was saved must be on
        // the disk before it goes there.
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND ||
            e.type == SDL_APP_TERMINATING)
            KeyValueStore::Instance().Flush();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            glm::ivec2 size = device->DrawableSize();
            width = size.x;
            height = size.y;
            Input::SetScreenSize(width, height);
        }
        // Systems are asked from last to first, and the first to capture an event hides it from
        // Input. HandleEvent below still reaches every system, captured or not.
        bool captured = false;
        for (auto it = systems.rbegin(); it != systems.rend() && !captured; ++it)
            captured = (*it)->CaptureEvent(e);
        if (!captured) {
            int windowW = 0, windowH = 0;
            SDL_GetWindowSize(window, &windowW, &windowH);
            Input::HandleSdlEvent(e, windowW, windowH);
        }
        for (auto& s : systems)
            s->HandleEvent(e);
    }
}

void App::RenderFrame() {
    if (!device) return;
    glViewport(0, 0, width, height);
    glClearColor(0.06f, 0.07f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (size_t k = 0; k < systems.size(); ++k)
        Timed(k, [](AppSystem& s) { s.Render(); });
}

// A quit seen during polling does not cut the frame short: all stages still run, and the result is
// then false.
bool App::Frame() {
    if (!initialised || quitRequested) return false;
    World& world = World::Get();
    const double frameStart = profiling ? ThreadCpuSeconds() : 0.0;
    if (profiling) {
        // Every share restarts at zero each frame, because Timed only adds to it.
        profile.systems.resize(systems.size());
        for (size_t i = 0; i < systems.size(); ++i)
            profile.systems[i] = {systems[i]->Name(), 0.0};
    }

    PollEvents();
    float dt;
    if (options.virtualClock) {
        dt = 1.0f / 60.0f;
    } else {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(double(now - lastCounter) / double(SDL_GetPerformanceFrequency()));
        lastCounter = now;
    }
    Time::BeginFrame(dt);
    Input::BeginFrame();

    world.StepScenes();

    // May be zero or more steps, depending on the time gathered so far.
    int steps = Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::SetInFixedStep(true);
        // Repeated in each step so that objects created by an earlier step are started before
        // their first FixedUpdate.
        world.RunPendingStarts();
        world.RunFixedUpdate();
        for (size_t k = 0; k < systems.size(); ++k)
            Timed(k, [](AppSystem& s) { s.FixedStep(Time::FixedDeltaTime()); });
        Time::SetInFixedStep(false);
    }

    world.RunPendingStarts();
    world.RunUpdate();
    Routines::ResumeAfterUpdate();
    Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    world.RunLateUpdate();
    for (size_t k = 0; k < systems.size(); ++k)
        Timed(k, [](AppSystem& s) { s.LateUpdate(); });

    // A window shows every frame; an offscreen run that asked for it draws only what it writes.
    if (options.renderEveryFrame || !options.screenshot) RenderFrame();

    Routines::ResumeAtEndOfFrame();
    for (size_t k = 0; k < systems.size(); ++k)
        Timed(k, [](AppSystem& s) { s.EndFrame(); });
    // Comes after the last system phase, so no system meets an object removed halfway through the
    // frame.
    world.FlushDestroyed();

    if (device && !options.screenshot) {
        const double presentStart = profiling ? ThreadCpuSeconds() : 0.0;
        device->Present();
        if (profiling) profile.present = ThreadCpuSeconds() - presentStart;
    }
    if (profiling) profile.total = ThreadCpuSeconds() - frameStart;

    // Honour the target frame rate in the window (vsync may already hold us back).
    if (!options.virtualClock && Application::TargetFrameRate() > 0) {
        // At a target of 30 the frame time is 33.3 ms; with 20 ms spent since lastCounter, the
        // delay is cut to a whole 13 ms.
        double frameTime = 1.0 / Application::TargetFrameRate();
        double spent =
            double(SDL_GetPerformanceCounter() - lastCounter) / double(SDL_GetPerformanceFrequency());
        if (spent < frameTime) SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
    }
    return !quitRequested;
}

bool App::WriteScreenshot(const std::filesystem::path& file) {
    // Draws now only if Frame skipped its drawing; otherwise the picture is already there.
    if (!options.renderEveryFrame && options.screenshot) RenderFrame();
    // The first system that writes the file itself ends the search, and the GL read below is the
    // fallback.
    for (auto& s : systems)
        if (s->WriteScreenshot(file)) return true;
    if (!device) {
        Log::Error("no GL context: cannot write a screenshot");
        return false;
    }
    // Four bytes per pixel: 540 by 960 needs 2073600. The cast comes first so the product is
    // computed in size_t.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go bottom up; PNG rows top down.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    // With a height of 960, output row 0 is copied from GL row 959.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("cannot write {}", file.string());
        return false;
    }
    Log::Info("screenshot written to {}", file.string());
    return true;
}

int App::Run() {
    if (!Init()) {
        Shutdown();
        return 1;
    }
    int64_t frame = 0;
    // A negative limit never ends the loop; a limit of 0 runs no frame but still reaches the
    // callback and screenshot.
    while (options.frames < 0 || frame < options.frames) {
        if (!Frame()) break;
        ++frame;
    }
    if (options.afterLastFrame) options.afterLastFrame();
    int code = 0;
    if (options.screenshot && !WriteScreenshot(*options.screenshot)) code = 1;
    Shutdown();
    return code;
}

void App::Shutdown() {
    // Makes a second call harmless, as when the destructor follows Run.
    if (!sdlStarted && !initialised) return;
    // Scene objects, routines and tweens go first, while the systems they may use still exist.
    // Systems then stop in reverse order, and the device outlives both them and the resources but
    // goes before SDL_Quit.
    World::Get().Clear();
    Routines::Clear();
    Tweens::KillAll();
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
        (*it)->Shutdown();
    systems.clear();
    Resources::Clear();
    if (options.openStore) KeyValueStore::Instance().Close();
    device.reset();
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
    initialised = false;
    if (gCurrent == this) gCurrent = nullptr;
}

} // namespace Engine
