/*
 * Turns a preset into a timed sequence of motor commands on one open SDL device. Play picks a
 * static pattern and sends its first step; Update then counts the step's time down, moves on and
 * stops the motors after the last step. The position lives in steps, stepIndex and stepLeft, and
 * an empty steps span means nothing is playing. Both device kinds go through Rumble, so the
 * sequencing code does not depend on which one is open. Update has to be called regularly for
 * patterns of several steps to advance.
 */
#include "engine/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine::Haptics {
namespace {

// Short patterns tuned to feel like a phone's system feedback: impacts are one pulse whose motor and
// length set the weight; notifications are two or three pulses.
constexpr std::array<RumbleStep, 1> Selection{{{0.0f, 0.35f, 0.012f}}};
constexpr std::array<RumbleStep, 1> Light{{{0.0f, 0.5f, 0.018f}}};
constexpr std::array<RumbleStep, 1> Medium{{{0.45f, 0.6f, 0.028f}}};
constexpr std::array<RumbleStep, 1> Heavy{{{0.9f, 0.7f, 0.045f}}};
constexpr std::array<RumbleStep, 1> Rigid{{{0.2f, 1.0f, 0.015f}}};
constexpr std::array<RumbleStep, 1> Soft{{{0.55f, 0.15f, 0.04f}}};
// A soft 30 ms pulse, a 60 ms pause and a stronger 50 ms pulse, 140 ms in all. The pause is a step
// of its own with both motors at 0.
constexpr std::array<RumbleStep, 3> Success{{{0.0f, 0.5f, 0.03f}, {0.0f, 0.0f, 0.06f}, {0.3f, 0.8f, 0.05f}}};
constexpr std::array<RumbleStep, 3> Warning{{{0.5f, 0.6f, 0.05f}, {0.0f, 0.0f, 0.09f}, {0.3f, 0.4f, 0.04f}}};
constexpr std::array<RumbleStep, 5> Failure{{{0.7f, 0.6f, 0.05f},
                                             {0.0f, 0.0f, 0.05f},
                                             {0.7f, 0.6f, 0.05f},
                                             {0.0f, 0.0f, 0.05f},
                                             {0.9f, 0.5f, 0.08f}}};

struct Named {
    std::string_view name;
    std::string_view alias;
    HapticPreset preset;
};
// PresetName returns the first column, so that is the canonical spelling; the second is accepted
// only by PresetFromName.
constexpr std::array<Named, 10> Names{{{"none", "none", HapticPreset::None},
                                       {"selection", "selection", HapticPreset::Selection},
                                       {"success", "success", HapticPreset::Success},
                                       {"warning", "warning", HapticPreset::Warning},
                                       {"failure", "failure", HapticPreset::Failure},
                                       {"light", "lightImpact", HapticPreset::LightImpact},
                                       {"medium", "mediumImpact", HapticPreset::MediumImpact},
                                       {"heavy", "heavyImpact", HapticPreset::HeavyImpact},
                                       {"rigid", "rigidImpact", HapticPreset::RigidImpact},
                                       {"soft", "softImpact", HapticPreset::SoftImpact}}};

// Maps 0..1 to SDL's 16-bit motor range, clamping first so the cast cannot wrap: 0.5 gives
// 32767.5, rounded to 32768, and 1.7 gives 65535.
Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}

// Rounds to whole milliseconds but never below 1, so a very short rest of a step still gives a
// valid duration: 0.012 s is 12 ms, 0.0004 s is 1 ms.
Uint32 Millis(float seconds) {
    return static_cast<Uint32>(std::max(1L, std::lround(seconds * 1000.0f)));
}

} // namespace

// The match is exact, including case: "light" and "lightImpact" both give LightImpact, while
// "Light" gives nullopt.
std::optional<HapticPreset> PresetFromName(std::string_view name) {
    for (const Named& n : Names)
        if (name == n.name || name == n.alias) return n.preset;
    return std::nullopt;
}

std::string_view PresetName(HapticPreset preset) {
    for (const Named& n : Names)
        if (n.preset == preset) return n.name;
    return "none";
}

// The spans point at the constant arrays above, which live for the whole program, so the service
// can keep one without copying it.
std::span<const RumbleStep> PresetPattern(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::None:
        return {};
    case HapticPreset::Selection:
        return Selection;
    case HapticPreset::Success:
        return Success;
    case HapticPreset::Warning:
        return Warning;
    case HapticPreset::Failure:
        return Failure;
    case HapticPreset::LightImpact:
        return Light;
    case HapticPreset::MediumImpact:
        return Medium;
    case HapticPreset::HeavyImpact:
        return Heavy;
    case HapticPreset::RigidImpact:
        return Rigid;
    case HapticPreset::SoftImpact:
        return Soft;
    }
    return {};
}

// If SDL fails to start, sdlReady stays false. OpenFirstDevice and HandleEvent then return early,
// and Play finds no device.
HapticsService::HapticsService(const HapticsSettings& settings) : headless(settings.Headless) {
    if (headless) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Log::Info("haptics: SDL could not start its haptic support ({}); haptics off", SDL_GetError());
        return;
    }
    sdlReady = true;
    OpenFirstDevice();
}

