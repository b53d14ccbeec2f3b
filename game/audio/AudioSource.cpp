#include "game/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

ENGINE_REGISTER_COMPONENT(Orvane::Audio::AudioSource);

namespace Orvane::Audio {
namespace {
Engine::Audio::AudioDevice* Device() {
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    return system ? &system->Device() : nullptr;
}
} // namespace

void AudioSource::SetClip(std::string_view resourcePath) {
    Stop();
    clipPath = std::string(resourcePath);
    clip.reset();
    EnsureClip();
}

void AudioSource::SetClip(Engine::Audio::ClipPtr value) {
    Stop();
    clip = std::move(value);
    clipPath = clip ? clip->Name() : std::string();
}

void AudioSource::EnsureClip() {
    if (clip || clipPath.empty()) return;
    if (Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current())
        clip = system->Clips().Load(clipPath);
}

void AudioSource::SetVolume(float value) {
    volume = Engine::Audio::ClampVolume(value);
    if (auto* device = Device()) device->SetVolume(voice, volume);
}

void AudioSource::SetPitch(float value) {
    pitch = Engine::Audio::ClampPitch(value);
    if (auto* device = Device()) device->SetPitch(voice, pitch);
}

void AudioSource::Play() {
    Stop();
    EnsureClip();
    auto* device = Device();
    if (!clip || !device) return;
    voice = device->Play(clip, Engine::Audio::PlayOptions{volume, pitch, loop});
}

void AudioSource::Stop() {
    if (!voice.IsValid()) return;
    if (auto* device = Device()) device->Stop(voice);
    voice = {};
}

bool AudioSource::IsPlaying() const {
    auto* device = Device();
    return device && device->IsPlaying(voice);
}

float AudioSource::PlayDuration() const {
    return clip ? Engine::Audio::PlayDuration(*clip, pitch) : 0.0f;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace Orvane::Audio
