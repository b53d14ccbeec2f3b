/*
 * Checks the path from recipe text to samples: ParseRecipeText builds a Recipe, and Render turns
 * it into a clip. Rendered clips are judged by measured pitch, level, length and seam instead of
 * stored reference audio. The parser tests separate two outcomes: a bad field logs a warning with
 * its JSON path and the recipe still loads, while text that is no recipe, or has no note left,
 * gives nothing. Messages are read from a log capture opened before parsing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {

// Null means that the recipe was refused or the render gave nothing; warnings alone do not make it
// null, so a test that cares about them needs its own capture.
ClipPtr RenderText(const std::string& text) {
    auto recipe = Synth::ParseRecipeText(text, "test.json");
    if (!recipe) return nullptr;
    return Synth::Render(*recipe, "test");
}

// Frequency from upward zero crossings of channel 0 in [from, to) seconds.
double MeasureFrequency(const AudioClip& clip, double from, double to) {
    const auto s = clip.Samples();
    const auto ch = static_cast<std::size_t>(clip.Channels());
    const auto a = static_cast<std::size_t>(from * clip.SampleRate());
    const auto b = std::min(clip.FrameCount(), static_cast<std::size_t>(to * clip.SampleRate()));
    int crossings = 0;
    std::size_t first = 0, last = 0;
    // Starts at a + 1 because each sample is compared with the one before it. Only upward
    // crossings count, which gives one per period for these simple waves.
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[(i - 1) * ch] < 0 && s[i * ch] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    if (crossings < 2) return 0.0;
    // n crossings enclose n - 1 periods. Five crossings spread over 400 frames at 44100 Hz give 4
    // x 44100 / 400 = 441 Hz.
    return (crossings - 1) * static_cast<double>(clip.SampleRate()) / static_cast<double>(last - first);
}

double Rms(const AudioClip& clip, double from, double to, int channel = 0) {
    const auto s = clip.Samples();
    const auto ch = static_cast<std::size_t>(clip.Channels());
    const auto a = static_cast<std::size_t>(from * clip.SampleRate());
    const auto b = std::min(clip.FrameCount(), static_cast<std::size_t>(to * clip.SampleRate()));
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i)
        sum += std::pow(s[i * ch + static_cast<std::size_t>(channel)] / 32768.0, 2);
    // A window that lies past the clip's end gives 0, which would satisfy a silence check, so such
    // checks need a window known to be inside the clip.
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

} // namespace

TEST(Synth, NoteNames) {
    // Equal temperament around A4 = 440 Hz: C4 lies nine semitones lower, 440 x 2^(-9/12) =
    // 261.626. C-1 shows that the minus sign belongs to the octave.
    const std::vector<std::pair<const char*, float>> good = {{"A4", 440.0f},    {"C4", 261.626f},
                                                             {"A0", 27.5f},     {"F#3", 184.997f},
                                                             {"Bb2", 116.541f}, {"C-1", 8.176f}};
    for (auto [name, hz] : good) {
        auto f = Synth::NoteFrequency(name);
        ASSERT_TRUE(f) << name;
        EXPECT_NEAR(*f, hz, hz * 1e-4) << name;
    }
    // The whole string must be a note: an unknown or lower-case letter, a missing octave, an
    // octave out of range and even a trailing blank are refused.
    for (const char* bad : {"", "H4", "C", "c4", "C#", "C44", "Cx4", "C-2", "A4 "})
        EXPECT_FALSE(Synth::NoteFrequency(bad)) << bad;
}

TEST(Synth, OscillatorsPlayTheirPitchForTheNoteLength) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        // The text goes through fmt, so doubled braces become literal JSON braces and the single
        // pair takes the wave name.
        auto clip = RenderText(fmt::format(
            R"({{"voices": [{{"wave": "{}", "note": "A4", "duration": 0.5,
                 "envelope": {{"attack": 0.01, "release": 0.05}}}}]}})",
            wave));
        ASSERT_TRUE(clip) << wave;
        // The note's 0.5 s and the 0.05 s release after it make 0.55 s. The pitch is then measured
        // between 0.05 and 0.45 s, clear of attack and release.
        EXPECT_NEAR(clip->LengthSeconds(), 0.55, 0.006) << wave;
        EXPECT_NEAR(MeasureFrequency(*clip, 0.05, 0.45), 440.0, 2.0) << wave;
        const ClipStats st = Analyze(*clip);
        // The same peak is expected of every waveform, so the level of a sound does not hang on
        // the shape of its wave.
        EXPECT_NEAR(st.PeakDb, -3.0f, 0.05f) << wave;
        EXPECT_LT(st.DcOffset, 0.002f) << wave;
    }
}

TEST(Synth, PitchSweepEndsOnItsTarget) {
    auto clip = RenderText(R"({"voices": [{"frequency": 800, "pitch": {"from": 1, "to": 0.25, "time": 0.2},
                                           "duration": 0.6}]})");
    ASSERT_TRUE(clip);
    // Exponential: 800 x 0.25^(t / 0.2), about 721 Hz around t = 15 ms.
    EXPECT_NEAR(MeasureFrequency(*clip, 0.0, 0.03), 721.0, 15.0);
    // The sweep is over at 0.2 s and the pitch then stays on its target, 800 x 0.25 = 200 Hz.
    EXPECT_NEAR(MeasureFrequency(*clip, 0.3, 0.55), 200.0, 2.0);
}

TEST(Synth, TracksPlaceNotesOnTheBeat) {
    // 120 bpm, eighth-note steps of 0.25 s: hits at 0 and 0.5 s, silence between.
    auto clip = RenderText(R"({"length": 1.0, "tempo": 120,
        "instruments": {"tick": {"frequency": 1000, "envelope": {"attack": 0.001, "decay": 0.1, "sustain": 0}}},
        "tracks": [{"instrument": "tick", "step": 0.5, "notes": "x . x@0.5 ."}]})");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->LengthSeconds(), 1.0, 1e-4);
    // The gap window opens at 0.15 s, after the 1 ms attack and 0.1 s decay of the first hit have
    // run out, and closes before the second hit at 0.5 s.
    const double first = Rms(*clip, 0.0, 0.05), gap = Rms(*clip, 0.15, 0.45), second = Rms(*clip, 0.5, 0.55);
    EXPECT_GT(first, 0.1);
    EXPECT_LT(gap, 0.002);
    // A ratio of the two hits, so any overall gain applied to the clip cancels out.
    EXPECT_NEAR(second / first, 0.5, 0.05); // the @0.5 velocity
}

TEST(Synth, HeldNotesAndChords) {
    // "C4+E4+G4 - -" is one chord held three steps; the single note after it starts at step 3.
    auto recipe = Synth::ParseRecipeText(R"({"tempo": 60, "instruments": {"p": {}},
        "tracks": [{"instrument": "p", "step": 1, "notes": "C4+E4+G4 - - A4 | ."}]})",
                                         "test.json");
    ASSERT_TRUE(recipe);
    // The chord becomes three separate notes, and A4 is the fourth; rests and holds add none.
    ASSERT_EQ(recipe->Notes.size(), 4u);
    // At 60 bpm a step of 1 lasts one second, and each "-" lengthens the chord by a step: 1 + 1 +
    // 1 = 3. A4, the fourth token, therefore starts at 3.0.
    EXPECT_DOUBLE_EQ(recipe->Notes[0].Gate, 3.0);
    EXPECT_DOUBLE_EQ(recipe->Notes[2].Start, 0.0);
    EXPECT_DOUBLE_EQ(recipe->Notes[3].Start, 3.0);
    EXPECT_NEAR(recipe->Notes[3].Frequency, 440.0f, 0.01f);
}

TEST(Synth, PercussiveEnvelopePlaysItsDecayWhateverTheGate) {
    auto clip = RenderText(
        R"({"voices": [{"duration": 0, "envelope": {"attack": 0.001, "decay": 0.3, "sustain": 0}}]})");
    ASSERT_TRUE(clip);
    // The duration is 0, so all of this length comes from the 0.3 s decay: with a sustain of 0 the
    // envelope runs to its end instead of being cut at the gate.
    EXPECT_GT(clip->LengthSeconds(), 0.25f);
    EXPECT_GT(Rms(*clip, 0.1, 0.15), 0.01);
}

TEST(Synth, LoopsFoldTheirTailOntoTheStart) {
    // A note that starts near the end rings past it: in a loop its tail sounds at the start, and the
    // last sample runs on into the first without a jump.
    auto clip = RenderText(R"({"loop": true, "length": 1.0,
        "voices": [{"note": "A4", "start": 0.8, "duration": 0.4, "envelope": {"release": 0.2}}]})");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->LengthSeconds(), 1.0, 1e-4);
    // The note lasts from 0.8 to 1.2 s and its release to 1.4 s. The part past the 1 s loop lands
    // on 0 to 0.4 s.
    EXPECT_GT(Rms(*clip, 0.0, 0.15), 0.1);
    // Between the end of the folded tail at 0.4 s and the note's start at 0.8 s there must be
    // silence.
    EXPECT_LT(Rms(*clip, 0.45, 0.75), 0.002);
    const ClipStats st = Analyze(*clip);
    EXPECT_LT(st.SeamStep, st.MaxInnerStep * 1.01f);
    // An absolute bound as well, since the relative one alone would accept a big jump at the seam
    // if the clip had one inside too.
    EXPECT_LT(st.SeamStep, 0.1f);
}

TEST(Synth, StereoPanningAndEcho) {
    auto clip = RenderText(R"({"channels": 2, "voices": [{"note": "A4", "duration": 0.1, "pan": -1}],
        "echo": {"delay": 0.3, "feedback": 0.3, "mix": 0.5}})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_GT(Rms(*clip, 0.0, 0.1, 0), 0.1);
    EXPECT_LT(Rms(*clip, 0.0, 0.1, 1), 0.001);
    // The 0.1 s note comes back after the 0.3 s delay, at 0.3 to 0.4 s; the window stays just
    // inside that. The next check covers the quiet between note and repeat.
    EXPECT_GT(Rms(*clip, 0.31, 0.39, 0), 0.03); // the first repeat
    EXPECT_LT(Rms(*clip, 0.16, 0.28, 0), 0.002);
}

// Noise is the wave where two renders could differ. The disk cache relies on them being equal, as
// its key holds only the recipe text and the synth version.
TEST(Synth, RenderingIsDeterministic) {
    const char* text =
        R"({"voices": [{"wave": "noise", "duration": 0.2, "lowpass": {"from": 8000, "to": 300, "time": 0.2}}]})";
    auto a = RenderText(text), b = RenderText(text);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(
        std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin(), b->Samples().end()));
}

TEST(Synth, ABadFieldWarnsWithItsPathAndTakesItsDefaultWhileTheSoundStillPlays) {
    using Synth::Recipe;
    // One faulty recipe, a part of the warning it must log, and a check of what the parser put in
    // place of the fault. The checks capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* text;
        const char* warning;
        bool (*holds)(const Recipe&);
    };
    const Case cases[] = {
        {R"({"voices": [{"wave": "sinus", "volume": 2}]})",
         "test.json: /voices/0/wave: unknown wave \"sinus\"",
         [](const Recipe& r) {
             // A voice that describes its sound inline becomes an instrument with one layer, which
             // is why these checks look in Instruments[0].Layers[0]. Only the faulty field falls
             // back; the volume beside it is kept.
             return r.Instruments[0].Layers[0].Shape == Synth::Wave::Sine &&
                    r.Instruments[0].Layers[0].Volume == 2;
         }},
        {R"({"voices": [{"envelope": {"attack": -1, "decay": 0.2}}]})",
         "/voices/0/envelope/attack: -1 is outside [0, 30], clamped",
         [](const Recipe& r) {
             // An out-of-range number moves to the nearest limit, here 0, and not to the field's
             // default; the case after this one, with text for a number, gets the default.
             return r.Instruments[0].Layers[0].Env.Attack == 0 &&
                    r.Instruments[0].Layers[0].Env.Decay == 0.2f;
         }},
        {R"({"voices": [{"envelope": {"attack": "fast"}}]})", "/voices/0/envelope/attack: expected a number",
         [](const Recipe& r) { return r.Instruments[0].Layers[0].Env.Attack == Synth::Envelope{}.Attack; }},
        {R"({"voices": [{"lowpass": {"from": 100}}]})", "/voices/0/lowpass/to: is required",
         [](const Recipe& r) {
             // The missing end takes the value of the start, so the filter stays at 100
             // throughout.
             const auto& lp = r.Instruments[0].Layers[0].Lowpass;
             return lp && lp->From == 100 && lp->To == 100;
         }},
        {R"({"voices": [{"pitch": {"from": 0, "to": 1, "time": 1}}]})", "/voices/0/pitch/from: 0 is outside",
         [](const Recipe& r) { return r.Instruments[0].Layers[0].Pitch.From == 0.01f; }},
        {R"({"channels": 3, "voices": [{}]})", "/channels: 3 is outside [1, 2], clamped",
         [](const Recipe& r) { return r.Channels == 2; }},
        {R"({"instruments": {"a": {}}, "voices": [{"instrument": "a"}], "tracks": [{"instrument": "b", "notes": "x"}]})",
         "/tracks/0/instrument: no instrument named \"b\"; left out",
         [](const Recipe& r) { return r.Notes.size() == 1; }},
        {R"({"instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": "C4 H4 E4"}]})",
         "/tracks/0/notes: token 2 \"H4\": not a note",
         [](const Recipe& r) { return r.Notes.size() == 2 && r.Notes[1].Start == 0.25; }},
        {R"({"instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": "C4@loud"}]})",
         "/tracks/0/notes: token 1 \"C4@loud\": velocity",
         [](const Recipe& r) { return r.Notes[0].Velocity == 1; }},
        {R"({"instruments": {"a": {"layers": []}}, "voices": [{"instrument": "a"}]})",
         "/instruments/a/layers: must be a non-empty",
         [](const Recipe& r) { return r.Instruments[0].Layers.size() == 1; }},
        {R"({"loop": true, "voices": [{"duration": 0.5}]})", "/length: a loop without tracks needs a length",
         [](const Recipe& r) { return r.Loop && r.Length > 0.5; }},
        {R"({"length": 500, "voices": [{}]})", "/length: 500 is outside [0.005, 120], clamped",
         [](const Recipe& r) { return r.Length == Synth::MaxRecipeSeconds; }},
        {R"({"voices": [{"duration": 200}]})", "/voices/0/duration: 200 is outside",
         [](const Recipe& r) { return r.Notes[0].Gate == Synth::MaxRecipeSeconds; }},
        {R"({"voices": [{"instrument": "nope"}, {"note": "C4", "frequency": 100}]})",
         "/voices/0/instrument: no instrument named \"nope\"",
         [](const Recipe& r) {
             // The voice with the unknown instrument is dropped and the other one kept, hence one
             // note. Where a voice gives both a note and a frequency, the frequency wins.
             return r.Notes.size() == 1 && r.Instruments[0].Layers[0].FixedFrequency == 100.0f;
         }},
        {R"({"voices": [{"note": "C4", "frequency": 100}]})",
         "/voices/0/note: give either a note or a frequency",
         [](const Recipe& r) { return r.Instruments[0].Layers[0].FixedFrequency == 100.0f; }},
        {R"({"voices": [{}], "echo": {"feedback": 1.5}})", "/echo/feedback: 1.5 is outside",
         [](const Recipe& r) { return r.EchoEffect && r.EchoEffect->Feedback == 0.95f; }},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier recipe cannot satisfy this
        // one.
        Engine::Log::Capture log;
        auto recipe = Synth::ParseRecipeText(c.text, "test.json");
        ASSERT_TRUE(recipe) << c.text;
        EXPECT_TRUE(log.Contains(c.warning))
            << c.text << "\n  got: " << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_TRUE(c.holds(*recipe)) << c.text;
        // A recovered recipe must also render, but one clamped to the 120 s limit would make the
        // test slow, so only short ones are tried.
        if (recipe->Length < 5.0) {
            EXPECT_TRUE(Synth::Render(*recipe, "test")) << c.text;
        }
    }
}

TEST(Synth, OnlyTextThatIsNotARecipeOrHoldsNoNoteIsNotPlayed) {
    // Each text must be refused as a whole. Columns count from 1: in the recipe with the trailing
    // comma, the "]" that cannot follow it is character 16, and the path names the last element
    // reached. For 1e400 the column is that of the number's last digit.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([1, 2])", "test.json: /: a recipe must be a JSON object"},
        {R"({"voices": []})", "test.json: /: a recipe needs at least one voice"},
        {R"({"voices": [{"instrument": "nope"}]})", "test.json: /: a recipe needs at least one voice"},
        {R"({"voices": [{},]})", "test.json: /voices/0: not valid JSON at line 1, column 16"},
        // A number too large for a double is refused by the JSON library itself.
        {R"({"voices": [{"volume": 1e400}]})",
         "test.json: /voices/0/volume: not valid JSON at line 1, column 28"},
        // Found by the recipe fuzzer: the overflow comes before the syntax error that follows it.
        {R"({"voices": [{"frequency":1111111111111111111111E11111111111111111111111111 0.18}]})",
         "test.json: /voices/0/frequency: not valid JSON at line 1"},
    };
    for (auto [text, expected] : cases) {
        Engine::Log::Capture log;
        EXPECT_FALSE(Synth::ParseRecipeText(text, "test.json")) << text;
        EXPECT_TRUE(log.Contains(expected))
            << text << "\n  got: " << (log.Lines().empty() ? "" : log.Lines()[0]);
        // This ending sets a refused recipe apart from a field warning, after which the sound
        // still plays.
        EXPECT_TRUE(log.Contains("the sound is not played")) << text;
    }
}

// A misspelt field is ignored and reported with its full path, nested ones included, so a typo
// does not silently leave a default in place.
TEST(Synth, UnknownFieldsWarnButLoad) {
    Engine::Log::Capture log;
    auto clip = RenderText(R"({"voices": [{"envelope": {"atack": 0.1}, "volumme": 2}]})");
    EXPECT_TRUE(clip);
    EXPECT_TRUE(log.Contains("test.json: /voices/0/envelope/atack: unknown field"));
    EXPECT_TRUE(log.Contains("test.json: /voices/0/volumme: unknown field"));
}

TEST(Synth, LoadRecipeReportsUnreadableFiles) {
    Engine::Log::Capture log;
    // An unreadable file gives an empty result and a log line with the file's path, not an
    // exception.
    EXPECT_FALSE(Synth::LoadRecipe("/nonexistent/Sounds/Nope.json", "Sounds/Nope"));
    EXPECT_TRUE(log.Contains("/nonexistent/Sounds/Nope.json: cannot read"));
}
