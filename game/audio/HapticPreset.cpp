/*
 * Turns a designer preset into the engine's preset, hands it to the rumble service of the current
 * audio system and counts what was handed over. The service is looked up on each call and no
 * pointer to it is kept, so a system that comes or goes between calls is noticed. The on/off
 * switch lives in the service, while the counters are one shared object in this process.
 */
#include "game/audio/HapticPreset.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/Extensions.h"
#include "game/core/Statics.h"

namespace Orvane::Audio {
namespace {

struct Counters {
    int fired = 0;
    EHapticPreset last = EHapticPreset::None;
    // True once the reset hook is in place. ResetCounters leaves it alone, so counting on after it
    // adds no second hook.
    bool registered = false;
};

Counters& State() {
    static Counters counters;
    return counters;
}

void Count(EHapticPreset preset) {
    Counters& c = State();
    if (!c.registered) {
        // Tests drop game state between runs; the counters go with it.
        c.registered = true;
        // The reset clears `registered` too, so the first preset counted afterwards registers the
        // hook again.
        Statics::OnReset([] { State() = Counters{}; });
    }
    ++c.fired;
    c.last = preset;
}

Engine::Haptics::HapticsService* Service() {
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    return system ? &system->Rumble() : nullptr;
}

} // namespace

Engine::Haptics::HapticPreset ToEngine(EHapticPreset preset) {
    using E = Engine::Haptics::HapticPreset;
    switch (preset) {
    case EHapticPreset::None:
        return E::None;
    case EHapticPreset::Selection:
        return E::Selection;
    case EHapticPreset::Success:
        return E::Success;
    case EHapticPreset::Warning:
        return E::Warning;
    case EHapticPreset::Failure:
        return E::Failure;
    case EHapticPreset::LightImpact:
        return E::LightImpact;
    case EHapticPreset::MediumImpact:
        return E::MediumImpact;
    case EHapticPreset::HeavyImpact:
        return E::HeavyImpact;
    case EHapticPreset::RigidImpact:
        return E::RigidImpact;
    case EHapticPreset::SoftImpact:
        return E::SoftImpact;
    }
    // Reached by a number that matches no case, such as 42 cast to the enum; Play then drops it
    // just like None.
    return E::None;
}

void HapticFeedback::Play(EHapticPreset preset) {
    const Engine::Haptics::HapticPreset engine = ToEngine(preset);
    if (engine == Engine::Haptics::HapticPreset::None) return;
    Engine::Haptics::HapticsService* service = Service();
    if (!service || !service->IsEnabled()) return;
    service->Play(engine);
    // Counted after the hand-over, so a preset stopped by a check above changes neither counter.
    Count(preset);
}

void HapticFeedback::SetEnabled(bool enabled) {
    if (Engine::Haptics::HapticsService* service = Service()) service->SetEnabled(enabled);
}

bool HapticFeedback::IsEnabled() {
    Engine::Haptics::HapticsService* service = Service();
    return service && service->IsEnabled();
}

int HapticFeedback::FiredCount() {
    return State().fired;
}

EHapticPreset HapticFeedback::LastFired() {
    return State().last;
}

void HapticFeedback::ResetCounters() {
    State().fired = 0;
    State().last = EHapticPreset::None;
}

} // namespace Orvane::Audio

namespace Orvane {

// The core's helper plays through the haptics here, so the core needs nothing of the audio room.
void Extensions::Play(Audio::EHapticPreset preset) {
    Audio::HapticFeedback::Play(preset);
}

} // namespace Orvane
