#pragma once
// The audio output over OpenAL Soft: one device, one context, a fixed pool of sources ("voices") that
// play shared clips once or looped, with volume (0..1) and pitch. Sounds are 2D: sources sit on the
// listener and stereo clips go straight to the speakers.
//
// Silence is a mode, not an error: with AudioBackend::Off (headless), or when alcOpenDevice finds no
// output, or when the output is lost later, every call still works and nothing sounds (one info line
// says so). Silent voices keep time from Update: a one-shot ends after PlayDuration(clip, pitch) of
// updates, so game code behaves the same with and without sound.
//
// Voices are generation-checked handles: once a voice finishes, is stopped or is stolen, its handle
// goes stale and every call on it is a no-op (IsPlaying is false). When all voices are busy, a new
// sound steals the oldest one-shot; looped voices are never stolen (if only loops are left the new
// sound is refused with an invalid handle). A one-shot is reclaimed only once OpenAL reports it stopped
// (silent: once its play duration has passed), so a slowed-down sound is never cut short.
//
// AudioBackend::Loopback renders the real OpenAL mix into memory on request (Render), in step with the
// caller: tests use it to hear what the game would play, deterministically.
// All calls belong to the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

enum class AudioBackend {
    System,   ///< the default output device; silent when there is none
    Loopback, ///< OpenAL mixes into memory when Render is called (tests, offline rendering)
    Off,      ///< headless: OpenAL is never touched
};

struct AudioDeviceSettings {
    AudioBackend Backend = AudioBackend::System;
    int MaxVoices = 32; ///< simultaneous voices, 1..256
};

/// Handle of one playing voice; a default-constructed handle is invalid.
struct VoiceId {
    std::uint32_t Slot = 0;
    std::uint32_t Generation = 0;
    bool IsValid() const { return Generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct PlayOptions {
    float Volume = 1.0f; ///< 0..1
    float Pitch = 1.0f;  ///< playback speed factor, clamped to [MinPitch, MaxPitch]
    bool Loop = false;   ///< repeats until stopped; never stolen
};

struct AudioStats {
    int Started = 0; ///< voices started since the device opened
    int Stolen = 0;  ///< one-shots cut to make room
    int Refused = 0; ///< plays refused (no clip, or every voice looped)
};

class AudioDevice {
public:
    explicit AudioDevice(const AudioDeviceSettings& settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing can sound (headless, no device, or the device was lost).
    bool IsSilent() const;
    /// Name of the open output, or "" when silent.
    const std::string& DeviceName() const;

    /// Engine-wide volume 0..1 applied on top of every voice.
    void SetMasterVolume(float volume);
    /// Engine-wide volume 0..1.
    float MasterVolume() const;

    /// Starts `clip`; returns its voice, or an invalid handle (and a log line) if it cannot play.
    VoiceId Play(const ClipPtr& clip, const PlayOptions& options = {});
    /// Stops a voice at once; stale handles are ignored.
    void Stop(VoiceId voice);
    /// Stops every voice.
    void StopAll();
    /// True while the voice sounds (or, silent, would sound); false once finished, stopped or stolen.
    bool IsPlaying(VoiceId voice) const;
    /// Changes a playing voice's volume 0..1.
    void SetVolume(VoiceId voice, float volume);
    /// Changes a playing voice's pitch factor.
    void SetPitch(VoiceId voice, float pitch);
    /// The clip a live voice plays, or nullptr.
    ClipPtr ClipOf(VoiceId voice) const;

    /// Reclaims finished voices, keeps silent voices' time, watches for a lost device; unscaled seconds.
    void Update(float unscaledSeconds);

    /// Pauses all output (the application went to the background); voices keep their place.
    void SetSuspended(bool suspended);
    /// True while output is paused by SetSuspended.
    bool IsSuspended() const;

    /// Voices currently alive.
    int ActiveVoices() const;
    /// Size of the voice pool.
    int MaxVoices() const;
    /// Counts of started, stolen and refused plays since the device opened.
    AudioStats Stats() const;

    /// Loopback only: mixes the next `frames` stereo frames at DefaultSampleRate (interleaved L, R).
    /// Other backends return an empty vector.
    std::vector<std::int16_t> Render(int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Engine::Audio
