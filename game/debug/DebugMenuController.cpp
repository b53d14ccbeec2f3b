/*
 * Runs one DebugMenu from two inputs, a timed pointer hold and the debug overlay's visibility, and
 * draws it with ImGui. Awake builds the menu and gives DrawPanel to the overlay as a callback.
 * Each Update first brings the menu in line with the overlay, then counts the hold if the menu is
 * closed. ShowMenu and HideMenu switch both together, so the next Update finds nothing to correct.
 * The edited values live in the menu's parts, and DrawPanel passes presses on to them.
 */
#include "game/debug/DebugMenuController.h"

#include "engine/core/Time.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/effects/CameraController.h"

#include <imgui.h>

ENGINE_REGISTER_COMPONENT(Orvane::Debug::DebugMenuController);

namespace Orvane::Debug {

void DebugMenuController::Awake() {
    instance = this;
    // Built before the panel is added, because DrawPanel dereferences it.
    debugMenu = std::make_unique<DebugMenu>(currencyButtons);
    if (Engine::DebugOverlay* overlay = Engine::DebugOverlay::Current()) {
        // An overlay left visible would make the first Update open the menu. Opening at start
        // comes after this, so it is not undone.
        overlay->SetVisible(false);
        panel = overlay->AddPanel("Debug menu", [this] { DrawPanel(); });
    }
    if (openAtStart) ShowMenu();
}

void DebugMenuController::OnDestroy() {
    // The panel goes before the menu is freed, since its callback uses the menu. `panel` is still
    // 0 if no overlay was there in Awake.
    if (Engine::DebugOverlay* overlay = Engine::DebugOverlay::Current(); overlay && panel)
        overlay->RemovePanel(panel);
    debugMenu.reset(); // gives time back its scale if the menu was open
    // A later controller may have taken the slot, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

void DebugMenuController::ShowMenu() {
    isPressed = false;
    timer = 0.0f;
    debugMenu->Show();
    if (Engine::DebugOverlay* overlay = Engine::DebugOverlay::Current()) overlay->SetVisible(true);
}

void DebugMenuController::HideMenu() {
    debugMenu->Hide();
    if (Engine::DebugOverlay* overlay = Engine::DebugOverlay::Current()) overlay->SetVisible(false);
}

bool DebugMenuController::InHoldZone() const {
    const Engine::Camera* camera = Global::Camera();
    if (!camera) return false;
    const glm::vec2 p = Engine::Input::PointerPosition();
    // With the default 0.8, a viewport height of 0.85 is inside and 0.79 is outside.
    return camera->ScreenToViewportPoint(glm::vec3(p, 0.0f)).y >= viewportOffsetToShowDebugMenu;
}

void DebugMenuController::Update() {
    // The overlay's key opens and closes the menu too: follow what the overlay shows.
    if (Engine::DebugOverlay* overlay = Engine::DebugOverlay::Current()) {
        // Calls the menu directly, as the overlay is already in the wanted state. Without an
        // overlay the menu keeps the state it was given.
        if (overlay->IsVisible() && !debugMenu->IsActive()) debugMenu->Show();
        if (!overlay->IsVisible() && debugMenu->IsActive()) debugMenu->Hide();
    }
    if (debugMenu->IsActive()) return;
    // A hold has to begin inside the zone; sliding in with the pointer already down does not start
    // one.
    if (Engine::Input::GetPointerDown() && InHoldZone()) {
        isPressed = true;
        timer = 0.0f;
    }
    if (isPressed) {
        if (InHoldZone() && Engine::Input::GetPointer()) {
            // Three counted frames of 0.25 s reach the default 0.75 s. ShowMenu then clears the
            // hold.
            timer += Engine::Time::UnscaledDeltaTime();
            if (timer >= timeToShowDebugMenu) ShowMenu();
        } else {
            isPressed = false;
            timer = 0.0f;
        }
    }
    if (Engine::Input::GetPointerUp()) {
        isPressed = false;
        timer = 0.0f;
    }
}

namespace {
// The overlay draws plain text: drop the rich-text tags of the number formatter.
std::string PlainText(const std::string& rich) {
    std::string out;
    bool inTag = false;
    for (char c : rich) {
        // Testing '<' before the append and '>' after it drops both brackets: "<b>1.5</b>K"
        // becomes "1.5K". An unclosed '<' drops the rest of the text.
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

// One row of a picker: label, minus, value, plus.
void Picker(const char* label, DebugValuePicker& picker, const char* extra = nullptr) {
    // The rows share the button labels " - " and " + ", and ImGui tells widgets apart by ID, so
    // each row needs its own scope.
    ImGui::PushID(label);
    ImGui::Text("%-8s", label);
    ImGui::SameLine();
    if (ImGui::Button(" - ")) picker.Subtract();
    ImGui::SameLine();
    ImGui::Text("%6s", picker.ValueText().c_str());
    ImGui::SameLine();
    if (ImGui::Button(" + ")) picker.Add();
    if (extra) {
        ImGui::SameLine();
        ImGui::TextUnformatted(extra);
    }
    ImGui::PopID();
}
} // namespace

void DebugMenuController::DrawPanel() {
    DebugMenu& menu = *debugMenu;
    // Used when ImGui has no saved layout for the window, so a moved panel keeps its place. Height
    // 0 fits the content.
    ImGui::SetWindowPos(ImVec2(10, 240), ImGuiCond_FirstUseEver);
    ImGui::SetWindowSize(ImVec2(380, 0), ImGuiCond_FirstUseEver);
    ImGui::TextDisabled("game time is frozen while this is open");
    ImGui::Separator();
    ImGui::TextUnformatted("Level (applied on close)");
    Picker("Level", menu.LevelPicker().Picker(), menu.LevelPicker().LevelTitleText().c_str());
    ImGui::Separator();
    ImGui::TextUnformatted("Clock offset (stored at once)");
    Picker("Days", menu.TimeOffset().Days());
    Picker("Hours", menu.TimeOffset().Hours());
    Picker("Minutes", menu.TimeOffset().Minutes());
    ImGui::Separator();
    if (ImGui::Button("Complete all content")) menu.ContentUnlocker().Click();
    ImGui::SameLine();
    if (ImGui::Button(menu.Ads().Text().c_str())) menu.Ads().Click();
    ImGui::Separator();
    int i = 0;
    for (const DebugCurrencyIncreaseButton& button : menu.CurrencyButtons()) {
        // Two buttons may have the same label, so the index keeps their IDs apart.
        ImGui::PushID(i);
        const std::string label = "+" + PlainText(button.ValueText()) +
                                  (button.Currency() == ECurrencyType::Soft ? " coins" : " gems");
        // Odd indexes join the line before, giving pairs: 0 with 1, 2 with 3.
        if (i % 2 == 1) ImGui::SameLine();
        if (ImGui::Button(label.c_str())) button.Click();
        ImGui::PopID();
        ++i;
    }
    ImGui::Separator();
    if (ImGui::Button("Close")) HideMenu();
}

} // namespace Orvane::Debug
