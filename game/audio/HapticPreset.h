#pragma once
// The haptic patterns designers pick for sounds and buttons, and the one door to the haptics service.
//
// EHapticPreset is the designer-facing preset kind; JSON takes its name ("light", "success", ...) or its
// number, and it maps one to one onto the engine's HapticPreset. HapticFeedback::Play hands a preset to
// the running app's haptics service; the service's global switch (the player's vibration setting, set by
// PlayerProgress) decides whether anything happens, and without a running app, a device or in headless
// runs nothing does. Presets actually handed over while the switch is on are counted, so tests and the
// debug overlay can see what the player would have felt. Main thread only.
#include "engine/haptics/Haptics.h"
#include "engine/scene/Reflect.h"

#include <cstdint>

namespace Orvane::Audio {

enum class EHapticPreset : int32_t {
    None = 0,
    Selection = 1,
    Success = 2,
    Warning = 3,
    Failure = 4,
    LightImpact = 5,
    MediumImpact = 6,
    HeavyImpact = 7,
    RigidImpact = 8,
    SoftImpact = 9,
};

/// The engine's preset for a designer preset (None for values outside the list).
Engine::Haptics::HapticPreset ToEngine(EHapticPreset preset);

class HapticFeedback {
public:
    /// Plays a preset on the haptics service; nothing for None, with the switch off or without the service.
    static void Play(EHapticPreset preset);
    /// Sets the service's global on/off switch (kept by the service; nothing without a running app).
    static void SetEnabled(bool enabled);
    /// The service's switch; false without a running app.
    static bool IsEnabled();

    /// Presets handed to the service with the switch on since the last ResetCounters.
    static int FiredCount();
    /// The last preset counted by FiredCount (None before any).
    static EHapticPreset LastFired();
    static void ResetCounters();
};

} // namespace Orvane::Audio

ENGINE_ENUM_NAMES(Orvane::Audio::EHapticPreset, {Orvane::Audio::EHapticPreset::None, "none"},
                  {Orvane::Audio::EHapticPreset::Selection, "selection"},
                  {Orvane::Audio::EHapticPreset::Success, "success"},
                  {Orvane::Audio::EHapticPreset::Warning, "warning"},
                  {Orvane::Audio::EHapticPreset::Failure, "failure"},
                  {Orvane::Audio::EHapticPreset::LightImpact, "light"},
                  {Orvane::Audio::EHapticPreset::MediumImpact, "medium"},
                  {Orvane::Audio::EHapticPreset::HeavyImpact, "heavy"},
                  {Orvane::Audio::EHapticPreset::RigidImpact, "rigid"},
                  {Orvane::Audio::EHapticPreset::SoftImpact, "soft"},
                  // Longer spellings designers may use.
                  {Orvane::Audio::EHapticPreset::LightImpact, "lightImpact"},
                  {Orvane::Audio::EHapticPreset::MediumImpact, "mediumImpact"},
                  {Orvane::Audio::EHapticPreset::HeavyImpact, "heavyImpact"},
                  {Orvane::Audio::EHapticPreset::RigidImpact, "rigidImpact"},
                  {Orvane::Audio::EHapticPreset::SoftImpact, "softImpact"});
