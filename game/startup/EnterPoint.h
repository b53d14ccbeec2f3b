#pragma once
// The entry into the game's logic, in the start scene.
//
// When created it brings up the debug console in debug mode (DebugParameters.debugMode or --debug; a
// window run only), applies the start-up settings (60 frames per second, single touch), reads the
// localization tables, chooses the language (DebugParameters' forced one, else the device's) and loads
// the saved progress (a first start creates and saves it) and initialises it. When it starts it asks the
// screen manager for the loading screen and, once that is shown (at once without a screen manager), runs
// InitializeGame: every manager is initialised in the fixed order of one table (InitializationSteps;
// in debug mode it includes the debug menu, the template at DebugMenuControllerPath), GameInitialized
// is raised and the entry object destroys itself. With autoplay on (--autoplay) the bot joins at
// creation.
#include "engine/scene/ComponentRegistry.h"

#include <functional>
#include <span>
#include <string_view>

namespace Orvane::Startup {

/// One step of the manager initialisation, in start-up order.
struct InitializationStep {
    std::string_view name;
    std::function<void()> run;
};

class EnterPoint : public Engine::Component {
    ENGINE_COMPONENT(EnterPoint)
public:
    /// Resource path of the debug menu's template.
    static constexpr std::string_view DebugMenuControllerPath = "DebugMenuController";

    /// The manager initialisation, in order (the one place that fixes it).
    static std::span<const InitializationStep> InitializationSteps();
    /// Initialises every manager in order, raises GameInitialized, destroys the entry object.
    void InitializeGame();
    /// DebugParameters.debugMode, or the --debug flag.
    static bool IsDebugMode();

    void Awake() override;
    void Start() override;

private:
    static void CreateDebugMenu();

    bool initialized = false;
};

} // namespace Orvane::Startup
