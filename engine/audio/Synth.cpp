/*
 * Turns a JSON recipe into a PCM clip in two stages. The Parser reads the document into a Recipe
 * of instruments, each with one or more layers, and a flat list of notes that refer to instruments
 * by index; tracks are unrolled into such notes and the length is settled last. Render then adds
 * every layer of every note into one float buffer, folds loop tails back, applies echo and a DC
 * blocker, scales to the wanted peak, trims, fades and converts to 16 bits. Its noise is seeded
 * from the recipe, so equal recipes give equal clips, which a disk cache keyed by text relies on.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine::Audio::Synth {

using nlohmann::json;

// An exponential sweep covers equal ratios in equal times, a linear one equal differences: halfway
// from 1 to 0.25 the first gives 0.5 and the second 0.625. Times before 0 give From, and a Time of
// 0 gives To from the start, which also keeps the division below from meeting zero.
float Sweep::At(float t) const {
    if (Time <= 0.0f || t >= Time) return To;
    const float u = std::max(t, 0.0f) / Time;
    if (Exponential && From > 0.0f && To > 0.0f) return From * std::pow(To / From, u);
    return From + (To - From) * u;
}

// Accepts an upper-case letter, an optional # or b, and a one-digit octave from -1 to 9, with
// nothing after it. The result is in equal temperament around A4 = 440 Hz.
std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = semis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    if (octave < -1) return std::nullopt;
    // C4 gives 12 * 5 + 0 = 60, nine semitones below A4 (69), hence 261.63 Hz. An accidental may
    // cross the octave: Cb4 gives 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// ---------------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------------
namespace {

// The only faults that lose a recipe: it is not an object, or nothing is left to play.
struct ParseFailure {
    // Where the fault lies, as a JSON pointer; "/" stands for the whole document here.
    std::string path;
    std::string message;
};

std::string Describe(const json& value) {
    std::string text = value.dump();
    // Keeps a log line short: longer text becomes 37 characters and three dots, 40 in total.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Reads a recipe field by field: a bad value is reported with its path and takes its default (a number
// outside its range is clamped into it), a bad voice, track or note token is left out, so one mistake
// never silences the whole sound.
class Parser {
public:
    // Keeps a reference to `fields`, which must outlive the parser. One Parser serves one
    // document, since tempo, names and track ends gather in its members.
    explicit Parser(Engine::JsonFields& fields) : f(fields) {}

    // The order matters: tempo is needed before tracks turn beats into seconds, instruments before
    // voices and tracks look them up by name, and notes and echo before the length can be worked
    // out. Throws ParseFailure, which Parse turns into nullopt.
    Recipe Run(const json& doc) {
        if (!doc.is_object())
            throw ParseFailure{
                "/", fmt::format("a recipe must be a JSON object, found {}", Engine::JsonKindName(doc))};
        f.CheckKeys(doc, "",
                    {"channels", "loop", "length", "peak", "tempo", "seed", "instruments", "voices", "tracks",
                     "echo", "comment"});
        Recipe r;
        r.Source = f.File();
        r.Channels = f.Int(doc, "", "channels", 1, 1, 2);
        r.Loop = f.Bool(doc, "", "loop", false);
        r.PeakDb = f.Float(doc, "", "peak", -3.0f, -40.0f, -0.1f);
        r.Seed = static_cast<std::uint32_t>(f.Int(doc, "", "seed", 1, 0, 1 << 30));
        tempo = f.Float(doc, "", "tempo", 120.0f, 20.0f, 400.0f);

        if (auto ins = doc.find("instruments"); ins != doc.end()) {
            if (!ins->is_object()) {
                f.Problem("/instruments", "must be an object of named instruments; ignored");
            } else {
                for (auto it = ins->begin(); it != ins->end(); ++it) {
                    const std::string path = "/instruments/" + Engine::JsonPointerPart(it.key());
                    Instrument instrument = ParseInstrument(it.value(), path, {});
                    instrument.Name = it.key();
                    // The index is taken before the push_back below, so it is the place the
                    // instrument is about to get.
                    byName[it.key()] = static_cast<int>(r.Instruments.size());
                    r.Instruments.push_back(std::move(instrument));
                }
            }
        }
        if (auto voices = doc.find("voices"); voices != doc.end()) {
            if (!voices->is_array())
                f.Problem("/voices", "must be an array; ignored");
            else
                for (std::size_t i = 0; i < voices->size(); ++i)
                    ParseVoice((*voices)[i], "/voices/" + std::to_string(i), r);
        }
        if (auto tracks = doc.find("tracks"); tracks != doc.end()) {
            if (!tracks->is_array())
                f.Problem("/tracks", "must be an array; ignored");
            else
                for (std::size_t i = 0; i < tracks->size(); ++i)
                    ParseTrack((*tracks)[i], "/tracks/" + std::to_string(i), r);
        }
        // Checked after voices and tracks had their chance, so it also catches a recipe whose
        // entries were all left out as faulty.
        if (r.Notes.empty()) throw ParseFailure{"/", "a recipe needs at least one voice or track note"};

        if (auto echo = doc.find("echo"); echo != doc.end()) r.EchoEffect = ParseEcho(*echo, "/echo");

        bool lengthGiven = false;
        if (auto length = doc.find("length"); length != doc.end()) {
            lengthGiven = length->is_number();
            if (lengthGiven)
                r.Length = f.Float(doc, "", "length", 1.0f, 0.005f, static_cast<float>(MaxRecipeSeconds));
            else
                f.Problem("/length", fmt::format("must be a number, got {}; ignored", Describe(*length)));
        }
        // A loop with tracks lasts until the longest track's last step, rests included, so it
        // repeats on the beat and not where the last sound happens to end.
        if (!lengthGiven && r.Loop && trackEnd > 0.0) {
            r.Length = trackEnd;
        } else if (!lengthGiven) {
            // The estimate covers the tails of notes and echo. A one-shot is marked for trimming,
            // because the estimate may be longer than what can be heard; a loop keeps it as it is,
            // since cutting would shift its repeat.
            r.Length = NaturalEnd(r);
            r.TrimTail = !r.Loop;
            if (r.Loop)
                f.Problem("/length",
                          fmt::format("a loop without tracks needs a length; using {:.3f} s", r.Length));
        }
        if (r.Length > MaxRecipeSeconds) {
            f.Problem(lengthGiven ? "/length" : "",
                      fmt::format("renders {:.1f} s, more than the {} s a clip may last; cut there", r.Length,
                                  MaxRecipeSeconds));
            r.Length = MaxRecipeSeconds;
        }
        return r;
    }

private:
    Engine::JsonFields& f;
    // Beats per minute; ParseTrack uses it to turn steps into seconds.
    float tempo = 120.0f;
    // End of the longest track so far, in seconds; 0 while there is none.
    double trackEnd = 0.0;
    // Instrument name to its index in Recipe::Instruments. An index stays right when inline voices
    // append to that vector, where a pointer could be left dangling.
    std::map<std::string, int> byName;
    // Set once the note limit has been reported, so thousands of surplus notes give one message.
    bool notesCapped = false;

    // Bounds memory and render time: repeat alone can multiply a track's notes by 1000.
    static constexpr std::size_t MaxNotes = 20000;

    // A number field within [lo, hi]; `def` when absent or not a number.
    float Num(const json& obj, const char* key, const std::string& path, float def, float lo, float hi) {
        return f.Float(obj, path, key, def, lo, hi);
    }

    // A string field, or nullopt (reported) when present but not a string.
    std::optional<std::string> Str(const json& obj, const char* key, const std::string& path) {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_string()) {
            f.Problem(path + "/" + key, fmt::format("must be a string, got {}; ignored", Describe(*it)));
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // A sweep is either a constant number or {"from", "to", "time", "curve"}; `fallback` when it is
    // neither.
    Sweep ParseSweep(const json& obj, const char* key, const std::string& path, float lo, float hi,
                     std::optional<float> defaultTo, Sweep fallback) {
        // `key` must be present, as operator[] on a const json object does not handle a missing
        // key; callers test with contains first.
        const json& v = obj[key];
        const std::string p = path + "/" + key;
        Sweep s;
        if (v.is_number()) {
            // Equal ends make At return this value at every time.
            s.From = s.To = Num(obj, key, path, 0.0f, lo, hi);
            return s;
        }
        if (!v.is_object()) {
            f.Problem(p, fmt::format("must be a number or {{\"from\", \"to\", \"time\"}}, got {}; ignored",
                                     Describe(v)));
            return fallback;
        }
        f.CheckKeys(v, p, {"from", "to", "time", "curve"});
        if (!v.contains("from")) {
            f.Problem(p + "/from", "is required; ignored");
            return fallback;
        }
        s.From = Num(v, "from", p, 1.0f, lo, hi);
        if (!defaultTo && !v.contains("to")) f.Problem(p + "/to", "is required; holding \"from\"");
        // Without "to", the sweep ends at defaultTo if the caller gave one, else it stays at
        // "from".
        s.To = Num(v, "to", p, defaultTo.value_or(s.From), lo, hi);
        s.Time = Num(v, "time", p, 0.0f, 0.0f, 60.0f);
        if (auto c = Str(v, "curve", p)) {
            if (*c == "exp")
                s.Exponential = true;
            else if (*c == "linear")
                s.Exponential = false;
            else
                f.Problem(p + "/curve", fmt::format("unknown curve \"{}\" (exp, linear); using exp", *c));
        }
        // A ratio between the ends has no meaning when one is zero or negative, so such a sweep is
        // made linear.
        if (s.Exponential && (s.From <= 0.0f || s.To <= 0.0f)) {
            f.Problem(p, "an exp sweep needs values above 0 (use \"curve\": \"linear\"); played linear");
            s.Exponential = false;
        }
        return s;
    }

    // Missing fields keep the values of a default Envelope. A sustain of 0 makes the sound
    // percussive: it then lasts attack plus decay, whatever the note's duration.
    Envelope ParseEnvelope(const json& v, const std::string& p) {
        Envelope e;
        if (!v.is_object()) {
            f.Problem(p, fmt::format("must be an object, got {}; using the default envelope", Describe(v)));
            return e;
        }
        f.CheckKeys(v, p, {"attack", "decay", "sustain", "release"});
        e.Attack = Num(v, "attack", p, e.Attack, 0.0f, 30.0f);
        e.Decay = Num(v, "decay", p, e.Decay, 0.0f, 30.0f);
        e.Sustain = Num(v, "sustain", p, e.Sustain, 0.0f, 1.0f);
        e.Release = Num(v, "release", p, e.Release, 0.0f, 30.0f);
        // With sustain, attack and decay all 0 the layer would last no time, and RenderLayer would
        // return without adding a sample.
        if (e.Sustain == 0.0f && e.Attack + e.Decay <= 0.0f) {
            f.Problem(
                p,
                "a percussive envelope (sustain 0) needs an attack or a decay; using the default envelope");
            return Envelope{};
        }
        return e;
    }

    // Reads one sound source. A frequency or note given here fixes its pitch, so the layer no
    // longer follows the note being played; without one, it plays the note's frequency times
    // ratio.
    Layer ParseLayer(const json& v, const std::string& p) {
        Layer l;
        if (auto w = Str(v, "wave", p)) {
            if (*w == "sine")
                l.Shape = Wave::Sine;
            else if (*w == "square")
                l.Shape = Wave::Square;
            else if (*w == "triangle")
                l.Shape = Wave::Triangle;
            else if (*w == "saw")
                l.Shape = Wave::Saw;
            else if (*w == "noise")
                l.Shape = Wave::Noise;
            else
                f.Problem(
                    p + "/wave",
                    fmt::format("unknown wave \"{}\" (sine, square, triangle, saw, noise); using sine", *w));
        }
        if (v.contains("frequency")) l.FixedFrequency = Num(v, "frequency", p, 440.0f, 1.0f, 20000.0f);
        if (auto n = Str(v, "note", p)) {
            const auto hz = NoteFrequency(*n);
            // FixedFrequency is set at this point only by the "frequency" field above, which
            // therefore wins over the note.
            if (l.FixedFrequency)
                f.Problem(p + "/note", "give either a note or a frequency, not both; the frequency is used");
            else if (!hz)
                f.Problem(p + "/note", fmt::format("\"{}\" is not a note (C4, F#3, Bb2); ignored", *n));
            else
                l.FixedFrequency = *hz;
        }
        l.Ratio = Num(v, "ratio", p, 1.0f, 0.01f, 64.0f);
        l.DetuneCents = Num(v, "detune", p, 0.0f, -2400.0f, 2400.0f);
        l.Duty = Num(v, "duty", p, 0.5f, 0.05f, 0.95f);
        l.Volume = Num(v, "volume", p, 1.0f, 0.0f, 4.0f);
        l.Pan = Num(v, "pan", p, 0.0f, -1.0f, 1.0f);
        l.Delay = Num(v, "delay", p, 0.0f, 0.0f, 30.0f);
        l.Drive = Num(v, "drive", p, 0.0f, 0.0f, 50.0f);
        if (v.contains("envelope")) l.Env = ParseEnvelope(v["envelope"], p + "/envelope");
        // The pitch sweep is a factor on the layer's frequency and ends at 1 by default: {"from":
        // 2, "time": 0.1} starts an octave high and settles on the note after 0.1 s.
        if (v.contains("pitch")) l.Pitch = ParseSweep(v, "pitch", p, 0.01f, 64.0f, 1.0f, Sweep{});
        if (v.contains("vibrato")) {
            const json& vib = v["vibrato"];
            const std::string vp = p + "/vibrato";
            if (!vib.is_object()) {
                f.Problem(vp, fmt::format("must be an object, got {}; ignored", Describe(vib)));
            } else {
                f.CheckKeys(vib, vp, {"rate", "depth", "delay"});
                l.VibratoRate = Num(vib, "rate", vp, 5.0f, 0.0f, 50.0f);
                l.VibratoDepth = Num(vib, "depth", vp, 10.0f, 0.0f, 1200.0f);
                l.VibratoDelay = Num(vib, "delay", vp, 0.0f, 0.0f, 30.0f);
            }
        }
        if (v.contains("lowpass")) l.Lowpass = ParseFilter(v, "lowpass", p);
        if (v.contains("highpass")) l.Highpass = ParseFilter(v, "highpass", p);
        // Shared by both filters. The upper limit of 4 must not exceed the size of the lp and hp
        // state arrays in RenderLayer.
        l.Poles = f.Int(v, p, "poles", 1, 1, 4);
        return l;
    }

    // A filter that cannot be read is left out (the layer plays unfiltered).
    std::optional<Sweep> ParseFilter(const json& v, const char* key, const std::string& p) {
        // Lies below the lowest cutoff of 10 Hz, so it cannot be mistaken for a cutoff that was
        // read.
        constexpr float Unread = -1.0f;
        Sweep s = ParseSweep(v, key, p, 10.0f, 22000.0f, std::nullopt, Sweep{Unread, Unread, 0.0f, true});
        if (s.From == Unread) return std::nullopt;
        return s;
    }

    // The fields a single-layer instrument, a layer or an inline voice may carry.
    inline static const std::vector<std::string_view> LayerKeys = {
        "wave",  "frequency", "note",  "ratio",   "detune",  "duty",     "volume", "pan",    "delay",
        "drive", "envelope",  "pitch", "vibrato", "lowpass", "highpass", "poles",  "comment"};

    // Accepts two forms: an object with "layers", or one whose own fields describe a single layer.
    // `extra` names further fields the caller reads itself, such as a voice's start. The result
    // has at least one layer in each case, falling back to a default one.
    Instrument ParseInstrument(const json& v, const std::string& p,
                               const std::vector<std::string_view>& extra) {
        Instrument ins;
        if (!v.is_object()) {
            f.Problem(
                p, fmt::format("an instrument must be an object, got {}; a plain sine is used", Describe(v)));
            ins.Layers.emplace_back();
            return ins;
        }
        if (v.contains("layers")) {
            // In this form volume and pan belong to the instrument and act on top of each layer's
            // own; in the single-layer form below the same two fields go to the layer.
            std::vector<std::string_view> keys = {"layers", "volume", "pan", "comment"};
            keys.insert(keys.end(), extra.begin(), extra.end());
            f.CheckKeys(v, p, keys, "unknown field (ignored; with \"layers\" it belongs in a layer)");
            const json& layers = v["layers"];
            if (!layers.is_array() || layers.empty()) {
                f.Problem(p + "/layers", "must be a non-empty array; a plain sine is used");
            } else {
                if (layers.size() > 16)
                    f.Problem(p + "/layers",
                              fmt::format("{} layers is more than 16; the first 16 play", layers.size()));
                for (std::size_t i = 0; i < layers.size() && i < 16; ++i) {
                    const std::string lp = p + "/layers/" + std::to_string(i);
                    if (!layers[i].is_object()) {
                        f.Problem(lp, "a layer must be an object; left out");
                        continue;
                    }
                    f.CheckKeys(layers[i], lp, LayerKeys);
                    ins.Layers.push_back(ParseLayer(layers[i], lp));
                }
            }
            // Reached with no layers when the array was unusable or when each of its entries was
            // left out.
            if (ins.Layers.empty()) ins.Layers.emplace_back();
            ins.Volume = Num(v, "volume", p, 1.0f, 0.0f, 4.0f);
            ins.Pan = Num(v, "pan", p, 0.0f, -1.0f, 1.0f);
        } else {
            std::vector<std::string_view> keys = LayerKeys;
            keys.insert(keys.end(), extra.begin(), extra.end());
            f.CheckKeys(v, p, keys);
            ins.Layers.push_back(ParseLayer(v, p));
        }
        return ins;
    }

    // Both voices and tracks add their notes through here, so the limit holds for the recipe as a
    // whole.
    void AddNote(Recipe& r, const std::string& p, Note n) {
        if (r.Notes.size() >= MaxNotes) {
            if (!notesCapped)
                f.Problem(p,
                          fmt::format("more than {} notes in one recipe; the rest are left out", MaxNotes));
            notesCapped = true;
            return;
        }
        r.Notes.push_back(n);
    }

    // The instrument a voice or track names, or nullopt (reported) when there is none by that name.
    std::optional<int> Named(const json& v, const std::string& p) {
        // Callers make sure the field exists before they call.
        const json& name = v["instrument"];
        if (!name.is_string()) {
            f.Problem(p + "/instrument",
                      fmt::format("must name an instrument, got {}; left out", Describe(name)));
            return std::nullopt;
        }
        auto it = byName.find(name.get<std::string>());
        if (it == byName.end()) {
            f.Problem(p + "/instrument",
                      fmt::format("no instrument named \"{}\"; left out", name.get<std::string>()));
            return std::nullopt;
        }
        return it->second;
    }

    // A voice is one note, with times in seconds. It either names an instrument and may set its
    // pitch, or describes the sound in place.
    void ParseVoice(const json& v, const std::string& p, Recipe& r) {
        if (!v.is_object()) {
            f.Problem(p, fmt::format("a voice must be an object, got {}; left out", Describe(v)));
            return;
        }
        Note n;
        n.Start = Num(v, "start", p, 0.0f, 0.0f, static_cast<float>(MaxRecipeSeconds));
        n.Gate = Num(v, "duration", p, 0.1f, 0.0f, static_cast<float>(MaxRecipeSeconds));
        n.Velocity = Num(v, "velocity", p, 1.0f, 0.0f, 4.0f);
        if (v.contains("instrument")) {
            if (!v["instrument"].is_string()) {
                f.Problem(p + "/instrument",
                          "must name an instrument; write the sound's fields in the voice itself; left out");
                return;
            }
            f.CheckKeys(
                v, p, {"instrument", "start", "duration", "velocity", "note", "frequency", "pan", "comment"});
            auto index = Named(v, p);
            if (!index) return;
            n.InstrumentIndex = *index;
            n.Pan = Num(v, "pan", p, 0.0f, -1.0f, 1.0f);
            std::optional<float> hz;
            if (auto s = Str(v, "note", p)) {
                hz = NoteFrequency(*s);
                if (!hz)
                    f.Problem(p + "/note", fmt::format("\"{}\" is not a note (C4, F#3, Bb2); ignored", *s));
            }
            // Here a valid note wins over a frequency, the reverse of ParseLayer; an unreadable
            // note falls back to the frequency field and then to the note's default.
            n.Frequency = hz ? *hz : Num(v, "frequency", p, n.Frequency, 1.0f, 20000.0f);
        } else {
            // An inline voice is its own instrument.
            Instrument ins = ParseInstrument(v, p, {"start", "duration", "velocity"});
            // The voice's path, such as "/voices/0", serves as its name. It is not entered in
            // byName, so other voices and tracks cannot refer to it.
            ins.Name = p;
            n.InstrumentIndex = static_cast<int>(r.Instruments.size());
            r.Instruments.push_back(std::move(ins));
        }
        AddNote(r, p, n);
    }

    // Works in two passes: the text is first split into tokens of one step each, then the tokens
    // are laid out in time, once per repetition, as notes in seconds. Step and start are counted
    // in beats.
    void ParseTrack(const json& v, const std::string& p, Recipe& r) {
        if (!v.is_object()) {
            f.Problem(p, fmt::format("a track must be an object, got {}; left out", Describe(v)));
            return;
        }
        f.CheckKeys(v, p,
                    {"instrument", "notes", "step", "start", "repeat", "volume", "pan", "transpose", "gate",
                     "comment"});
        if (!v.contains("instrument")) {
            f.Problem(p + "/instrument", "is required; the track is left out");
            return;
        }
        auto instrument = Named(v, p);
        if (!instrument) return;
        // The lower bound keeps a step above zero length.
        const float step = Num(v, "step", p, 0.25f, 1.0f / 64.0f, 64.0f);
        const float startBeat = Num(v, "start", p, 0.0f, 0.0f, 10000.0f);
        const int repeat = f.Int(v, p, "repeat", 1, 1, 1000);
        const float volume = Num(v, "volume", p, 1.0f, 0.0f, 4.0f);
        const float pan = Num(v, "pan", p, 0.0f, -1.0f, 1.0f);
        const int transpose = f.Int(v, p, "transpose", 0, -48, 48);
        const float gate = Num(v, "gate", p, 1.0f, 0.01f, 1.0f);

        std::string text;
        const auto notes = v.find("notes");
        if (notes == v.end()) {
            f.Problem(p + "/notes", "is required; the track is left out");
            return;
        } else if (notes->is_string()) {
            text = notes->get<std::string>();
        } else if (notes->is_array()) {
            for (std::size_t i = 0; i < notes->size(); ++i) {
                if (!(*notes)[i].is_string()) {
                    f.Problem(p + "/notes/" + std::to_string(i), "must be a string of note tokens; left out");
                    continue;
                }
                text += (*notes)[i].get<std::string>();
                // The space keeps the last token of one string from running into the first of the
                // next.
                text += ' ';
            }
        } else {
            f.Problem(p + "/notes",
                      "must be a string (or an array of strings) of note tokens; the track is left out");
            return;
        }

        struct Token {
            // A rest or a hold carries no frequencies; otherwise freqs has one entry per chord
            // note.
            bool rest = false, hold = false;
            std::vector<float> freqs;
            float velocity = 1.0f;
        };
        std::vector<Token> tokens;
        std::istringstream in(text);
        std::string word;
        while (in >> word) {
            // Bar lines are for the reader: they take no step and are not counted in the token
            // numbers of messages.
            if (word == "|") continue;
            Token t;
            const auto bad = [&](std::string_view what) {
                f.Problem(p + "/notes", fmt::format("token {} \"{}\": {}", tokens.size() + 1, word, what));
            };
            if (word == ".") {
                t.rest = true;
            } else if (word == "-") {
                t.hold = true;
            } else {
                std::string body = word;
                if (auto at = word.find('@'); at != std::string::npos) {
                    body = word.substr(0, at);
                    const std::string vel = word.substr(at + 1);
                    char* end = nullptr;
                    const double d = std::strtod(vel.c_str(), &end);
                    // Comparing `end` with the end of the text refuses trailing characters as in
                    // "0.5x", and the negated range test also refuses NaN.
                    if (vel.empty() || end != vel.c_str() + vel.size() || !(d >= 0.0 && d <= 4.0))
                        bad("velocity after @ must be a number 0..4; using 1");
                    else
                        t.velocity = static_cast<float>(d);
                }
                std::size_t from = 0;
                while (true) {
                    const std::size_t plus = body.find('+', from);
                    const std::string part =
                        body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                    if (part == "x") {
                        // A plain hit at the frequency of C4, meant for sounds without a note
                        // name; transpose does not move it.
                        t.freqs.push_back(261.63f);
                    } else if (const auto hz = NoteFrequency(part)) {
                        // Transpose counts semitones, so 12 doubles the frequency.
                        t.freqs.push_back(*hz * std::pow(2.0f, static_cast<float>(transpose) / 12.0f));
                    } else {
                        bad("not a note (C4, F#3, Bb2, C4+E4+G4, x, . or -); played as a rest");
                        // One bad part silences the whole chord, including notes already read, but
                        // the token still takes its step, so what follows stays in time. A
                        // trailing plus, as in "C4+", ends here too, because its last part is
                        // empty.
                        t.freqs.clear();
                        t.rest = true;
                        break;
                    }
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            tokens.push_back(std::move(t));
        }
        if (tokens.empty()) {
            f.Problem(p + "/notes", "holds no tokens; the track is left out");
            return;
        }

        // At tempo 120 a beat lasts 0.5 s and a step of 0.25 beats 0.125 s, so 16 tokens make a
        // pattern of 2 s.
        const double beat = 60.0 / tempo;
        const double stepSeconds = step * beat;
        const double patternSeconds = stepSeconds * static_cast<double>(tokens.size());
        const double trackStart = startBeat * beat;
        for (int rep = 0; rep < repeat; ++rep) {
            // Computed from the repetition number and not added up, so rounding does not build up
            // over many repeats.
            const double base = trackStart + rep * patternSeconds;
            std::size_t i = 0;
            while (i < tokens.size()) {
                const Token& t = tokens[i];
                if (t.rest) {
                    ++i;
                    continue;
                }
                // Holds that follow a note are consumed with it below, so this one stands at the
                // start of the pattern or after a rest. A hold at the start does not extend the
                // last note of the previous repetition. The fault is reported in the first
                // repetition only.
                if (t.hold) {
                    if (rep == 0)
                        f.Problem(p + "/notes",
                                  fmt::format("token {} \"-\" holds nothing (played as a rest)", i + 1));
                    ++i;
                    continue;
                }
                // "C4 - -" gives held = 3: one note lasting three steps, 0.375 s at the step
                // length of 0.125 s.
                std::size_t held = 1;
                while (i + held < tokens.size() && tokens[i + held].hold)
                    ++held;
                for (float hz : t.freqs) {
                    Note n;
                    n.InstrumentIndex = *instrument;
                    n.Start = base + static_cast<double>(i) * stepSeconds;
                    // Gate shortens how long the note is held but not the distance to the next
                    // one, so 0.5 sounds detached without changing the rhythm.
                    n.Gate = static_cast<double>(held) * stepSeconds * gate;
                    n.Frequency = hz;
                    n.Velocity = t.velocity * volume;
                    n.Pan = pan;
                    AddNote(r, p, n);
                }
                i += held;
            }
        }
        // Counts trailing rests as well, which lets a loop end on a full pattern.
        const double end = trackStart + repeat * patternSeconds;
        trackEnd = std::max(trackEnd, end);
    }

    // Missing fields keep the defaults of Echo. Feedback stays below 1 so that the repeats die
    // away, and a lowpass of 0 means they are not damped.
    std::optional<Echo> ParseEcho(const json& v, const std::string& p) {
        if (!v.is_object()) {
            f.Problem(p, fmt::format("must be an object, got {}; no echo", Describe(v)));
            return std::nullopt;
        }
        f.CheckKeys(v, p, {"delay", "feedback", "mix", "lowpass", "comment"});
        Echo e;
        e.Delay = Num(v, "delay", p, e.Delay, 0.01f, 4.0f);
        e.Feedback = Num(v, "feedback", p, e.Feedback, 0.0f, 0.95f);
        e.Mix = Num(v, "mix", p, e.Mix, 0.0f, 1.0f);
        e.Lowpass = Num(v, "lowpass", p, 0.0f, 0.0f, 22000.0f);
        return e;
    }

    // Seconds from the note's start to the layer's last sample. The rule must match the duration
    // in RenderLayer, or one-shots would be cut early or given extra silence.
    static double LayerEnd(const Layer& l, double gate) {
        const Envelope& e = l.Env;
        if (e.Sustain <= 0.0f) return l.Delay + e.Attack + e.Decay;
        return l.Delay + std::max(gate, 0.0) + e.Release;
    }

    static double NaturalEnd(const Recipe& r) {
        double end = 0.0;
        for (const Note& n : r.Notes)
            for (const Layer& l : r.Instruments[static_cast<std::size_t>(n.InstrumentIndex)].Layers)
                end = std::max(end, n.Start + LayerEnd(l, n.Gate));
        if (r.EchoEffect) {
            const Echo& e = *r.EchoEffect;
            // Time for the repeats to fall below -60 dB, capped so a long feedback cannot run away.
            double repeats =
                e.Feedback > 0.0f ? std::log(0.001) / std::log(static_cast<double>(e.Feedback)) : 1.0;
            // With delay 0.25 s and feedback 0.5, about 9.97 repeats reach -60 dB; ceil(10.97) =
            // 11 delays add 2.75 s. Without feedback it is two delays.
            end += std::min(static_cast<double>(e.Delay) * std::ceil(repeats + 1.0), 4.0);
        }
        return end;
    }
};

// Turns both kinds of exception into a reported failure and nullopt, so callers have a single
// result to test.
std::optional<Recipe> Parse(const json& document, Engine::JsonFields& fields) {
    Parser parser(fields);
    try {
        return parser.Run(document);
    } catch (const ParseFailure& failure) {
        fields.Context().FailAt(failure.path, failure.message + "; the sound is not played");
    } catch (const json::exception& e) {
        // The parser asks before it reads; this only keeps a library error from escaping.
        fields.Context().FailAt("/", fmt::format("{}; the sound is not played", e.what()));
    }
    return std::nullopt;
}

} // namespace

std::optional<Recipe> ParseRecipe(const json& document, const std::string& source) {
    Engine::JsonFields fields(source);
    return Parse(document, fields);
}

// Text that is not valid JSON ends here; faults inside a valid document are dealt with in Parse.
std::optional<Recipe> ParseRecipeText(std::string_view text, const std::string& source) {
    Engine::JsonFields fields(source);
    auto doc = Engine::ParseJson<json>(text, fields.Context());
    if (!doc) {
        Log::Error("sound recipe {}: the sound is not played", source);
        return std::nullopt;
    }
    return Parse(*doc, fields);
}

// ---------------------------------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------------------------------
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;

float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Falls from 1 to 0 as x goes 0..1, quickly at first, as a struck or released sound does.
float Fall(float x) {
    // exp(-4.6) is about 0.01. Subtracting that rest and rescaling makes the curve end at exactly
    // 0; halfway it is already down to about 0.09.
    constexpr float k = 4.6f;
    static const float tail = std::exp(-k);
    return (std::exp(-k * x) - tail) / (1.0f - tail);
}

// Covers the time the note is held: a straight rise to 1, a curved fall to the sustain level, then
// that level without end. The release is added by levelAt in RenderLayer. Stages of length 0 are
// skipped by the comparisons, so nothing is divided by zero.
float EnvelopeLevel(const Envelope& e, float t) {
    if (t < e.Attack) return t / e.Attack;
    t -= e.Attack;
    if (t < e.Decay) return e.Sustain + (1.0f - e.Sustain) * Fall(t / e.Decay);
    return e.Sustain;
}

// The weight of a one-pole low-pass: the share of the distance to the input covered per sample.
// The clamp keeps the cutoff under half the sample rate, so the highest cutoffs a recipe may give
// are lowered here.
float FilterCoefficient(float cutoff) {
    const float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(DefaultSampleRate));
    return 1.0f - std::exp(-TwoPi * fc / static_cast<float>(DefaultSampleRate));
}

// An xorshift generator, quick and repeatable. The state must not be 0, since it would then stay 0
// for good and give a constant.
struct Rng {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Adds one layer of one note onto `out`, which holds frameCapacity frames of interleaved samples,
// without clearing what is there. The chain per sample is oscillator, envelope, drive, low-pass,
// high-pass, gain and pan.
void RenderLayer(const Layer& l, const Note& n, const Instrument& ins, int channels, std::uint32_t seed,
                 std::vector<float>& out, std::size_t frameCapacity) {
    const double rate = DefaultSampleRate;
    const Envelope& env = l.Env;
    const bool percussive = env.Sustain <= 0.0f;
    const double gate = std::max(n.Gate, 0.0);
    // A percussive layer runs through attack and decay however short the gate; a sustained one
    // lasts for the gate plus its release.
    const double duration = percussive ? env.Attack + env.Decay : gate + env.Release;
    const auto first = static_cast<std::size_t>(std::llround((n.Start + l.Delay) * rate));
    const auto count = static_cast<std::size_t>(std::ceil(duration * rate));
    if (first >= frameCapacity || count == 0) return;
    // What would lie past the buffer is dropped: a one-shot is cut at its length, while for a loop
    // Render makes the buffer long enough for the tails.
    const std::size_t last = std::min(first + count, frameCapacity);

    // A fixed frequency replaces the note's and leaves ratio out, but detune applies to both; 1200
    // cents are an octave.
    const float base = (l.FixedFrequency ? *l.FixedFrequency : n.Frequency * l.Ratio) *
                       std::pow(2.0f, l.DetuneCents / 1200.0f);
    const float gain = l.Volume * ins.Volume * n.Velocity;
    float left = 1.0f, right = 1.0f;
    if (channels == 2) {
        const float pan = std::clamp(n.Pan + ins.Pan + l.Pan, -1.0f, 1.0f);
        // Constant-power panning, scaled so that the centre leaves the level unchanged: pan 0
        // gives 1 on both sides, pan -1 gives 1.414 on the left and 0 on the right. Mono ignores
        // pan.
        const float theta = (pan + 1.0f) * Pi / 4.0f;
        left = std::cos(theta) * std::numbers::sqrt2_v<float>;
        right = std::sin(theta) * std::numbers::sqrt2_v<float>;
    }
    // Undoes the loss of tanh at full level, so an input of 1 stays 1 and drive mainly lifts
    // quieter parts: with drive 3, an input of 0.25 comes out near 0.76.
    const float driveNorm = l.Drive > 0.0f ? 1.0f / std::tanh(1.0f + l.Drive) : 1.0f;
    // The release starts from the level reached when the gate closes. A note with an attack of 0.1
    // s let go after 0.05 s fades from 0.5 and does not jump to the sustain level.
    const float releaseStartLevel = percussive ? 0.0f : EnvelopeLevel(env, static_cast<float>(gate));

    // Setting the lowest bit rules out the zero state that Rng cannot leave.
    Rng rng{seed | 1u};
    float phase = 0.0f;
    float lp[4] = {0, 0, 0, 0}, hp[4] = {0, 0, 0, 0};
    float lpA = l.Lowpass ? FilterCoefficient(l.Lowpass->At(0.0f)) : 1.0f;
    float hpA = l.Highpass ? FilterCoefficient(l.Highpass->At(0.0f)) : 1.0f;
    // A cutoff that does not move keeps the coefficient computed above, saving an exp per block.
    const bool sweepLp = l.Lowpass && l.Lowpass->Time > 0.0f;
    const bool sweepHp = l.Highpass && l.Highpass->Time > 0.0f;

    auto levelAt = [&](float t) {
        if (percussive || t < gate) return EnvelopeLevel(env, t);
        // With no release, u is 1 and the level drops straight to 0.
        const float u = env.Release > 0.0f ? (t - static_cast<float>(gate)) / env.Release : 1.0f;
        return u >= 1.0f ? 0.0f : releaseStartLevel * Fall(u);
    };
    // Envelope, pitch and filter cutoffs move at a control rate of one value per 16 samples (0.36 ms),
    // the envelope interpolated in between; only the oscillator and filters run per sample.
    constexpr std::size_t Block = 16;
    float levelFrom = levelAt(0.0f), levelTo = levelFrom, levelStep = 0.0f, level = 0.0f, dt = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        const std::size_t k = i - first;
        if (k % Block == 0) {
            const float t = static_cast<float>(static_cast<double>(k) / rate);
            levelFrom = levelTo;
            levelTo = levelAt(static_cast<float>(static_cast<double>(k + Block) / rate));
            levelStep = (levelTo - levelFrom) / static_cast<float>(Block);
            // Restarts from the computed value at each block, so the rounding of the repeated
            // additions cannot pile up.
            level = levelFrom;
            float freq = base * l.Pitch.At(t);
            // The sine starts from 0 when the delay is over, so the vibrato sets in without a jump
            // in pitch.
            if (l.VibratoDepth > 0.0f && t >= l.VibratoDelay)
                freq *= std::pow(2.0f, l.VibratoDepth / 1200.0f *
                                           std::sin(TwoPi * l.VibratoRate * (t - l.VibratoDelay)));
            // Half a cycle per sample is the highest frequency the sample rate can carry; the
            // single phase wrap below depends on this limit.
            dt = std::min(freq / static_cast<float>(rate), 0.5f);
            if (sweepLp) lpA = FilterCoefficient(l.Lowpass->At(t));
            if (sweepHp) hpA = FilterCoefficient(l.Highpass->At(t));
        } else {
            level += levelStep;
        }

        float s = 0.0f;
        switch (l.Shape) {
        case Wave::Sine:
            s = std::sin(TwoPi * phase);
            break;
        case Wave::Triangle: {
            // The shift makes the wave start at 0 and rise: phase 0 gives 0, 0.25 gives 1 and 0.75
            // gives -1. It has corners but no steps, so it needs no PolyBlep.
            float q = phase + 0.75f;
            if (q >= 1.0f) q -= 1.0f;
            s = 4.0f * std::abs(q - 0.5f) - 1.0f;
            break;
        }
        case Wave::Saw: {
            // Shifted by half a cycle so that the wave starts at 0; its drop from 1 to -1 then
            // falls at phase 0.5, where q wraps and PolyBlep smooths it.
            float q = phase + 0.5f;
            if (q >= 1.0f) q -= 1.0f;
            s = 2.0f * q - 1.0f - PolyBlep(q, dt);
            break;
        }
        case Wave::Square: {
            s = phase < l.Duty ? 1.0f : -1.0f;
            s += PolyBlep(phase, dt);
            // q is the phase measured from the falling edge, so it wraps exactly at Duty. The
            // rising edge at phase 0 was corrected with plus, this one with minus. A duty of 0.25
            // averages -0.5, and the line that removes this leaves levels of 1.5 and -0.5.
            float q = phase + 1.0f - l.Duty;
            if (q >= 1.0f) q -= 1.0f;
            s -= PolyBlep(q, dt);
            s -= 2.0f * l.Duty - 1.0f; // an uneven pulse carries DC; take it out at the source
            break;
        }
        case Wave::Noise:
            // Noise does not use the phase, so pitch, detune and vibrato have no effect on it.
            s = rng.Next();
            break;
        }
        phase += dt; // dt <= 0.5, so one wrap is enough
        if (phase >= 1.0f) phase -= 1.0f;

        s *= level;
        // Comes after the envelope, so the distortion fades along with the sound, and before the
        // filters, so they can soften the overtones it adds.
        if (l.Drive > 0.0f) s = std::tanh(s * (1.0f + l.Drive)) * driveNorm;
        if (l.Lowpass) {
            // Each pole is another one-pole filter fed by the one before it, so more poles cut
            // more steeply.
            for (int k = 0; k < l.Poles; ++k) {
                lp[k] += lpA * (s - lp[k]);
                s = lp[k];
            }
        }
        if (l.Highpass) {
            for (int k = 0; k < l.Poles; ++k) {
                hp[k] += hpA * (s - hp[k]);
                // What the low-pass follows is taken away, leaving the part above the cutoff.
                s -= hp[k];
            }
        }
        // Applied last, so volume and velocity change the loudness but not the amount of
        // distortion.
        s *= gain;
        if (channels == 2) {
            out[2 * i] += s * left;
            out[2 * i + 1] += s * right;
        } else {
            out[i] += s;
        }
    }
}

// Runs `process(frame)` over every frame; loops run three passes so that filter and echo state reaches
// its steady state and the kept (last) pass joins its own start seamlessly.
template <class F> void ForEachFrame(std::size_t frames, bool loop, F&& process) {
    // State that has to carry over from pass to pass must live outside `process`; the flag passed
    // to it tells when the output counts.
    const int passes = loop ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < frames; ++i)
            process(i, pass == passes - 1);
}

} // namespace

// Renders the whole recipe in the calling thread. The steps depend on their order: tails are
// folded before the echo so that it hears them, and the peak is measured after the filters that
// change it. A silent recipe still returns a clip, not nullptr.
ClipPtr Render(const Recipe& r, std::string name) {
    const int channels = r.Channels;
    const auto frames =
        static_cast<std::size_t>(std::max<long long>(1, std::llround(r.Length * DefaultSampleRate)));
    // Loops render their tails past the end and fold them back onto the start.
    std::size_t capacity = frames;
    if (r.Loop) {
        double end = 0.0;
        for (const Note& n : r.Notes)
            for (const Layer& l : r.Instruments[static_cast<std::size_t>(n.InstrumentIndex)].Layers) {
                // Starts are wrapped into the loop, here and when rendering: in a 4 s loop, a note
                // at 5 s sounds at 1 s.
                const double start = std::fmod(n.Start, r.Length);
                const double dur =
                    l.Env.Sustain <= 0.0f ? l.Env.Attack + l.Env.Decay : n.Gate + l.Env.Release;
                end = std::max(end, start + l.Delay + dur);
            }
        // The extra frame allows for the start being rounded separately from the end.
        capacity = std::max(capacity, static_cast<std::size_t>(std::ceil(end * DefaultSampleRate)) + 1);
    }
    std::vector<float> mix(capacity * static_cast<std::size_t>(channels), 0.0f);

    // Derived from the recipe alone, so rendering it again gives the same noise. Changing this
    // arithmetic changes the sound, and a cache that knows the renderer by Synth::Version would go
    // on returning old clips unless that changes too.
    std::uint32_t seed = r.Seed * 2654435761u + 12345u;
    for (std::size_t ni = 0; ni < r.Notes.size(); ++ni) {
        Note n = r.Notes[ni];
        if (r.Loop) n.Start = std::fmod(n.Start, r.Length);
        const Instrument& ins = r.Instruments[static_cast<std::size_t>(n.InstrumentIndex)];
        for (std::size_t li = 0; li < ins.Layers.size(); ++li) {
            // Advances for each layer of each note, so repeated noise hits differ from one
            // another.
            seed = seed * 1664525u + 1013904223u;
            RenderLayer(ins.Layers[li], n, ins, channels, seed ^ static_cast<std::uint32_t>(ni * 7919u + li),
                        mix, capacity);
        }
    }
    if (r.Loop) {
        // A tail longer than the loop goes round several times: with 1000 frames, frame 2300 is
        // added to frame 300.
        for (std::size_t i = frames; i < capacity; ++i)
            for (int c = 0; c < channels; ++c)
                mix[(i % frames) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] +=
                    mix[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    }
    mix.resize(frames * static_cast<std::size_t>(channels));

    if (r.EchoEffect) {
        const Echo& e = *r.EchoEffect;
        const auto delay =
            static_cast<std::size_t>(std::max<long long>(1, std::llround(e.Delay * DefaultSampleRate)));
        // A ring of exactly `delay` frames: the slot at the cursor holds what was written that
        // many frames ago, so it is read first and then overwritten.
        std::vector<float> line(delay * static_cast<std::size_t>(channels), 0.0f);
        std::vector<float> damp(static_cast<std::size_t>(channels), 0.0f);
        const float dampA = e.Lowpass > 0.0f ? FilterCoefficient(e.Lowpass) : 1.0f;
        std::vector<float> dry = mix;
        std::size_t cursor = 0;
        ForEachFrame(frames, r.Loop, [&](std::size_t i, bool keep) {
            for (int c = 0; c < channels; ++c) {
                const std::size_t k =
                    cursor * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                const std::size_t s = i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                const float delayed = line[k];
                float& d = damp[static_cast<std::size_t>(c)];
                d += dampA * (delayed - d);
                // Only the signal fed back passes the damping, so the first repeat keeps its full
                // brightness and later ones grow duller. With mix 0.3 and feedback 0.5 the repeats
                // come at 0.3, 0.15 and 0.075 of the dry level.
                line[k] = dry[s] + e.Feedback * d;
                if (keep) mix[s] = dry[s] + e.Mix * delayed;
            }
            cursor = (cursor + 1) % delay;
        });
    }

    // DC blocker around 5 Hz: envelopes on uneven waves and drive leave a slow offset.
    {
        const float R = std::exp(-TwoPi * 5.0f / static_cast<float>(DefaultSampleRate));
        std::vector<float> prevIn(static_cast<std::size_t>(channels), 0.0f),
            prevOut(static_cast<std::size_t>(channels), 0.0f);
        std::vector<float> src = mix;
        ForEachFrame(frames, r.Loop, [&](std::size_t i, bool keep) {
            for (int c = 0; c < channels; ++c) {
                const std::size_t s = i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                const auto ci = static_cast<std::size_t>(c);
                // Passes changes of the input and lets a constant part leak away, as R is just
                // below 1.
                const float y = src[s] - prevIn[ci] + R * prevOut[ci];
                prevIn[ci] = src[s];
                prevOut[ci] = y;
                if (keep) mix[s] = y;
            }
        });
    }

    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::abs(s));
    // Scaling by a peak this close to 0 would divide by zero or blow up rounding noise, so the
    // buffer is left as it is.
    if (peak <= 1e-9f) {
        Log::Warn("sound recipe {}: renders silence", r.Source);
    } else {
        // Brings the loudest sample to PeakDb; -3 dB is about 0.708. Volumes in a recipe therefore
        // set the balance between its parts, and turning up a lone voice does not make the clip
        // louder.
        const float g = std::pow(10.0f, r.PeakDb / 20.0f) / peak;
        for (float& s : mix)
            s *= g;
    }
    std::size_t kept = frames;
    if (r.TrimTail) {
        // The tail estimate is generous (echo repeats, slow decays); drop what lies below -60 dBFS so a
        // voice is not held for silence.
        constexpr float Quiet = 0.001f;
        std::size_t last = 0;
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (std::abs(mix[i]) > Quiet) last = i / static_cast<std::size_t>(channels);
        // Keeps 5 ms after the last audible frame, which leaves room for the fade-out below.
        kept = std::min(frames, last + 1 + DefaultSampleRate / 200);
        mix.resize(kept * static_cast<std::size_t>(channels));
    }
    if (!r.Loop) {
        // A short fade so a clip cut by its length never ends on a step.
        const std::size_t fade = std::min<std::size_t>(kept / 4, DefaultSampleRate / 200);
        // Runs backwards from the last frame, which gets 0. The fade takes 5 ms, or a quarter of a
        // very short clip, so the start of the sound is left alone.
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            for (int c = 0; c < channels; ++c)
                mix[(kept - 1 - i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= g;
        }
    }

    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * 32767.0f), -32768L, 32767L));
    return AudioClip::Create(std::move(name), channels, DefaultSampleRate, std::move(pcm));
}

// Reads, parses and renders in one blocking call, without ClipLibrary or its disk cache. Each
// failure is logged and gives nullptr.
ClipPtr LoadRecipe(const std::filesystem::path& path, std::string name) {
    const std::string source = path.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Error("sound recipe {}: cannot read: {}", source, ec.message());
        return nullptr;
    }
    // The same 4 MiB limit that ClipLibrary applies, checked before the text is read into memory.
    if (size > 4 * 1024 * 1024) {
        Log::Error("sound recipe {}: {} bytes is too large for a recipe", source, size);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::Error("sound recipe {}: read failed", source);
        return nullptr;
    }
    auto recipe = ParseRecipeText(text, source);
    if (!recipe) return nullptr;
    return Render(*recipe, std::move(name));
}

} // namespace Engine::Audio::Synth
