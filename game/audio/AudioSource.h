#pragma once
// The audio source of a sound object: one clip with a volume, a pitch and looping, played on the app's
// audio device. The source owns its voice and stops it when it is disabled or destroyed, so a sound
// never outlives its object. Without a running app, or on a silent device (headless runs, machines with
// no output), every call works and nothing sounds; a silent voice still keeps time. Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

namespace Orvane::Audio {

class AudioSource : public Engine::Component {
    ENGINE_COMPONENT(AudioSource)
public:
    /// Sets the clip (by resource path, loaded through the app's clip library); stops a playing voice.
    void SetClip(std::string_view resourcePath);
    /// Sets an already loaded clip; stops a playing voice.
    void SetClip(Engine::Audio::ClipPtr clip);
    const Engine::Audio::ClipPtr& Clip() const { return clip; }
    /// Volume 0..1 (applied to a playing voice at once).
    void SetVolume(float value);
    float Volume() const { return volume; }
    /// Playback speed factor (clamped by the device; applied to a playing voice at once).
    void SetPitch(float value);
    float Pitch() const { return pitch; }
    /// Whether the clip repeats; takes effect at the next Play.
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }

    /// Starts the clip from its beginning (restarting a playing voice); nothing without a clip.
    void Play();
    /// Stops the voice.
    void Stop();
    /// True while the voice plays (on a silent device: while it would).
    bool IsPlaying() const;
    /// Seconds the clip sounds once at this pitch: its length divided by the pitch (0 without a clip).
    float PlayDuration() const;

    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Engine::Fields<AudioSource>& f) {
        f.Field("clip", &AudioSource::clipPath)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop);
    }

private:
    void EnsureClip();

    std::string clipPath;
    Engine::Audio::ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Engine::Audio::VoiceId voice;
};

} // namespace Orvane::Audio
