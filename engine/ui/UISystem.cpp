// The UI as an app system: after the frame's LateUpdate it brings canvases and
// layouts up to date, runs the pointer events and updates again when a handler
// ran (handlers change things); when there is a GL context it then draws every canvas over
// the 3D world (Order 100: after the renderer at 0).
#include "engine/core/AppSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Events.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace Engine::UI {
namespace {

/// ORVANE_SAFE_AREA="left,bottom,right,top" (pixels) previews a phone's notch and home bar on the desktop.
void ReadSafeAreaFromEnvironment() {
    const char* value = std::getenv("ORVANE_SAFE_AREA");
    if (!value || !*value) return;
    SafeAreaInsets insets;
    char tail = 0;
    if (std::sscanf(value, "%f,%f,%f,%f%c", &insets.left, &insets.bottom, &insets.right, &insets.top,
                    &tail) != 4 ||
        insets.left < 0 || insets.bottom < 0 || insets.right < 0 || insets.top < 0) {
        Log::Warn("ORVANE_SAFE_AREA=\"{}\" is not four pixel insets \"left,bottom,right,top\"; using the "
                  "whole window",
                  value);
        return;
    }
    Screen::SetSafeAreaInsets(insets);
}

class UISystem final : public AppSystem {
public:
    const char* Name() const override { return "UI"; }
    int Order() const override { return 100; }

    bool Start(AppHost& a) override {
        app = &a;
        EventSystem::Reset();
        ReadSafeAreaFromEnvironment();
        // The on-screen keyboard (text input) comes up only while an input field has the focus.
        if (a.Window() && SDL_IsTextInputActive()) SDL_StopTextInput();
        if (a.Device() != nullptr) {
            renderer = std::make_unique<UIRenderer>();
            if (!renderer->Init(a.IsGLES())) {
                Log::Error("the UI renderer could not start; the UI will not be drawn");
                renderer.reset();
            }
        }
        return true;
    }

    void HandleEvent(const SDL_Event& e) override {
        if (e.type != SDL_MOUSEWHEEL) return;
        glm::vec2 notches(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        EventSystem::InjectScroll(notches);
    }

    void LateUpdate() override { UpdateFrame(); }

    void Render() override {
        if (!renderer) return;
        list.Build();
        renderer->Draw(list, app->Width(), app->Height());
    }

    void Shutdown() override {
        if (renderer) renderer->Shutdown();
        renderer.reset();
        list.Clear();
        EventSystem::Reset();
        Screen::SetSafeAreaInsets({});
    }

private:
    AppHost* app = nullptr;
    std::unique_ptr<UIRenderer> renderer;
    DrawList list;
};

[[maybe_unused]] const bool registered = AppSystems::Register([] { return std::make_unique<UISystem>(); });

} // namespace

void UpdateFrame() {
    Canvas::UpdateCanvases();
    const uint64_t handled = ExecuteEvents::HandlerCalls();
    EventSystem::Process();
    // Handlers change things; when none ran, the canvases are as the first pass left them (a raycast
    // only reads them), and a second pass would find nothing to do.
    if (ExecuteEvents::HandlerCalls() != handled) Canvas::UpdateCanvases();
}

} // namespace Engine::UI
