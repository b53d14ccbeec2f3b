#pragma once
// One music track at a time over an AudioDevice: the track loops until replaced or stopped. Starting a
// new track cross-fades from the old one over the given seconds (0 cuts); stopping may fade out. Fades
// run on unscaled time from Update, so music keeps fading while the game is paused. Music voices are
// looped, so the device never steals them for sound effects. Works the same on a silent device.
// The device must outlive the player.
#include <optional>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine::Audio {

class MusicPlayer {
public:
    explicit MusicPlayer(AudioDevice& device);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    /// Starts `clip` from its beginning, looped, fading it in (and the previous track out) over
    /// `fadeSeconds`; a null clip only fades the current track out.
    void Play(const ClipPtr& clip, float fadeSeconds = 0.0f);
    /// Fades the current track out over `fadeSeconds` (0 stops at once).
    void Stop(float fadeSeconds = 0.0f);
    /// Music volume 0..1, multiplied into every track's fade level.
    void SetVolume(float volume);
    /// Music volume 0..1.
    float Volume() const { return volume; }
    /// True while a current track plays (a track that is only fading out does not count).
    bool IsPlaying() const;
    /// The current track's clip, or nullptr.
    ClipPtr Current() const;
    /// Advances the fades; unscaled seconds.
    void Update(float unscaledSeconds);

private:
    struct Track {
        VoiceId voice;
        float level = 0.0f;  ///< fade level 0..1
        float target = 1.0f; ///< level the fade goes to
        float rate = 0.0f;   ///< level change per second (0 = jump)
    };
    void Apply(const Track& t);

    AudioDevice& device;
    float volume = 1.0f;
    std::optional<Track> current;
    std::vector<Track> fading; ///< old tracks on their way out
};

} // namespace Engine::Audio
