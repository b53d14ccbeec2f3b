#pragma once
// Haptic feedback through SDL: named presets (impacts, selection, success, warning, failure) played as
// short sequences of rumble steps on the first device that can rumble: a game controller
// (SDL_GameControllerRumble, low and high frequency motors) or another SDL haptic device such as a
// phone's vibrator (SDL_HapticRumblePlay). A new preset replaces the one playing. With no device, or
// headless, Play does nothing; in debug-logging mode that is said once. A global switch (the player's
// vibration setting) turns everything off. Steps advance on unscaled time from Update. Main thread only.
#include <optional>
#include <span>
#include <string>
#include <string_view>

union SDL_Event;

namespace Engine::Haptics {

enum class HapticPreset {
    None,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

/// Preset from its designer name: "none", "selection", "success", "warning", "failure", "light",
/// "medium", "heavy", "rigid", "soft" (also "lightImpact" and so on); nullopt if unknown.
std::optional<HapticPreset> PresetFromName(std::string_view name);
/// Designer name of a preset ("light", ...).
std::string_view PresetName(HapticPreset preset);

/// One step of a pattern: motor strengths 0..1 held for `Seconds` (both 0 is a pause).
struct RumbleStep {
    float Low = 0.0f;  ///< low-frequency (heavy) motor
    float High = 0.0f; ///< high-frequency (sharp) motor
    float Seconds = 0.0f;
};

/// The steps of a preset (empty for None).
std::span<const RumbleStep> PresetPattern(HapticPreset preset);

struct HapticsSettings {
    bool Headless = false; ///< never touch SDL: no device, every Play is a no-op
};

class HapticsService {
public:
    explicit HapticsService(const HapticsSettings& settings = {});
    ~HapticsService();
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    /// The global on/off switch; turning it off stops any pattern at once.
    void SetEnabled(bool enabled);
    /// The global switch (on by default; the game sets it from the player's setting).
    bool IsEnabled() const { return enabled; }
    /// When on, a Play without a device writes one debug line (once).
    void SetDebugLogging(bool on) { debugLogging = on; }

    /// True if a device that can rumble is open.
    bool HasDevice() const;
    /// Name of the open device, or "".
    const std::string& DeviceName() const { return deviceName; }

    /// Plays a preset, replacing any pattern in progress; nothing when off or without a device.
    void Play(HapticPreset preset);
    /// Stops the pattern in progress.
    void Stop();
    /// True while a pattern has steps left.
    bool IsPlaying() const { return !steps.empty() && stepIndex < steps.size(); }
    /// Advances the pattern; unscaled seconds.
    void Update(float unscaledSeconds);
    /// Opens a controller that was plugged in, or lets go of one that was removed.
    void HandleEvent(const SDL_Event& event);

private:
    void OpenFirstDevice();
    void CloseDevice();
    void StartStep();
    void Rumble(float low, float high, float seconds);

    bool headless = false;
    bool sdlReady = false;
    bool enabled = true;
    bool debugLogging = false;
    bool noDeviceLogged = false;
    void* controller = nullptr; // SDL_GameController*
    void* haptic = nullptr;     // SDL_Haptic*
    int controllerInstance = -1;
    std::string deviceName;
    std::span<const RumbleStep> steps;
    std::size_t stepIndex = 0;
    float stepLeft = 0.0f;
};

} // namespace Engine::Haptics
