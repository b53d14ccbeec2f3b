#pragma once
// Sound synthesis from designer recipes (assets/Sounds/<Name>.json), rendered once at load into a clip at
// 44100 Hz. A recipe names instruments (one or more oscillator layers, each with an ADSR envelope, pitch
// sweep, vibrato, one-pole filters and soft drive) and plays them as one-off voices at given times or as
// tracker-style tracks of note tokens at a tempo; an optional echo runs on the mix. Loops render with
// their tails folded back to the start, so the end joins the beginning without a click. Every clip is
// DC-blocked and peak-normalised to the recipe's `peak` (dBFS, default -3).
// Parsing distrusts its input and reads through the engine's JSON reader (engine/core/Json.h): a bad
// field gives one warning naming the file and the JSON path of the field ("Sounds/Shot.json:
// /voices/0/envelope/attack: ...") and takes its default (a number outside its range is clamped into
// it); a voice, track or note token that cannot be played is left out with its warning; an unknown field
// is reported and ignored. Only text that is not JSON, a document that is not an object, or a recipe left
// with no note gives std::nullopt. Rendering is deterministic (noise comes from a seeded generator).
// The format is described for designers in assets/Sounds/README.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio::Synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// A value that moves from `From` to `To` over `Time` seconds after a layer starts, then holds `To`.
struct Sweep {
    float From = 1.0f;
    float To = 1.0f;
    float Time = 0.0f;
    bool Exponential = true;
    /// Value `t` seconds after the start.
    float At(float t) const;
};

/// Attack, decay and release in seconds, sustain as a level 0..1. With sustain 0 the envelope is
/// percussive: it plays attack and decay in full whatever the note's length.
struct Envelope {
    float Attack = 0.002f;
    float Decay = 0.0f;
    float Sustain = 1.0f;
    float Release = 0.02f;
};

struct Layer {
    Wave Shape = Wave::Sine;
    std::optional<float> FixedFrequency; ///< Hz; when set the note's pitch is ignored (drums)
    float Ratio = 1.0f;                  ///< multiplier on the note's frequency
    float DetuneCents = 0.0f;
    float Duty = 0.5f; ///< square pulse width 0.05..0.95
    float Volume = 1.0f;
    float Pan = 0.0f;   ///< -1 left .. 1 right (stereo recipes)
    float Delay = 0.0f; ///< seconds after the note starts
    float Drive = 0.0f; ///< soft saturation amount, 0 = clean
    Envelope Env;
    Sweep Pitch;                   ///< frequency factor over time
    float VibratoRate = 0.0f;      ///< Hz
    float VibratoDepth = 0.0f;     ///< cents
    float VibratoDelay = 0.0f;     ///< seconds
    std::optional<Sweep> Lowpass;  ///< cutoff in Hz
    std::optional<Sweep> Highpass; ///< cutoff in Hz
    int Poles = 1;                 ///< one-pole stages per filter, 1..4
};

struct Instrument {
    std::string Name;
    std::vector<Layer> Layers;
    float Volume = 1.0f;
    float Pan = 0.0f;
};

/// One note of one instrument.
struct Note {
    int InstrumentIndex = 0;
    double Start = 0.0; ///< seconds
    double Gate = 0.0;  ///< seconds held before release
    float Frequency = 261.63f;
    float Velocity = 1.0f;
    float Pan = 0.0f;
};

struct Echo {
    float Delay = 0.25f;   ///< seconds
    float Feedback = 0.3f; ///< 0..0.95
    float Mix = 0.3f;      ///< 0..1, level of the echoes
    float Lowpass = 0.0f;  ///< Hz damping of each repeat, 0 = none
};

struct Recipe {
    std::string Source; ///< file name for logs
    int Channels = 1;
    bool Loop = false;
    double Length = 0.0;   ///< seconds rendered (the loop length for loops)
    bool TrimTail = false; ///< cut the rendered tail below -60 dBFS (one-shots without a set length)
    float PeakDb = -3.0f;
    std::uint32_t Seed = 1;
    std::vector<Instrument> Instruments;
    std::vector<Note> Notes;
    std::optional<Echo> EchoEffect;
};

/// Version of the renderer: raise it whenever a recipe would render to other samples, so clips cached
/// on disk by an older renderer are made again.
inline constexpr std::uint32_t Version = 1;

/// Longest clip a recipe may render, in seconds.
inline constexpr double MaxRecipeSeconds = 120.0;

/// Frequency of a note name such as "A4", "F#3" or "Bb2", in Hz; nullopt if it is not one.
std::optional<float> NoteFrequency(std::string_view name);

/// Parses a recipe document; nullopt plus an error line "<source>: <json path>: <reason>" when nothing plays.
std::optional<Recipe> ParseRecipe(const nlohmann::json& document, const std::string& source);

/// Parses recipe text (JSON errors are reported with their line, column and JSON path).
std::optional<Recipe> ParseRecipeText(std::string_view text, const std::string& source);

/// Renders a parsed recipe into a clip named `name` at DefaultSampleRate.
ClipPtr Render(const Recipe& recipe, std::string name);

/// Reads, parses and renders a recipe file; nullptr plus a log line on any fault.
ClipPtr LoadRecipe(const std::filesystem::path& path, std::string name);

} // namespace Engine::Audio::Synth
