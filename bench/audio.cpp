// Costs of the audio layer: rendering the designer recipes at load, parsing WAV files, starting voices
// (the pool's free-slot and steal search), and OpenAL's loopback mix with a full pool.
#include "bench/BenchCommon.h"

#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {

// Each benchmark here prepares its input before the timed loop, so the loop holds only the audio
// work under test. Recipe text read from the assets feeds the render benchmarks, while a generated
// tone stands in for real sound in the WAV and voice benchmarks. The sound bank case is the
// exception: it builds its library inside the loop, so finding and loading the files is part of
// its cost.
std::string ReadRecipe(const std::string& name) {
    std::ifstream in(std::string(ORVANE_DEFAULT_ASSETS_DIR) + "/Sounds/" + name + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ClipPtr Tone(float seconds, int channels) {
    // Seconds are cut to whole sample frames before multiplying by the channels, so a stereo
    // buffer never ends on half a frame.
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * DefaultSampleRate) *
                                static_cast<std::size_t>(channels));
    // A rising ramp in steps of 37 that wraps below 20000: sample 540 is 19980 and sample 541 is
    // 17. The values stay within 16 bits and are the same on every run.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>((i * 37) % 20000);
    return AudioClip::Create("tone", channels, DefaultSampleRate, std::move(s));
}

void RenderRecipe(benchmark::State& state, const std::string& name) {
    const std::string text = ReadRecipe(name);
    double seconds = 0.0;
    for (auto _ : state) {
        // Parsing is inside the loop, so the time covers both reading the recipe text and
        // rendering it.
        auto recipe = Synth::ParseRecipeText(text, name);
        auto clip = Synth::Render(*recipe, name);
        seconds = clip->LengthSeconds();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["clip_s"] = seconds;
}
BENCHMARK_CAPTURE(RenderRecipe, MusicGameplay, std::string("MusicGameplay"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, MusicMenu, std::string("MusicMenu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, Explosion, std::string("Explosion"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderRecipe, BallHit, std::string("BallHit"))->Unit(benchmark::kMicrosecond);

void LoadWholeSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        // A new library for each pass, so nothing held by the previous instance can shorten the
        // next one.
        ClipLibrary library(ORVANE_DEFAULT_ASSETS_DIR);
        for (const auto& name : library.List())
            benchmark::DoNotOptimize(library.Load(name));
    }
}
BENCHMARK(LoadWholeSoundBank)->Unit(benchmark::kMillisecond);

void ParseWavSecondOfStereo(benchmark::State& state) {
    const auto bytes = EncodeWav(*Tone(1.0f, 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseWav(bytes, "bench"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ParseWavSecondOfStereo)->Unit(benchmark::kMicrosecond);

// One frame's worth of game sound: a new one-shot into a full pool of 32 (so every play steals), then
// the per-frame update.
void PlayIntoFullPool(benchmark::State& state) {
    AudioDevice device({static_cast<AudioBackend>(state.range(0)), 32});
    auto clip = Tone(5.0f, 1);
    for (int i = 0; i < 32; ++i)
        device.Play(clip);
    for (auto _ : state) {
        benchmark::DoNotOptimize(device.Play(clip, {.Volume = 0.8f, .Pitch = 1.1f}));
        device.Update(1.0f / 60.0f);
    }
    // The label comes from the device, not from the argument, so a loopback run that ended up
    // silent is shown as silent.
    state.SetLabel(device.IsSilent() ? "silent" : "loopback");
}
BENCHMARK(PlayIntoFullPool)
    ->Arg(static_cast<int>(AudioBackend::Off))
    ->Arg(static_cast<int>(AudioBackend::Loopback));

// OpenAL mixing one 60 Hz frame (735 stereo frames) with 32 voices sounding.
void LoopbackMixFrame(benchmark::State& state) {
    AudioDevice device({AudioBackend::Loopback, 32});
    // A silent device would give a meaningless mixing time, so the benchmark is skipped with an
    // error.
    if (device.IsSilent()) {
        state.SkipWithError("no loopback");
        return;
    }
    auto mono = Tone(2.0f, 1), stereo = Tone(2.0f, 2);
    // Mono and stereo alternate, with pitches from 0.8 to 1.42. Looping keeps the voices sounding
    // however many frames are rendered.
    for (int i = 0; i < 32; ++i)
        device.Play(i % 2 ? mono : stereo, {.Pitch = 0.8f + 0.02f * i, .Loop = true});
    for (auto _ : state)
        benchmark::DoNotOptimize(device.Render(735));
}
BENCHMARK(LoopbackMixFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
