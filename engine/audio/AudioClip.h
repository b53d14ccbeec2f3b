#pragma once
// A clip is immutable PCM: interleaved signed 16-bit samples, mono or stereo, at a known sample rate.
// Clips are shared (std::shared_ptr<const AudioClip>) so a playing voice keeps its data alive even when
// the library that loaded it lets go. Every clip carries a process-unique id that the audio device uses
// to cache its OpenAL buffer. Creation checks the shape and refuses impossible data with a log line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Audio {

/// Sample rate of synthesised clips and of the loopback mixer, in Hz.
inline constexpr int DefaultSampleRate = 44100;
/// Largest sample data a clip may hold, in bytes (a 10-minute stereo track at 48 kHz fits).
inline constexpr std::size_t MaxClipBytes = 128u * 1024u * 1024u;

class AudioClip {
public:
    /// Makes a clip from interleaved samples; nullptr plus a warning naming `name` if channels is not 1 or
    /// 2, the rate is outside 8000..192000 Hz, there are no frames, or the sample count is not whole frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, int channels, int sampleRate,
                                                   std::vector<std::int16_t> samples);

    /// Name given at creation (the resource path or file name), for logs.
    const std::string& Name() const { return name; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return channels; }
    /// Frames per second, in Hz.
    int SampleRate() const { return sampleRate; }
    /// Number of frames (samples per channel).
    std::size_t FrameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
    /// Duration at pitch 1, in seconds.
    float LengthSeconds() const {
        return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(sampleRate));
    }
    /// Interleaved samples (left, right, left, ... for stereo).
    std::span<const std::int16_t> Samples() const { return samples; }
    /// Process-unique id, never reused while the process runs.
    std::uint64_t Id() const { return id; }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    std::string name;
    int channels;
    int sampleRate;
    std::vector<std::int16_t> samples;
    std::uint64_t id;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

/// Time a clip sounds when played at `pitch`, in seconds: its length divided by the (clamped) pitch.
/// A voice is never recycled as finished before this time has passed.
float PlayDuration(const AudioClip& clip, float pitch);

/// Lowest and highest pitch factor a voice accepts; other values are clamped (NaN becomes 1).
inline constexpr float MinPitch = 0.05f;
inline constexpr float MaxPitch = 8.0f;
/// Clamps a pitch factor into [MinPitch, MaxPitch]; NaN becomes 1.
float ClampPitch(float pitch);
/// Clamps a volume into [0, 1]; NaN becomes 0.
float ClampVolume(float volume);

} // namespace Engine::Audio
