/*
 * Checks MusicPlayer through the voices it holds on an AudioDevice: cross-fades, stops, looping
 * and rapid track changes. Time passes only through Step, which renders and updates both objects
 * in 10 ms slices, so the tests do not depend on the wall clock. The parameterised tests run on
 * the Off and the Loopback backend and look at state alone; the last test measures levels and so
 * needs real loopback output.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/MusicPlayer.h"

using namespace Engine::Audio;

namespace Engine::Audio {
// Found by the test framework's printer, so ctest lists the backend by name.
static void PrintTo(AudioBackend backend, std::ostream* os) {
    *os << (backend == AudioBackend::Off ? "Off" : "Loopback");
}
} // namespace Engine::Audio

namespace {

// Makes an interleaved stereo sine with the same signal in both channels. The peak is 16000 /
// 32768, about 0.49, which gives an RMS near 0.35 before any gain.
ClipPtr Track(float seconds, float hz) {
    const auto frames = static_cast<std::size_t>(seconds * DefaultSampleRate);
    std::vector<std::int16_t> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = static_cast<std::int16_t>(
            16000.0 * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / DefaultSampleRate));
    return AudioClip::Create("track", 2, DefaultSampleRate, std::move(s));
}

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (auto v : s)
        sum += (v / 32768.0) * (v / 32768.0);
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Steps music and device together for `seconds` in 10 ms frames; returns what loopback heard.
std::vector<std::int16_t> Step(AudioDevice& device, MusicPlayer& music, double seconds) {
    std::vector<std::int16_t> all;
    // Rounded, not truncated: a quotient such as 0.7 / 0.01 can land just below 70 and would lose
    // a step.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i) {
        // 441 frames are 10 ms at 44100 Hz. Rendering comes before the updates, so each slice is
        // heard with the gains left by the previous one.
        auto part = device.Render(441);
        all.insert(all.end(), part.begin(), part.end());
        music.Update(0.01f);
        device.Update(0.01f);
    }
    return all;
}

class MusicOn : public testing::TestWithParam<AudioBackend> {};

const char* BackendName(AudioBackend backend) {
    return backend == AudioBackend::Off ? "Off" : "Loopback";
}

} // namespace

TEST_P(MusicOn, CrossFadeEndsWithOnlyTheNewTrack) {
    AudioDevice device({GetParam()});
    MusicPlayer music(device);
    auto a = Track(0.5f, 220.0f), b = Track(0.5f, 330.0f);
    music.Play(a);
    EXPECT_EQ(music.Current(), a);
    Step(device, music, 0.7); // loops past its length
    EXPECT_TRUE(music.IsPlaying());

    music.Play(b, 1.0f);
    EXPECT_EQ(music.Current(), b);
    // Half of the 1 s fade; with the 0.6 s below, 1.1 s have passed and the old track must have
    // given up its voice.
    Step(device, music, 0.5);
    EXPECT_EQ(device.ActiveVoices(), 2); // both sound during the fade
    Step(device, music, 0.6);
    EXPECT_EQ(device.ActiveVoices(), 1);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_P(MusicOn, StopFadesOutThenFreesTheVoice) {
    AudioDevice device({GetParam()});
    MusicPlayer music(device);
    music.Play(Track(0.5f, 220.0f));
    music.Stop(0.3f);
    // The player reports silence as soon as Stop is called, while the fading voice still counts on
    // the device until the 0.3 s are over.
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Current(), nullptr);
    EXPECT_EQ(device.ActiveVoices(), 1);
    Step(device, music, 0.35);
    EXPECT_EQ(device.ActiveVoices(), 0);

    music.Play(Track(0.5f, 220.0f));
    // Without a fade time the voice is freed at once, with no Step needed.
    music.Stop();
    EXPECT_EQ(device.ActiveVoices(), 0);
}

TEST_P(MusicOn, SoundEffectsNeverStealTheMusic) {
    AudioDevice device({GetParam(), 2});
    MusicPlayer music(device);
    music.Play(Track(0.5f, 220.0f));
    // No Step runs between these calls, so none of the effects can end by itself; each must still
    // get a valid handle without taking the music's voice.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(device.Play(Track(0.2f, 880.0f)).IsValid());
    EXPECT_TRUE(music.IsPlaying());
}

TEST_P(MusicOn, RapidTrackChangesKeepAtMostThreeVoices) {
    AudioDevice device({GetParam()});
    MusicPlayer music(device);
    // Six changes with no time between them, each with a 2 s fade. If every old track were left to
    // fade out, six voices would be sounding.
    for (int i = 0; i < 6; ++i)
        music.Play(Track(0.5f, 200.0f + 50.0f * static_cast<float>(i)), 2.0f);
    EXPECT_LE(device.ActiveVoices(), 3);
    music.Play(nullptr, 0.5f); // only fades out
    EXPECT_FALSE(music.IsPlaying());
    // 2.1 s outlasts the 0.5 s fade just requested as well as the 2 s fades begun before it.
    Step(device, music, 2.1);
    EXPECT_EQ(device.ActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, MusicOn, testing::Values(AudioBackend::Off, AudioBackend::Loopback),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

TEST(MusicLoopback, FadeAndVolumeAreHeard) {
    AudioDevice device({AudioBackend::Loopback});
    if (device.IsSilent()) GTEST_SKIP() << "this OpenAL has no loopback mixing";
    MusicPlayer music(device);
    music.Play(Track(0.5f, 220.0f), 0.5f);
    // Covers the first 50 ms, a tenth of the fade-in, so it must be far below the level measured
    // once the fade is over.
    const double start = Rms(Step(device, music, 0.05));
    Step(device, music, 0.5);
    const double full = Rms(Step(device, music, 0.1));
    EXPECT_LT(start, full * 0.3);
    EXPECT_GT(full, 0.1);
    music.SetVolume(0.25f);
    Step(device, music, 0.05);
    // Volume scales amplitude linearly: 0.25 gives a quarter of the RMS. Dividing by the full
    // level takes the track's own loudness out of the comparison.
    EXPECT_NEAR(Rms(Step(device, music, 0.1)) / full, 0.25, 0.03);
}
