/*
 * Tests the audio device's voice handling: durations under pitch, stale handles, a limited voice
 * pool, loops, suspension and bad arguments. The parameterised tests run with the Off and the
 * Loopback backend, so the same rules must hold whether the device only keeps time or really
 * mixes. The Loopback fixture goes further and measures the loudness of the rendered samples. Time
 * moves through Advance in given steps instead of by sleeping, so each test states exactly how far
 * into a clip it is.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {

// A sine tone of `seconds` at full-ish level.
ClipPtr Tone(float seconds, int channels = 1, float hz = 440.0f) {
    // Samples are interleaved and every channel carries the same wave. The peak of 20000 is about
    // 0.61 of full scale, which gives an RMS near 0.43, well above the 0.1 that the tests take as
    // heard.
    const auto frames = static_cast<std::size_t>(seconds * DefaultSampleRate);
    std::vector<std::int16_t> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(20000.0 * std::sin(2.0 * 3.14159265358979 * hz *
                                                             static_cast<double>(i) / DefaultSampleRate));
    return AudioClip::Create("tone", channels, DefaultSampleRate, std::move(s));
}

// Scales samples to the range -1 to 1 first, so results compare directly with the thresholds. An
// empty buffer, which a device without mixing returns, counts as silence.
double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (auto v : s)
        sum += (v / 32768.0) * (v / 32768.0);
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

int Frames(double seconds) {
    return static_cast<int>(seconds * DefaultSampleRate);
}

// Advances a device by `seconds`: loopback devices mix that much audio, others only keep time.
std::vector<std::int16_t> Advance(AudioDevice& device, double seconds) {
    // Rendering comes before Update, so that Update sees voices which reached their end in this
    // step.
    auto out = device.Render(Frames(seconds));
    device.Update(static_cast<float>(seconds));
    return out;
}

struct BackendCase {
    const char* name;
    AudioBackend backend;
};

// GoogleTest finds this by argument-dependent lookup and prints the backend's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const BackendCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryBackend : public testing::TestWithParam<BackendCase> {};

} // namespace

TEST(AudioDevice, PlayDurationIsLengthOverPitch) {
    auto clip = Tone(0.5f);
    EXPECT_FLOAT_EQ(PlayDuration(*clip, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PlayDuration(*clip, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(PlayDuration(*clip, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(PlayDuration(*clip, 0.0f), 0.5f / MinPitch); // never infinite
    EXPECT_FLOAT_EQ(PlayDuration(*clip, NAN), 0.5f);             // a broken pitch plays normally
}

TEST(AudioDevice, HeadlessRunsSilentAndSaysSoOnce) {
    // Must exist before the device, because the message is expected from the device's
    // construction.
    Engine::Log::Capture log;
    AudioDevice device({AudioBackend::Off});
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(device.DeviceName(), "");
    EXPECT_EQ(log.Count("running silent"), 1);
    EXPECT_TRUE(device.Render(100).empty());
}

TEST(AudioDevice, TheSystemDeviceOrSilenceBothWork) {
    // Here there may be no sound card (silent) or the null driver (real OpenAL); either must just work.
    AudioDevice device;
    auto clip = Tone(0.05f);
    VoiceId v = device.Play(clip);
    EXPECT_TRUE(v.IsValid());
    EXPECT_TRUE(device.IsPlaying(v));
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
}

// At half pitch 0.2 s of sound lasts 0.4 s. The checks fall at 0.3 and 0.38 s, where it must still
// play, and at 0.43 s, where the voice must be free again.
TEST_P(EveryBackend, APitchBelowOneLastsLongerAndIsNotCutShort) {
    AudioDevice device({GetParam().backend});
    auto clip = Tone(0.2f);
    VoiceId v = device.Play(clip, {.Volume = 1.0f, .Pitch = 0.5f});
    ASSERT_TRUE(v.IsValid());
    Advance(device, 0.3); // past the clip's own length
    EXPECT_TRUE(device.IsPlaying(v));
    Advance(device, 0.08); // 0.38 s of 0.4
    EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_EQ(device.ActiveVoices(), 1);
    Advance(device, 0.05);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.ActiveVoices(), 0);
}

// If a handle named only a slot, the calls on v would reach w after the slot was reused, and
// Stop(v) would silence it. A default VoiceId must never count as playing.
TEST_P(EveryBackend, HandlesGoStaleAndCallsOnThemAreHarmless) {
    AudioDevice device({GetParam().backend});
    auto clip = Tone(0.05f);
    VoiceId v = device.Play(clip);
    device.Stop(v);
    VoiceId w = device.Play(clip); // likely the same slot, a new generation
    EXPECT_NE(v, w);
    device.SetVolume(v, 0.0f);
    device.SetPitch(v, 2.0f);
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_TRUE(device.IsPlaying(w));
    EXPECT_FALSE(device.IsPlaying(VoiceId{}));
    EXPECT_EQ(device.ClipOf(w), clip);
    EXPECT_EQ(device.ClipOf(v), nullptr);
}

TEST_P(EveryBackend, TheOldestOneShotIsStolenAndLoopsNeverAre) {
    // Four voices: the loop, a, b and c fill the pool. The loop is the oldest, yet a must give
    // way, being the oldest voice that ends by itself.
    AudioDevice device({GetParam().backend, 4});
    auto clip = Tone(1.0f);
    VoiceId loop = device.Play(clip, {.Loop = true});
    VoiceId a = device.Play(clip), b = device.Play(clip), c = device.Play(clip);
    VoiceId d = device.Play(clip); // pool full: takes a's voice
    EXPECT_TRUE(d.IsValid());
    EXPECT_FALSE(device.IsPlaying(a));
    for (VoiceId v : {loop, b, c, d})
        EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_EQ(device.Stats().Stolen, 1);

    AudioDevice loops({GetParam().backend, 2});
    loops.Play(clip, {.Loop = true});
    loops.Play(clip, {.Loop = true});
    // With both voices looping nothing may be stolen, so each Play is refused and counted, while
    // the warning appears once for the two refusals.
    Engine::Log::Capture log;
    EXPECT_FALSE(loops.Play(clip).IsValid());
    EXPECT_FALSE(loops.Play(clip).IsValid());
    EXPECT_EQ(loops.Stats().Refused, 2);
    EXPECT_EQ(log.Count("all 2 voices hold loops"), 1);
}

TEST_P(EveryBackend, LoopsPlayUntilStopped) {
    AudioDevice device({GetParam().backend});
    VoiceId v = device.Play(Tone(0.1f), {.Loop = true});
    // Three and a half passes of the 0.1 s clip, so a loop that ended after one pass would be
    // noticed.
    Advance(device, 0.35);
    EXPECT_TRUE(device.IsPlaying(v));
    device.StopAll();
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.ActiveVoices(), 0);
}

TEST_P(EveryBackend, BadArgumentsAreSafe) {
    AudioDevice device({GetParam().backend});
    EXPECT_FALSE(device.Play(nullptr).IsValid());
    VoiceId v = device.Play(Tone(0.1f), {.Volume = NAN, .Pitch = -3.0f});
    EXPECT_TRUE(v.IsValid());
    device.SetPitch(v, INFINITY);
    device.SetVolume(v, 7.0f);
    device.SetMasterVolume(NAN);
    EXPECT_EQ(device.MasterVolume(), 0.0f);
    // Neither a NaN nor a negative time step may end the voice.
    device.Update(NAN);
    device.Update(-1.0f);
    EXPECT_TRUE(device.IsPlaying(v));
}

// The 0.5 s spent suspended is five times the clip's length and must not count. After resuming,
// 0.15 s is enough to finish the whole 0.1 s.
TEST_P(EveryBackend, SuspendedOutputHoldsItsPlace) {
    AudioDevice device({GetParam().backend});
    VoiceId v = device.Play(Tone(0.1f));
    device.SetSuspended(true);
    Advance(device, 0.5);
    EXPECT_TRUE(device.IsPlaying(v));
    device.SetSuspended(false);
    Advance(device, 0.15);
    EXPECT_FALSE(device.IsPlaying(v));
}

INSTANTIATE_TEST_SUITE_P(Backends, EveryBackend,
                         testing::Values(BackendCase{"Off", AudioBackend::Off},
                                         BackendCase{"Loopback", AudioBackend::Loopback}),
                         [](const auto& info) { return std::string(info.param.name); });

// What OpenAL actually mixes, heard through the loopback device.
class Loopback : public testing::Test {
protected:
    void SetUp() override {
        // The fixture's device is constructed before SetUp runs, so its state is known here. A
        // silent device renders nothing to measure, and the test is skipped instead of failing.
        if (device.IsSilent()) GTEST_SKIP() << "this OpenAL has no loopback mixing";
    }
    AudioDevice device{{AudioBackend::Loopback}};
};

// The first 0.08 s lie within the 0.1 s clip; at 0.13 s it is over, and the next stretch must be
// practically zero.
TEST_F(Loopback, APlayedClipIsHeardThenSilence) {
    VoiceId v = device.Play(Tone(0.1f));
    EXPECT_GT(Rms(Advance(device, 0.08)), 0.1);
    Advance(device, 0.05);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_LT(Rms(Advance(device, 0.05)), 1e-4);
}

// Compares loudness as a ratio, so the result does not depend on the absolute output level. All
// steps add up to 0.45 s, less than the 1 s clip, so the final silence comes from the master
// volume and not from the clip ending.
TEST_F(Loopback, VoiceAndMasterVolumeScaleTheOutput) {
    auto clip = Tone(1.0f);
    VoiceId v = device.Play(clip);
    Advance(device, 0.05); // let OpenAL's gain smoothing settle
    const double full = Rms(Advance(device, 0.1));
    device.SetVolume(v, 0.5f);
    Advance(device, 0.05);
    EXPECT_NEAR(Rms(Advance(device, 0.1)) / full, 0.5, 0.03);
    device.SetMasterVolume(0.0f);
    Advance(device, 0.05);
    EXPECT_LT(Rms(Advance(device, 0.1)), 1e-4);
}

// The inner block drops the test's only reference while the voice plays. The sound must go on for
// its full 0.3 s, and the device must still accept a new clip after the cleanup.
TEST_F(Loopback, AVoiceKeepsItsClipAliveAfterEveryoneElseLetsGo) {
    VoiceId v;
    {
        auto clip = Tone(0.3f, 2);
        v = device.Play(clip);
    }
    EXPECT_GT(Rms(Advance(device, 0.2)), 0.1);
    Advance(device, 0.15);
    EXPECT_FALSE(device.IsPlaying(v));
    Advance(device, 3.0); // the buffer sweep deletes the orphaned buffer
    EXPECT_TRUE(device.Play(Tone(0.05f)).IsValid());
}

// The 0.2 s clip lasts 0.1 s here, so it is heard up to 0.08 s and has ended by 0.12 s.
TEST_F(Loopback, PitchChangesWhatIsHeard) {
    // Twice the pitch: the clip ends in half the time.
    VoiceId v = device.Play(Tone(0.2f), {.Pitch = 2.0f});
    EXPECT_GT(Rms(Advance(device, 0.08)), 0.1);
    Advance(device, 0.04);
    EXPECT_FALSE(device.IsPlaying(v));
}
