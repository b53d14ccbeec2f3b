// Renders the game's sounds (WAV or synthesis recipes under assets/Sounds) and prints their levels, so a
// designer can check a recipe by the numbers and, with --out, listen to the rendered WAV files.
//   tool_sound_render [--assets DIR] [--out DIR] [--twice] [--png] [Sounds/Name ...]
// Without names every sound is rendered. --twice writes loops played twice over, to hear the seam;
// --png also draws each sound (waveform and spectrogram) beside its WAV.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <filesystem>

#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "tools/sound_render/Picture.h"

int main(int argc, char** argv) {
    using namespace Engine::Audio;
    CLI::App app{"Render and measure the game's sounds"};
    std::string assets = ORVANE_DEFAULT_ASSETS_DIR;
    std::string out;
    bool twice = false, png = false;
    std::vector<std::string> names;
    app.add_option("--assets", assets, "assets folder");
    app.add_option("--out", out, "folder for the rendered WAV files");
    app.add_flag("--twice", twice, "write loops twice over");
    app.add_flag("--png", png, "also draw each sound as a PNG");
    app.add_option("names", names, "resource paths such as Sounds/Shot");
    CLI11_PARSE(app, argc, argv);

    ClipLibrary library(assets);
    if (names.empty()) names = library.List();
    if (!out.empty()) std::filesystem::create_directories(out);
    int failures = 0;
    fmt::print("{:<24} {:>3} {:>8} {:>8} {:>8} {:>9} {:>5} {:>8} {:>8} {:>8}\n", "sound", "ch", "seconds",
               "peak dB", "rms dB", "dc", "clip", "seam", "maxstep", "tail");
    for (const std::string& name : names) {
        ClipPtr clip = library.Load(name);
        if (!clip) {
            fmt::print("{:<24} FAILED TO LOAD\n", name);
            ++failures;
            continue;
        }
        const ClipStats s = Analyze(*clip);
        fmt::print("{:<24} {:>3} {:>8.3f} {:>8.2f} {:>8.2f} {:>9.5f} {:>5} {:>8.4f} {:>8.4f} {:>8.4f}\n",
                   name, clip->Channels(), clip->LengthSeconds(), s.PeakDb, s.RmsDb, s.DcOffset,
                   s.ClippedSamples, s.SeamStep, s.MaxInnerStep, s.TailLevel);
        if (!out.empty()) {
            const std::string file = std::filesystem::path(name).filename().string() + ".wav";
            ClipPtr toWrite = clip;
            if (twice) {
                std::vector<std::int16_t> doubled(clip->Samples().begin(), clip->Samples().end());
                doubled.insert(doubled.end(), clip->Samples().begin(), clip->Samples().end());
                toWrite = AudioClip::Create(name, clip->Channels(), clip->SampleRate(), std::move(doubled));
            }
            if (!WriteWav(*toWrite, std::filesystem::path(out) / file)) ++failures;
            if (png &&
                !WritePicture(*clip, (std::filesystem::path(out) / file).replace_extension(".png").string()))
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
