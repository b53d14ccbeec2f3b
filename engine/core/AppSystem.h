#pragma once
// The contract between the frame driver (engine/app/App.h) and the platform modules it drives.
//
// A module (rendering, physics, audio, UI, the debug overlay) derives from AppSystem and registers a
// factory from a static initialiser; the driver creates every registered system at start, in ascending
// Order(), calls Start with the host, and drops a system whose Start returns false. Each frame the driver
// calls the phases in that order (CaptureEvent and HandleEvent for window events, FixedStep per fixed
// step, LateUpdate, Render when a GL context exists, EndFrame) and Shutdown in reverse order at exit.
//
// Modules see the driver only through AppHost: the window, the GL device, the drawable size and the
// cache folder. This keeps
// the arrow one way: the driver includes the modules, the modules include only this ground file.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace Engine {
namespace Render {
class GraphicsDevice;
}

/// What a platform module may ask of the frame driver that runs it.
class AppHost {
public:
    virtual ~AppHost() = default;
    /// True when the run has no window and no sound.
    virtual bool IsHeadless() const = 0;
    /// True when the run renders offscreen to write a screenshot at its end.
    virtual bool TakesScreenshot() const = 0;
    /// The window, or nullptr in headless runs.
    virtual SDL_Window* Window() const = 0;
    /// The window's GL device, or nullptr in headless runs.
    virtual Render::GraphicsDevice* Device() const = 0;
    /// True when the context is OpenGL ES 3.0 rather than desktop OpenGL 3.3.
    virtual bool IsGLES() const = 0;
    /// Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// The folder for files the app can make again when they are missing (under the data folder).
    virtual std::filesystem::path CacheFolder() const = 0;
};

/// A platform module driven by the app loop.
class AppSystem {
public:
    virtual ~AppSystem() = default;
    virtual const char* Name() const = 0;
    /// Lower runs first in every phase.
    virtual int Order() const { return 0; }
    /// Called once after the window (if any) exists; false disables the system.
    virtual bool Start(AppHost&) { return true; }
    /// Sees each window event first; returning true keeps it from the game's input.
    virtual bool CaptureEvent(const SDL_Event&) { return false; }
    virtual void HandleEvent(const SDL_Event&) {}
    virtual void FixedStep(float) {}
    virtual void LateUpdate() {}
    /// Draws into the current GL context (only when there is one).
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void Shutdown() {}
    /// Writes the last rendered frame as a PNG; the first system that can, does.
    virtual bool WriteScreenshot(const std::filesystem::path&) { return false; }
};

class AppSystems {
public:
    using Factory = std::function<std::unique_ptr<AppSystem>()>;
    /// Registers a system factory (from a static initialiser).
    static bool Register(Factory factory);
    static const std::vector<Factory>& Factories();
};

} // namespace Engine