HapticsService::~HapticsService() {
    // The device must be closed before its SDL subsystems are shut down.
    CloseDevice();
    if (sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

// Looks at game controllers first and at other haptic devices only if none of them can rumble. A
// device already open is kept, so calling this again is harmless.
void HapticsService::OpenFirstDevice() {
    if (!sdlReady || HasDevice()) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller = c;
            // Removal events carry the instance id, not the index used for opening, so the id is
            // kept for HandleEvent to compare.
            controllerInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            const char* name = SDL_GameControllerName(c);
            deviceName = name ? name : "game controller";
            Log::Info("haptics: rumble on \"{}\"", deviceName);
            return;
        }
        SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // SDL needs a successful rumble init before SDL_HapticRumblePlay can be used on the
        // device.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic = h;
            const char* name = SDL_HapticName(i);
            deviceName = name ? name : "haptic device";
            Log::Info("haptics: rumble on \"{}\"", deviceName);
            return;
        }
        SDL_HapticClose(h);
    }
}

void HapticsService::CloseDevice() {
    if (controller) {
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller), 0, 0, 0);
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    }
    if (haptic) {
        SDL_HapticRumbleStop(static_cast<SDL_Haptic*>(haptic));
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic));
    }
    controller = nullptr;
    haptic = nullptr;
    controllerInstance = -1;
    deviceName.clear();
}

bool HapticsService::HasDevice() const {
    return controller || haptic;
}

void HapticsService::SetEnabled(bool on) {
    enabled = on;
    if (!on) Stop();
}

void HapticsService::Rumble(float low, float high, float seconds) {
    if (controller) {
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller), Motor(low), Motor(high),
                                 Millis(seconds));
    } else if (haptic) {
        auto* h = static_cast<SDL_Haptic*>(haptic);
        // This kind of device takes one strength, so the stronger motor wins: MediumImpact with
        // 0.45 and 0.6 plays at 0.6.
        const float strength = std::max(low, high);
        if (strength <= 0.0f)
            SDL_HapticRumbleStop(h);
        else
            SDL_HapticRumblePlay(h, strength, Millis(seconds));
    }
}

// Needs stepIndex inside steps. The step's length is also given to the device, so the motors end
// by themselves if Update comes late.
void HapticsService::StartStep() {
    const RumbleStep& s = steps[stepIndex];
    stepLeft = s.Seconds;
    Rumble(s.Low, s.High, s.Seconds);
}

void HapticsService::Play(HapticPreset preset) {
    if (!enabled || preset == HapticPreset::None) return;
    if (!HasDevice()) {
        if (debugLogging && !noDeviceLogged)
            Log::Debug("haptics: no device, preset \"{}\" does nothing (said once)", PresetName(preset));
        // Set only while debug logging is on, so switching logging on after some silent calls
        // still gives the one line.
        noDeviceLogged = noDeviceLogged || debugLogging;
        return;
    }
    steps = PresetPattern(preset);
    stepIndex = 0;
    if (!steps.empty()) StartStep();
}

void HapticsService::Stop() {
    // Zero strength is sent only when a pattern is running; an idle Stop just resets the state.
    if (IsPlaying()) Rumble(0.0f, 0.0f, 0.0f);
    steps = {};
    stepIndex = 0;
    stepLeft = 0.0f;
}

void HapticsService::Update(float unscaledSeconds) {
    if (!IsPlaying()) return;
    // A NaN or infinite frame time counts as 0 and a negative one is raised to 0, so stepLeft
    // cannot be spoiled or grow.
    float dt = std::isfinite(unscaledSeconds) ? std::max(unscaledSeconds, 0.0f) : 0.0f;
    // A long frame may pass several short steps; only the step it lands in is sent to the motors.
    bool advanced = false;
    // With Success and a frame of 0.1 s, 0.03 and 0.06 are used up and 0.01 is left. The loop ends
    // in the third step, which is then sent with its remaining 0.04 s.
    while (IsPlaying() && dt >= stepLeft) {
        dt -= stepLeft;
        ++stepIndex;
        advanced = true;
        if (stepIndex < steps.size()) stepLeft = steps[stepIndex].Seconds;
    }
    if (!IsPlaying()) {
        // Stop sends nothing once the index is past the end, so the motors are silenced here
        // first.
        Rumble(0.0f, 0.0f, 0.0f);
        Stop();
        return;
    }
    stepLeft -= dt;
    // Within the same step nothing is sent again, because the device is still running the duration
    // it was given.
    if (advanced) {
        const RumbleStep& s = steps[stepIndex];
        Rumble(s.Low, s.High, stepLeft);
    }
}

void HapticsService::HandleEvent(const SDL_Event& event) {
    if (!sdlReady) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // The event's index is not used; the whole device list is scanned again, and nothing
        // changes if a device is already open.
        OpenFirstDevice();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller &&
               event.cdevice.which == controllerInstance) {
        Log::Info("haptics: \"{}\" was removed", deviceName);
        // Dropping the pattern keeps its remaining steps from carrying on in another device opened
        // below.
        steps = {};
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
        controller = nullptr;
        controllerInstance = -1;
        deviceName.clear();
        OpenFirstDevice();
    }
}

} // namespace Engine::Haptics
