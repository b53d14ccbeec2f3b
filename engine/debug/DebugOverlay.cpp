/*
 * Connects ImGui to the game window: log lines reach it through a listener, SDL events through
 * CaptureEvent and panel callbacks through AddPanel, and Render draws them together. Start records
 * the overlay as available and sets it up at once only in debug mode; Install can do the same
 * setup later through Initialise. Until that setup has run, CaptureEvent and Render return at
 * once. Shutdown takes the parts down and forgets the global pointers to this overlay.
 */
#include "engine/debug/DebugOverlay.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace Engine {
namespace {

DebugOverlay* gCurrent = nullptr;
DebugOverlay* gAvailable = nullptr; // kept for a window run, installed or not
constexpr size_t kMaxLines = 500;
const bool kRegistered = AppSystems::Register([] { return std::make_unique<DebugOverlay>(); });

} // namespace

bool DebugOverlay::Start(AppHost& a) {
    // Only on a real window (not headless, not a screenshot run); up at once in debug mode.
    if (!a.Window() || (a.TakesScreenshot() && !shownInScreenshots)) return false;
    // Must be set before Initialise, which reads the window and the GLES flag from it.
    app = &a;
    gAvailable = this;
    if (Application::IsDebug()) Initialise();
    return true;
}

// Works only after a successful Start, since that is what sets gAvailable; a run that Start
// refused gets false here.
bool DebugOverlay::Install() {
    if (gCurrent) return true;
    return gAvailable && gAvailable->Initialise();
}

bool DebugOverlay::Initialise() {
    if (started) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(app->Window(), nullptr);
    ImGui_ImplOpenGL3_Init(app->IsGLES() ? "#version 300 es" : "#version 330 core");
    listener = Log::AddListener([this](Log::Level level, std::string_view text) {
        static const char* names[] = {"debug", "info", "warn", "error"};
        // The names are indexed by the numeric level, so their order must match Log::Level.
        // DrawConsole picks colours by these same prefixes.
        lines.push_back(std::string(names[static_cast<int>(level)]) + "  " + std::string(text));
        while (lines.size() > kMaxLines)
            lines.pop_front();
    });
    started = true;
    gCurrent = this;
    Log::Info("debug overlay ready (F1 shows and hides it)");
    return true;
}

bool DebugOverlay::CaptureEvent(const SDL_Event& e) {
    if (!started) return false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE)) {
        visible = !visible;
        return true;
    }
    // While hidden, ImGui gets no events and the game keeps them all, apart from the toggle keys
    // handled above.
    if (!visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGuiIO& io = ImGui::GetIO();
    bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                 e.type == SDL_MOUSEWHEEL;
    bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DebugOverlay::DrawConsole() {
    ImGui::SetNextWindowSize(ImVec2(420, 220), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Console")) {
        if (ImGui::Button("Clear")) lines.clear();
        ImGui::SameLine();
        ImGui::Text("%d lines", static_cast<int>(lines.size()));
        ImGui::Separator();
        ImGui::BeginChild("log");
        for (const std::string& l : lines) {
            ImVec4 colour(0.85f, 0.85f, 0.85f, 1);
            if (l.rfind("warn", 0) == 0) colour = ImVec4(1.0f, 0.8f, 0.3f, 1);
            if (l.rfind("error", 0) == 0) colour = ImVec4(1.0f, 0.4f, 0.4f, 1);
            ImGui::TextColored(colour, "%s", l.c_str());
        }
        // Follows new lines only when the view is already at the bottom, so scrolling up to read
        // is not interrupted.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    // ImGui needs End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void DebugOverlay::Render() {
    if (!started || !visible) return;
    // ImGui sizes a new window over its first frames; a screenshot run draws only its last frame, so
    // the first drawing lays the windows out before the frame that is shown.
    for (int frame = primed ? 0 : 2; frame >= 0; --frame) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DrawConsole();
        // With the copy, a panel removed by an earlier one is still drawn in this pass, and an
        // added one first appears in the next pass.
        std::vector<Panel> copy = panels; // a panel may add or remove panels
        for (Panel& p : copy) {
            if (ImGui::Begin(p.title.c_str())) p.draw();
            ImGui::End();
        }
        ImGui::Render();
    }
    primed = true;
    // Only the last pass reaches the screen: the first drawing runs three passes (2, 1, 0), later
    // ones a single pass.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::Shutdown() {
    if (gAvailable == this) gAvailable = nullptr;
    if (!started) return;
    // The listener captures this, so it goes first; the two backends must then shut down while the
    // ImGui context still exists.
    Log::RemoveListener(listener);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    started = false;
    if (gCurrent == this) gCurrent = nullptr;
}

DebugOverlay* DebugOverlay::Current() {
    return gCurrent;
}

int DebugOverlay::AddPanel(std::string title, std::function<void()> draw) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer panel.
    int id = nextPanel++;
    panels.push_back({id, std::move(title), std::move(draw)});
    return id;
}

void DebugOverlay::RemovePanel(int id) {
    std::erase_if(panels, [id](const Panel& p) { return p.id == id; });
}

} // namespace Engine
