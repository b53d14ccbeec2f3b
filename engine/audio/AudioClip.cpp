/*
 * Builds validated, shared, read-only sound clips and keeps playback values in range. Create
 * refuses bad input with a warning and nullptr, while the clamping functions quietly correct it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {
// Atomic, so clips made on different threads still get distinct ids; counting starts at 1.
std::atomic<std::uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name_, int channels_, int sampleRate_, std::vector<std::int16_t> samples_)
    : name(std::move(name_)), channels(channels_), sampleRate(sampleRate_), samples(std::move(samples_)),
      id(nextClipId.fetch_add(1)) {}

// The channel check comes first because the later remainder divides by that count.
std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                                   std::vector<std::int16_t> samples) {
    if (channels != 1 && channels != 2) {
        Log::Warn("audio clip {}: {} channels (only mono and stereo are played)", name, channels);
        return nullptr;
    }
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::Warn("audio clip {}: sample rate {} Hz is outside 8000..192000", name, sampleRate);
        return nullptr;
    }
    if (samples.empty()) {
        Log::Warn("audio clip {}: no samples", name);
        return nullptr;
    }
    // Stereo samples come in pairs: 7 samples leave a remainder of 1 and are refused.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Warn("audio clip {}: {} samples is not a whole number of {}-channel frames", name,
                  samples.size(), channels);
        return nullptr;
    }
    if (samples.size() * sizeof(std::int16_t) > MaxClipBytes) {
        Log::Warn("audio clip {}: {} bytes of samples is more than the {} a clip may hold", name,
                  samples.size() * sizeof(std::int16_t), MaxClipBytes);
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

// NaN is handled first because std::clamp would return it unchanged; here it becomes normal speed.
float ClampPitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, MinPitch, MaxPitch);
}

// NaN becomes silence rather than full volume.
float ClampVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

// Uses the clamped pitch: 3 seconds at an allowed pitch of 1.5 last 2 seconds.
float PlayDuration(const AudioClip& clip, float pitch) {
    return clip.LengthSeconds() / ClampPitch(pitch);
}

} // namespace Engine::Audio
