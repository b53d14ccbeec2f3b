#pragma once
// The window and its GL context: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0,
// which proves the shaders stay portable), loaded through libepoxy. Hidden windows serve offscreen
// rendering; with SDL_VIDEODRIVER=offscreen SDL gives an EGL context on Mesa without a display.
// Headless runs create no device at all: Create returns none when no GL context can be made.
// One device at a time; GPU objects (Mesh, Texture, Renderer) need its context current.
#include "engine/render/Image.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine::Render {

enum class GraphicsApi { OpenGL33, OpenGLES30 };

struct DeviceSettings {
    std::string Title = "Orvane";
    /// Window size in screen units (portrait by default).
    int Width = 540;
    int Height = 960;
    /// A hidden window for offscreen rendering (screenshots, tests, benchmarks).
    bool Hidden = false;
    bool Resizable = true;
    bool VSync = true;
    GraphicsApi Api = GraphicsApi::OpenGL33;
};

class GraphicsDevice {
public:
    /// Opens the window and its context; none plus a log line when that is impossible.
    static std::unique_ptr<GraphicsDevice> Create(const DeviceSettings& settings);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    SDL_Window* Window() const { return window; }
    void* Context() const { return context; }
    GraphicsApi Api() const { return api; }
    /// Size of the default framebuffer in pixels (may differ from the window size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    /// "OpenGL 4.5 (Core Profile) Mesa ... | llvmpipe" and the like.
    const std::string& Description() const { return description; }
    void MakeCurrent();
    /// Shows the frame drawn into the default framebuffer.
    void Present();
    /// Reads the default framebuffer (what Present shows) as an image.
    Image ReadBackbuffer() const;
    /// Resizes the window (screen units).
    void SetSize(int width, int height);

    /// The number that identifies the live context; GPU objects made under an older one skip GL calls.
    static uint64_t ContextEpoch();
    static bool IsContextAlive(uint64_t epoch);

private:
    GraphicsDevice() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    GraphicsApi api = GraphicsApi::OpenGL33;
    bool ownsVideo = false;
    std::string description;
};

} // namespace Engine::Render
