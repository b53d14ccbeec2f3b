/*
 * Plays one clip on one voice, with the clip given by path or ready made. Play first ends whatever
 * is running and then takes one of three ways: a voice on the device, a routine that waits for the
 * clip to be made, or, when nothing can be heard, only a start time kept in silentSince. IsPlaying
 * answers from whichever of these is in use, and Stop clears all three.
 */
#include "game/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(Orvane::Audio::AudioSource);

namespace Orvane::Audio {
namespace {
Engine::Audio::AudioSystem* Heard() {
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    return system && system->CanBeHeard() ? system : nullptr;
}
// Unlike Heard, this also gives the device of a system that cannot be heard, so a voice can still
// be stopped or changed.
Engine::Audio::AudioDevice* Device() {
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    return system ? &system->Device() : nullptr;
}
} // namespace

void AudioSource::SetClip(std::string_view resourcePath) {
    Stop();
    clipPath = std::string(resourcePath);
    clip.reset();
    // Must be cleared before EnsureLength, which returns early on a known length.
    lengthKnown = false;
    length = 0.0f;
    EnsureLength();
}

void AudioSource::SetClip(Engine::Audio::ClipPtr value) {
    Stop();
    clip = std::move(value);
    clipPath = clip ? clip->Name() : std::string();
    length = clip ? clip->LengthSeconds() : 0.0f;
    lengthKnown = true;
}

void AudioSource::EnsureLength() {
    if (lengthKnown || clipPath.empty()) return;
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    if (!system) return;
    // Without a system the length stays unknown and Play asks again; a missing clip is settled as
    // 0.
    lengthKnown = true;
    length = system->Clips().Length(clipPath).value_or(0.0f);
}

void AudioSource::SetVolume(float value) {
    volume = Engine::Audio::ClampVolume(value);
    if (auto* device = Device()) device->SetVolume(voice, volume);
}

void AudioSource::SetPitch(float value) {
    pitch = Engine::Audio::ClampPitch(value);
    if (auto* device = Device()) device->SetPitch(voice, pitch);
}

void AudioSource::StartVoice() {
    if (auto* device = Device()) voice = device->Play(clip, Engine::Audio::PlayOptions{volume, pitch, loop});
}

void AudioSource::Play() {
    Stop();
    EnsureLength();
    if (clipPath.empty() && !clip) return;
    Engine::Audio::AudioSystem* system = Heard();
    if (!system) {
        // Nothing can be heard: keep time as the voice would, without making the clip.
        if (clip || length > 0.0f) silentSince = Engine::Time::UnscaledTimeSinceStart();
        return;
    }
    if (!clip) {
        Engine::Audio::ClipRequest request = system->Clips().Request(clipPath);
        clip = request.Clip;
        if (!clip && request.Pending) {
            waiting = StartRoutine(StartWhenReady(Engine::Time::UnscaledTimeSinceStart()));
            return;
        }
    }
    if (clip) StartVoice();
}

Engine::Routine AudioSource::StartWhenReady(double askedAt) {
    for (;;) {
        co_await Engine::Wait::NextFrame();
        Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
        if (!system) co_return;
        Engine::Audio::ClipRequest request = system->Clips().Request(clipPath);
        const double late = Engine::Time::UnscaledTimeSinceStart() - askedAt;
        if (request.Clip) {
            clip = request.Clip;
            length = clip->LengthSeconds();
            // A loop starts however late; a one-shot past MaxLateStart keeps the clip for the next
            // Play but stays silent now.
            if (loop || late <= static_cast<double>(MaxLateStart)) StartVoice();
            co_return;
        }
        // Too late for a one-shot: the moment it belonged to has passed.
        if (!request.Pending || (!loop && late > static_cast<double>(MaxLateStart))) co_return;
    }
}

void AudioSource::Stop() {
    silentSince = -1.0;
    // Without this, a clip that arrives later would start a voice after the stop.
    if (waiting.IsRunning()) waiting.Stop();
    waiting = {};
    if (!voice.IsValid()) return;
    if (auto* device = Device()) device->Stop(voice);
    voice = {};
}

bool AudioSource::IsPlaying() const {
    if (waiting.IsRunning()) return true;
    if (silentSince >= 0.0)
        return loop ||
               Engine::Time::UnscaledTimeSinceStart() - silentSince < static_cast<double>(PlayDuration());
    auto* device = Device();
    return device && device->IsPlaying(voice);
}

float AudioSource::PlayDuration() const {
    if (clip) return Engine::Audio::PlayDuration(*clip, pitch);
    // A 3 s clip at pitch 1.5 lasts 3 / 1.5 = 2 s, if the clamp leaves 1.5 unchanged.
    return length > 0.0f ? length / Engine::Audio::ClampPitch(pitch) : 0.0f;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace Orvane::Audio
