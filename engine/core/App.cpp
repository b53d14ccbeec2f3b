/*
 * Runs the program from start to exit. Run calls Init, then Frame until the frame limit or a quit
 * request, then writes the screenshot if one was asked for and ends with Shutdown. Init sets up
 * the global services, SDL, the window and the registered systems, in that order, and loads the
 * start scene last. Frame takes the world, routines, tweens and systems through fixed phases whose
 * order the game logic depends on. The systems vector stays sorted by Order, and both event
 * capture and shutdown walk it backwards.
 */
#include "engine/core/App.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
#include <thread>

namespace Engine {
namespace {

// Set by Init rather than by the constructor, and cleared by Shutdown.
App* gCurrent = nullptr;

// A function-local static is built on first use, so factories can register from static
// initialisers whatever order those run in.
std::vector<AppSystems::Factory>& FactoryList() {
    static std::vector<AppSystems::Factory> list;
    return list;
}

} // namespace

bool AppSystems::Register(Factory factory) {
    FactoryList().push_back(std::move(factory));
    return true;
}

const std::vector<AppSystems::Factory>& AppSystems::Factories() { return FactoryList(); }

// Screenshot and headless runs are forced onto the virtual clock, which gives each frame the same
// time step and turns off both vsync and the frame-rate wait.
App::App(AppOptions o) : options(std::move(o)) {
    if (options.screenshot) options.virtualClock = true;
    if (options.headless) options.virtualClock = true;
}

// Harmless after Run, because a second Shutdown returns at once.
App::~App() { Shutdown(); }

App* App::Current() { return gCurrent; }

bool App::CreateWindowAndContext() {
    // Screenshots need no display: SDL's offscreen driver gives an EGL context.
    if (options.screenshot && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    // Tries one kind of context. The attributes are set before the window is created because SDL
    // applies them at that point. If the context fails, the window is destroyed again, so the next
    // try starts from nothing.
    auto tryContext = [&](bool es) -> bool {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.screenshot) flags |= SDL_WINDOW_HIDDEN;
        window = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
        if (!window) return false;
        glContext = SDL_GL_CreateContext(window);
        if (!glContext) {
            SDL_DestroyWindow(window);
            window = nullptr;
            return false;
        }
        gles = es;
        return true;
    };
    // Desktop GL comes first and ES is the fallback, so the logged SDL error belongs to the ES
    // attempt.
    if (!tryContext(false) && !tryContext(true)) {
        Log::Error("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, glContext);
    if (!options.virtualClock) SDL_GL_SetSwapInterval(1);
    // Asks for the size in pixels, which on a high-DPI display can be larger than the size
    // requested in the options.
    SDL_GL_GetDrawableSize(window, &width, &height);
    Log::Info("window {}x{}, {} {}", width, height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

bool App::Init() {
    if (initialised) return true;
    gCurrent = this;
    Application::SetHeadless(options.headless);
    Application::SetDebug(options.debug);
    if (options.dataDir) Application::SetDataDir(*options.dataDir);
    if (options.seed) Random::InitState(*options.seed);
    Time::Reset();
    Input::Reset();
    if (options.openStore) {
        std::optional<std::string> flag;
        if (options.dataDir) flag = options.dataDir->string();
        auto folder = KeyValueStore::DefaultFolder(flag);
        if (!KeyValueStore::Instance().Open(folder))
            Log::Error("saved data folder {} cannot be used; progress will not be kept", folder.string());
    }

    // Starts SDL with no subsystem; video and events are added only when a window is wanted.
    // Setting sdlStarted straight afterwards lets Shutdown clean up if a later step fails.
    if (SDL_Init(0) != 0) {
        Log::Error("cannot start SDL: {}", SDL_GetError());
        return false;
    }
    sdlStarted = true;
    // A screenshot needs a GL context, so it gets a hidden window even in a headless run.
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
    // The stable sort keeps registration order between systems of equal Order.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    for (auto it = systems.begin(); it != systems.end();) {
        if ((*it)->Start(*this)) ++it;
        else {
            Log::Warn("system {} did not start", (*it)->Name());
            // A system that fails to start is destroyed here without a call to its Shutdown.
            it = systems.erase(it);
        }
    }

    if (!options.startScene.empty() && !SceneManager::LoadScene(options.startScene)) {
        Log::Error("start scene {} could not be loaded", options.startScene);
        return false;
    }
    // Taken at the very end, so that loading time does not count towards the first frame's delta.
    lastCounter = SDL_GetPerformanceCounter();
    initialised = true;
    return true;
}

void App::PollEvents() {
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GL_GetDrawableSize(window, &width, &height);
            Input::SetScreenSize(width, height);
        }
        bool captured = false;
        // Asks the system with the highest Order first and stops at the first one that captures.
        // Capturing only keeps the event from Input; HandleEvent below still reaches every system.
        for (auto it = systems.rbegin(); it != systems.rend() && !captured; ++it) captured = (*it)->CaptureEvent(e);
        if (!captured) {
            // This height is in SDL window units, as mouse positions are, and can differ from the
            // pixel height kept in the member.
            int windowW = 0, windowH = 0;
            SDL_GetWindowSize(window, &windowW, &windowH);
            Input::HandleSdlEvent(e, windowH);
        }
        for (auto& s : systems) s->HandleEvent(e);
    }
}

void App::RenderFrame() {
    if (!glContext) return;
    glViewport(0, 0, width, height);
    glClearColor(0.06f, 0.07f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (auto& s : systems) s->Render();
}

// Returns false once the run should end. A quit request seen while polling still lets the current
// frame finish.
bool App::Frame() {
    if (!initialised || quitRequested) return false;
    World& world = World::Get();

    PollEvents();
    float dt;
    if (options.virtualClock) {
        // 60 frames always simulate one second, however long they take to compute.
        dt = 1.0f / 60.0f;
    } else {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(double(now - lastCounter) / double(SDL_GetPerformanceFrequency()));
        lastCounter = now;
    }
    Time::BeginFrame(dt);
    Input::BeginFrame();

    world.StepScenes();

    // Can be zero or several in one frame. Pending starts run ahead of each step and again before
    // Update, as an earlier step may have queued more.
    int steps = Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::SetInFixedStep(true);
        world.RunPendingStarts();
        world.RunFixedUpdate();
        for (auto& s : systems) s->FixedStep(Time::FixedDeltaTime());
        Time::SetInFixedStep(false);
    }

    world.RunPendingStarts();
    world.RunUpdate();
    // Routines and tweens advance between Update and LateUpdate, so late updates and rendering see
    // this frame's tweened values.
    Routines::ResumeAfterUpdate();
    Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    world.RunLateUpdate();
    for (auto& s : systems) s->LateUpdate();

    RenderFrame();

    // End-of-frame routines run once drawing is done but before the buffers are swapped. Destroyed
    // objects are flushed last, after every phase that might still use them.
    Routines::ResumeAtEndOfFrame();
    for (auto& s : systems) s->EndFrame();
    world.FlushDestroyed();

    // Screenshot runs skip the swap, since the back buffer's content is undefined afterwards and
    // WriteScreenshot reads it.
    if (glContext && !options.screenshot) SDL_GL_SwapWindow(window);

    // Honour the target frame rate in the window (vsync may already hold us back).
    if (!options.virtualClock && Application::TargetFrameRate() > 0) {
        // At a target of 30, a frame lasts 33.3 ms; if 10 ms are spent, the wait is 23 ms, rounded
        // down. lastCounter is left alone, so the next delta includes the wait.
        double frameTime = 1.0 / Application::TargetFrameRate();
        double spent = double(SDL_GetPerformanceCounter() - lastCounter) / double(SDL_GetPerformanceFrequency());
        if (spent < frameTime) SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
    }
    return !quitRequested;
}

// Systems get the first chance to write the image; reading the framebuffer is the fallback, and
// that needs a GL context.
bool App::WriteScreenshot(const std::filesystem::path& file) {
    for (auto& s : systems)
        if (s->WriteScreenshot(file)) return true;
    if (!glContext) {
        Log::Error("no GL context: cannot write a screenshot");
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go bottom up; PNG rows top down.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("cannot write {}", file.string());
        return false;
    }
    Log::Info("screenshot written to {}", file.string());
    return true;
}

// A negative frame limit means no limit. The exit code is 1 if Init or the screenshot fails, and
// the screenshot must come before Shutdown, which destroys the context.
int App::Run() {
    if (!Init()) {
        Shutdown();
        return 1;
    }
    int64_t frame = 0;
    while (options.frames < 0 || frame < options.frames) {
        if (!Frame()) break;
        ++frame;
    }
    int code = 0;
    if (options.screenshot && !WriteScreenshot(*options.screenshot)) code = 1;
    Shutdown();
    return code;
}

// Tears down in dependency order: game objects go while the systems still exist, systems and
// resources while the GL context still exists, and the context before its window. Resetting the
// pointers and flags makes a repeated call do nothing.
void App::Shutdown() {
    if (!sdlStarted && !initialised) return;
    World::Get().Clear();
    Routines::Clear();
    Tweens::KillAll();
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) (*it)->Shutdown();
    systems.clear();
    Resources::Clear();
    if (options.openStore) KeyValueStore::Instance().Close();
    if (glContext) SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
    initialised = false;
    if (gCurrent == this) gCurrent = nullptr;
}

} // namespace Engine
