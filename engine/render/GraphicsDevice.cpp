/*
 * Owns the SDL window and GL context of the renderer, and keeps a process-wide epoch number that
 * tells which context is live. Create works in a fixed order: video subsystem, attributes, window,
 * context, version check. A fresh epoch is published once all of that has succeeded, and the
 * destructor sets it back to 0 before deleting the context. Code that remembers the epoch it was
 * made under can thus ask later whether its GL names still mean anything.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>

namespace Engine::Render {
namespace {
std::atomic<uint64_t> liveEpoch{0};
// Starts at 1 because 0 in liveEpoch means that no context is live.
std::atomic<uint64_t> nextEpoch{1};
} // namespace

uint64_t GraphicsDevice::ContextEpoch() {
    return liveEpoch.load();
}
bool GraphicsDevice::IsContextAlive(uint64_t epoch) {
    // Without the zero test, an epoch of 0 taken while no device existed would match the idle
    // liveEpoch and count as alive.
    return epoch != 0 && epoch == liveEpoch.load();
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const DeviceSettings& settings) {
    // Each early return below destroys this half-built device; the destructor checks every member,
    // so it undoes just the steps that were reached.
    std::unique_ptr<GraphicsDevice> dev(new GraphicsDevice());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warn("graphics: no video ({})", SDL_GetError());
            return nullptr;
        }
        // Set only when video was started here, so a subsystem the host had already started keeps
        // running after the device is gone.
        dev->ownsVideo = true;
    }
    bool es = settings.Api == GraphicsApi::OpenGLES30;
    // GL attributes are global SDL state read at window and context creation, so leftovers are
    // cleared and new values set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The 3D scene draws into its own targets; the window needs no depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    dev->window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(settings.Width, 1), std::max(settings.Height, 1), flags);
    if (!dev->window) {
        Log::Warn("graphics: cannot open a GL window ({})", SDL_GetError());
        return nullptr;
    }
    dev->context = SDL_GL_CreateContext(dev->window);
    if (!dev->context) {
        Log::Warn("graphics: cannot create a {} context ({})", es ? "GLES 3.0" : "GL 3.3 core",
                  SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(dev->window, dev->context);
    dev->api = settings.Api;
    // libepoxy returns ten times the major version plus the minor, so GLES 3.0 gives 30 and GL 3.3
    // gives 33. The query needs a current context.
    int major = epoxy_gl_version();
    if (major < 30) {
        Log::Warn("graphics: context version {} is too old", major);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.VSync ? 1 : 0);
    dev->description = fmt::format("{} | {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The first device gets 1 and the next one 2, so objects left from the first fail
    // IsContextAlive even while the second runs.
    liveEpoch = nextEpoch++;
    Log::Info("graphics: {}", dev->description);
    return dev;
}

GraphicsDevice::~GraphicsDevice() {
    if (context) {
        // Cleared before the context goes, so GPU objects destroyed later can see that their names
        // died with it.
        liveEpoch = 0;
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GraphicsDevice::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

void GraphicsDevice::MakeCurrent() {
    SDL_GL_MakeCurrent(window, context);
}

void GraphicsDevice::Present() {
    SDL_GL_SwapWindow(window);
}

void GraphicsDevice::SetSize(int width, int height) {
    SDL_SetWindowSize(window, std::max(width, 1), std::max(height, 1));
}

Image GraphicsDevice::ReadBackbuffer() const {
    glm::ivec2 size = DrawableSize();
    Image img(size.x, size.y);
    // Reads the back buffer, so call this before Present: a swap leaves its contents undefined.
    // The read framebuffer stays bound to 0 afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glReadPixels delivers the bottom row first, which is already Image's row order, so no flip
    // is needed.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels.data());
    return img;
}

} // namespace Engine::Render
