#pragma once
// The audio source of a sound object: one clip with a volume, a pitch and looping, played on the app's
// audio device. The source owns its voice and stops it when it is disabled or destroyed, so a sound
// never outlives its object. Main thread only.
//
// A clip is named by resource path and rendered only when it will be heard: setting it asks the clip
// library for its length alone, and Play asks for the clip itself without waiting (the library renders
// a recipe on its worker thread, or reads it from the disk cache). A sound whose clip is not ready yet
// starts when it arrives: a looped one whenever that is, a one-shot only within MaxLateStart of being
// played (later it is skipped, since a late hit sound is worse than none). Without a running app, when
// audio is off (headless runs) or when the device has no output, nothing is rendered and nothing
// sounds, and a playing source still keeps time: IsPlaying is true for PlayDuration (for ever when
// looped), as if it sounded.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

namespace Orvane::Audio {

class AudioSource : public Engine::Component {
    ENGINE_COMPONENT(AudioSource)
public:
    /// Longest a one-shot may start after Play while its clip is still being made, in seconds.
    static constexpr float MaxLateStart = 0.25f;

    /// Sets the clip by resource path (its length is known at once; nothing is rendered); stops a voice.
    void SetClip(std::string_view resourcePath);
    /// Sets an already loaded clip; stops a playing voice.
    void SetClip(Engine::Audio::ClipPtr clip);
    /// Resource path of the clip ("" without one).
    const std::string& ClipPath() const { return clipPath; }
    /// The clip once it is loaded; nullptr before it is needed, while it is being made, or when it
    /// will not be heard.
    const Engine::Audio::ClipPtr& Clip() const { return clip; }
    /// Length of the clip at pitch 1, in seconds (0 without a clip).
    float ClipLength() const { return length; }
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
    /// Stops the voice (and a start still waiting for its clip).
    void Stop();
    /// True while the voice plays, waits for its clip, or (nothing to hear) would play.
    bool IsPlaying() const;
    /// True while Play waits for the clip to be made.
    bool IsWaitingForClip() const { return waiting.IsRunning(); }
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
    /// Learns the length of `clipPath` once (no rendering).
    void EnsureLength();
    void StartVoice();
    Engine::Routine StartWhenReady(double askedAt);

    std::string clipPath;
    Engine::Audio::ClipPtr clip;
    float length = 0.0f;
    bool lengthKnown = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Engine::Audio::VoiceId voice;
    Engine::RoutineHandle waiting;
    /// Unscaled time a silent play started (negative: none).
    double silentSince = -1.0;
};

} // namespace Orvane::Audio
