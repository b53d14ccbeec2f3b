#pragma once
// Switches of the debug build (assets/Parameters/DebugParameters.json). `language` is the engine's
// language enumeration, written as its number (0 English, 1 Russian).
#include "engine/localization/Localization.h"
#include "game/core/StaticConfigAsset.h"

namespace Orvane {

class DebugParameters : public StaticConfigAsset<DebugParameters> {
public:
    ORVANE_ASSET_NAME(DebugParameters)

    /// The debug console and debug menu are installed at start-up.
    bool DebugMode() const { return debugMode; }
    /// No tutorial ever starts.
    bool DisableTutorials() const { return disableTutorials; }
    /// Use `Language` instead of the device's language.
    bool UseDefinedLanguage() const { return useDefinedLanguage; }
    Engine::Language Language() const { return language; }

    static void Describe(Engine::Fields<DebugParameters>& f) {
        f.Field("debugMode", &DebugParameters::debugMode)
            .Field("disableTutorials", &DebugParameters::disableTutorials)
            .Field("useDefinedLanguage", &DebugParameters::useDefinedLanguage)
            .Field("language", &DebugParameters::language);
    }

private:
    bool debugMode = false;
    bool disableTutorials = false;
    bool useDefinedLanguage = false;
    Engine::Language language = Engine::Language::English;
};

} // namespace Orvane
