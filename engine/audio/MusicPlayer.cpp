/*
 * Plays one looped track and moves replaced ones to a short list where they fade to nothing. Play
 * calls Stop for the old track before it starts the new one, and Update moves each level towards
 * its target and frees voices that reached zero. The device gets music volume times fade level.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {
namespace {
// Old tracks still fading when yet another track starts are cut beyond this many.
constexpr std::size_t MaxFadingTracks = 2;
} // namespace

MusicPlayer::MusicPlayer(AudioDevice& device_) : device(device_) {}

MusicPlayer::~MusicPlayer() {
    if (current) device.Stop(current->voice);
    for (const Track& t : fading)
        device.Stop(t.voice);
}

void MusicPlayer::Apply(const Track& t) {
    device.SetVolume(t.voice, volume * t.level);
}

void MusicPlayer::Stop(float fadeSeconds) {
    if (!current) return;
    Track t = *current;
    current.reset();
    // Written as a negation so that NaN, like zero and negative values, cuts at once.
    if (!(fadeSeconds > 0.0f) || !std::isfinite(fadeSeconds)) {
        device.Stop(t.voice);
        return;
    }
    t.target = 0.0f;
    // The rate spans the full range: a 2 s fade moves 0.5 per second, so a track stopped at level
    // 0.5 is gone after 1 s.
    t.rate = 1.0f / fadeSeconds;
    if (fading.size() >= MaxFadingTracks) {
        device.Stop(fading.front().voice);
        fading.erase(fading.begin());
    }
    fading.push_back(t);
}

void MusicPlayer::Play(const ClipPtr& clip, float fadeSeconds) {
    Stop(fadeSeconds);
    if (!clip) return;
    const bool fade = fadeSeconds > 0.0f && std::isfinite(fadeSeconds);
    Track t;
    t.level = fade ? 0.0f : 1.0f;
    t.target = 1.0f;
    t.rate = fade ? 1.0f / fadeSeconds : 0.0f;
    t.voice = device.Play(clip, PlayOptions{volume * t.level, 1.0f, true});
    if (t.voice.IsValid()) current = t;
}

void MusicPlayer::SetVolume(float v) {
    volume = ClampVolume(v);
    if (current) Apply(*current);
    for (const Track& t : fading)
        Apply(t);
}

bool MusicPlayer::IsPlaying() const {
    return current && device.IsPlaying(current->voice);
}

ClipPtr MusicPlayer::Current() const {
    return current ? device.ClipOf(current->voice) : nullptr;
}

void MusicPlayer::Update(float unscaledSeconds) {
    const float dt = std::isfinite(unscaledSeconds) ? std::max(unscaledSeconds, 0.0f) : 0.0f;
    auto step = [&](Track& t) {
        if (t.level == t.target) return;
        if (t.rate <= 0.0f)
            t.level = t.target;
        else if (t.level < t.target)
            t.level = std::min(t.target, t.level + t.rate * dt);
        else
            t.level = std::max(t.target, t.level - t.rate * dt);
        Apply(t);
    };
    if (current) step(*current);
    for (Track& t : fading)
        step(t);
    std::erase_if(fading, [&](const Track& t) {
        // Also frees a track stopped before its fade-in got above zero, which the step above
        // leaves untouched.
        if (t.level > 0.0f) return false;
        device.Stop(t.voice);
        return true;
    });
}

} // namespace Engine::Audio
