#pragma once
// Opens the hidden debug menu (DebugMenu) and draws it as a panel of the debug overlay.
//
// Installed at start-up in debug mode from the template "DebugMenuController", it lives for the run.
// Holding the primary pointer for `timeToShowDebugMenu` seconds of real time (the menu stops game time,
// so only real time can count) inside the top of the screen, where the main camera's viewport height
// is at least `viewportOffsetToShowDebugMenu`, opens the menu; leaving the zone or lifting the pointer
// ends the hold. Without the main camera there is no zone. The debug overlay's own key (F1) opens and
// closes the same menu: on a window the menu is open exactly while the overlay is shown, and the
// controller hides the overlay when it is created, so a debug run starts unfrozen. Headless runs have
// no overlay; the menu still opens and closes (tests and the bot drive it through Menu()).
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/DebugMenu.h"

#include <memory>
#include <vector>

namespace Orvane::Debug {

class DebugMenuController : public Engine::Component {
    ENGINE_COMPONENT(DebugMenuController)
public:
    static void Describe(Engine::Fields<DebugMenuController>& f) {
        f.Field("timeToShowDebugMenu", &DebugMenuController::timeToShowDebugMenu)
            .Field("viewportOffsetToShowDebugMenu", &DebugMenuController::viewportOffsetToShowDebugMenu)
            .Field("currencyButtons", &DebugMenuController::currencyButtons);
    }
    /// Opens the menu at start (--debug-menu, for testers and screenshots).
    static void SetOpenAtStart(bool value) { openAtStart = value; }

    /// The live controller, or nullptr.
    static DebugMenuController* Instance() { return instance; }
    DebugMenu& Menu() { return *debugMenu; }
    /// Opens or closes the menu (and the overlay with it).
    void ShowMenu();
    void HideMenu();
    /// True while the pointer is held in the zone.
    bool IsPressed() const { return isPressed; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool InHoldZone() const;
    void DrawPanel();

    float timeToShowDebugMenu = 0.75f;
    float viewportOffsetToShowDebugMenu = 0.8f;
    std::vector<DebugCurrencyButtonConfig> currencyButtons;

    std::unique_ptr<DebugMenu> debugMenu;
    bool isPressed = false;
    float timer = 0.0f;
    int panel = 0;
    static inline bool openAtStart = false;
    static inline DebugMenuController* instance = nullptr;
};

} // namespace Orvane::Debug
