/*
 * Turns JSON text into a document and reads typed fields out of it, reporting each problem with
 * its place. The text runs through an event parse into TrackingBuilder, which passes the events on
 * to the library's document builder while keeping a stack of open containers; that stack supplies
 * the pointer of a syntax error or a repeated key. ParseJson hands those findings to a
 * ReadContext, where Line formats, counts and stores a message before it is logged. JsonFields
 * works on one such context: Parse gives the root object, then the typed reads look up one key
 * each and answer with the value, a corrected value or the fallback.
 */
#include "engine/core/Json.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>
#include <unordered_set>

namespace Engine {

std::string JsonPointerPart(std::string_view part) {
    std::string p;
    p.reserve(part.size());
    for (char c : part) {
        // '~' needs its own escape, or the keys "a~1b" and "a/b" would give the same pointer; they
        // become "a~01b" and "a~1b".
        if (c == '~')
            p += "~0";
        else if (c == '/')
            p += "~1";
        else
            p += c;
    }
    return p;
}

// The path holds raw keys and they are escaped only here, so callers of Push must not escape them
// first. An empty path gives "".
std::string ReadContext::Pointer() const {
    std::string p;
    for (const std::string& part : path) {
        p += '/';
        p += JsonPointerPart(part);
    }
    return p;
}

// All three reporting methods pass through here, so the error count and the stored messages grow
// together, whatever the log level. An empty file name prints as "<text>" and the root pointer ""
// as "/".
std::string ReadContext::Line(std::string_view pointer, std::string_view message) {
    ++errors;
    std::string line =
        fmt::format("{}: {}: {}", file.empty() ? "<text>" : file, pointer.empty() ? "/" : pointer, message);
    messages.push_back(line);
    return line;
}

void ReadContext::Error(std::string_view message) {
    Log::Warn("{}", Line(Pointer(), message));
}

void ReadContext::ErrorAt(std::string_view pointer, std::string_view message) {
    Log::Warn("{}", Line(pointer, message));
}

void ReadContext::FailAt(std::string_view pointer, std::string_view message) {
    Log::Error("{}", Line(pointer, message));
}

std::string_view JsonKindName(nlohmann::json::value_t type) {
    using T = nlohmann::json::value_t;
    switch (type) {
    case T::null:
        return "null";
    case T::object:
        return "an object";
    case T::array:
        return "an array";
    case T::string:
        return "a string";
    case T::boolean:
        return "a boolean";
    // The library stores 5 as unsigned and -5 as signed; a message needs no such distinction.
    case T::number_integer:
    case T::number_unsigned:
        return "an integer";
    case T::number_float:
        return "a number";
    default:
        return "an unknown value";
    }
}

// ---------------------------------------------------------------------------
// Parsing

namespace {

// Builds the document through the library's own builder while keeping track of where it is, so that
// an error (of any kind: the library reports a number too large for a double through the same path
// as bad syntax) and a repeated key can be named by their JSON pointer.
template <class J> class TrackingBuilder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    // The false turns off the document builder's own exceptions; errors arrive in parse_error
    // below instead.
    explicit TrackingBuilder(J& root) : dom(root, false) {}

    // Each scalar first calls Value() so that an enclosing array counts the item. Value() returns
    // true in every case, so the event always reaches the document builder.
    bool null() { return Value() && dom.null(); }
    bool boolean(bool v) { return Value() && dom.boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Value() && dom.number_float(v, s); }
    bool string(string_t& v) { return Value() && dom.string(v); }
    bool binary(binary_t& v) { return Value() && dom.binary(v); }
    bool start_object(std::size_t n) {
        // Counted before the push, so the new container is an item of its parent and not of
        // itself.
        Value();
        frames.push_back(Frame{false});
        return dom.start_object(n);
    }
    bool key(string_t& k) {
        Frame& f = frames.back();
        f.key = k;
        f.hasKey = true;
        // Pointer() reads f.key, so the key must be stored before this line for the pointer to
        // name the repeated key. A key written three times is listed twice.
        if (!f.keys.insert(k).second) duplicates.push_back(Pointer());
        return dom.key(k);
    }
    bool end_object() {
        // The parent's frame keeps its key or count, so an error just after the closing brace
        // points at the object that was closed.
        frames.pop_back();
        return dom.end_object();
    }
    bool start_array(std::size_t n) {
        Value();
        frames.push_back(Frame{true});
        return dom.start_array(n);
    }
    bool end_array() {
        frames.pop_back();
        return dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        // The error is only recorded here, and returning false ends the parse; ParseJson reads
        // these fields afterwards.
        failed = true;
        errorPosition = position;
        // A number out of range is the value being read (in an array the next item, not yet counted);
        // a syntax error comes after the last value that was read.
        errorPointer = Pointer(std::is_same_v<Exception, nlohmann::detail::out_of_range>);
        errorWhat = ex.what();
        return false;
    }

    /// Pointer of the value being read (the innermost container's current key or item).
    std::string Pointer(bool nextItem = false) const {
        std::string p;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            // An outer array has already counted the child that is open, so that child's index is
            // count - 1. For the innermost one it depends on the error: in [1, 1e999] the count is
            // 1 when the number overflows, giving "/1", while a syntax error at the same place
            // gives "/0". With nothing read yet, the pointer stays at the array itself.
            if (f.array) {
                const bool innermost = i + 1 == frames.size();
                if (innermost && nextItem)
                    p += "/" + std::to_string(f.count);
                else if (f.count > 0)
                    p += "/" + std::to_string(f.count - 1);
            } else if (f.hasKey) {
                p += "/" + JsonPointerPart(f.key);
            }
        }
        return p;
    }

    bool failed = false;
    std::size_t errorPosition = 0;
    std::string errorPointer;
    std::string errorWhat;
    std::vector<std::string> duplicates;

private:
    // One open container. Arrays use count, the number of items begun so far; objects use key,
    // hasKey and the set of keys seen, which is what reveals a repeat.
    struct Frame {
        bool array;
        std::size_t count = 0;
        bool hasKey = false;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    bool Value() {
        if (!frames.empty() && frames.back().array) ++frames.back().count;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<J> dom;
    std::vector<Frame> frames;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error ...";
// the position is given apart, for every kind of error alike.
std::string Reason(std::string what) {
    // An overflow message loses only its bracketed prefix and becomes "number overflow parsing
    // ...". The second cut is tied to "parse error" so that a ": " inside other messages does not
    // cost them their beginning.
    if (what.starts_with("[json.exception.")) {
        if (auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.starts_with("parse error")) {
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

std::string Position(std::string_view text, std::size_t position) {
    const std::size_t consumed = std::min(position, text.size());
    const std::string_view before = text.substr(0, consumed);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? consumed : consumed - lastBreak - 1;
    return fmt::format("line {}, column {}", line, column);
}

} // namespace

template <class J> std::optional<J> ParseJson(std::string_view text, ReadContext& ctx, JsonSyntax syntax) {
    J root;
    TrackingBuilder<J> builder(root);
    try {
        // The true makes the parse strict: anything but white space (or allowed comments) after
        // the document is an error. The returned bool can be ignored because builder.failed holds
        // the outcome.
        J::sax_parse(text.begin(), text.end(), &builder, J::input_format_t::json, true, syntax.comments);
    } catch (const nlohmann::json::exception& e) {
        // The builder does not throw; this is only a guard so that nothing of the library escapes.
        ctx.FailAt("", fmt::format("not valid JSON: {}", Reason(e.what())));
        return std::nullopt;
    }
    if (builder.failed) {
        ctx.FailAt(builder.errorPointer,
                   fmt::format("not valid JSON at {}: {}", Position(text, builder.errorPosition),
                               Reason(builder.errorWhat)));
        return std::nullopt;
    }
    // Reached only for a document that parsed, so repeated keys in broken text are not reported.
    // They count as errors in the context, yet the document is still returned.
    for (const std::string& pointer : builder.duplicates)
        ctx.ErrorAt(pointer, "the key appears twice; the later value is used");
    return root;
}

// The context lives only for this call: its count and messages are dropped and the log lines are
// what remains. Use the other overload to inspect them.
template <class J>
std::optional<J> ParseJson(std::string_view text, std::string_view file, JsonSyntax syntax) {
    ReadContext ctx{std::string(file)};
    return ParseJson<J>(text, ctx, syntax);
}

// The template bodies are in this source file, so other sources can link only against the document
// types instantiated here; a further type needs its own two lines.
template std::optional<Json> ParseJson<Json>(std::string_view, ReadContext&, JsonSyntax);
template std::optional<nlohmann::json> ParseJson<nlohmann::json>(std::string_view, ReadContext&, JsonSyntax);
template std::optional<Json> ParseJson<Json>(std::string_view, std::string_view, JsonSyntax);
template std::optional<nlohmann::json> ParseJson<nlohmann::json>(std::string_view, std::string_view,
                                                                 JsonSyntax);

std::optional<Json> LoadJsonFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, so error positions refer to the real file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("{}: cannot open file", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Default syntax applies, so comments in the file are an error, unlike in JsonFields::Parse.
    // An empty file also fails here, as empty text is not a JSON document.
    return ParseJson(ss.str(), path);
}

// ---------------------------------------------------------------------------
// Typed fields

using nlohmann::json;

namespace {
// A JSON number as a float, held inside the float range (a cast of a larger double is undefined).
float AsFloat(const json& v) {
    // A value such as 1e300 becomes the largest float, without a report.
    const double d = v.get<double>();
    constexpr double most = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(d, -most, most));
}
} // namespace

void JsonFields::Problem(const std::string& path, std::string_view what) {
    ctx.ErrorAt(path, what);
}

std::optional<json> JsonFields::Parse(std::string_view text) {
    auto doc = ParseJson<json>(text, ctx, JsonSyntax{.comments = true});
    // ParseJson has already reported the failure, so adding a problem here would count it twice.
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        ctx.FailAt("", fmt::format("the document must be a JSON object, found {}", JsonKindName(*doc)));
        return std::nullopt;
    }
    return doc;
}

float JsonFields::Float(const json& obj, const std::string& path, const char* key, float fallback, float min,
                        float max) {
    // find gives end() for a value that is not an object, so a wrong `obj` yields the fallback
    // silently. A null under the key is present, however, and is reported as the wrong kind. The
    // other typed reads behave the same way.
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string p = path + "/" + key;
    if (!it->is_number()) {
        Problem(p, fmt::format("expected a number, found {}; using {}", JsonKindName(*it), fallback));
        return fallback;
    }
    const double d = it->get<double>();
    // The range is tested on the double, before narrowing, so a huge number is clamped instead of
    // overflowing the cast. With the range [0, 1], 3 gives 1 and a problem. The fallback itself is
    // never checked against the range.
    if (!(d >= min && d <= max)) {
        Problem(p, fmt::format("{} is outside [{}, {}], clamped", d, min, max));
        return d < min ? min : max;
    }
    return static_cast<float>(d);
}

int JsonFields::Int(const json& obj, const std::string& path, const char* key, int fallback, int min,
                    int max) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string p = path + "/" + key;
    const double d = it->is_number() ? it->get<double>() : 0.0;
    // Wholeness is judged by value and not by spelling: 3.0 is accepted as 3, while 2.5 gives the
    // fallback and is not rounded.
    if (!it->is_number() || std::floor(d) != d) {
        Problem(p, fmt::format("expected a whole number, found {}; using {}",
                               it->is_number() ? fmt::format("{}", d) : std::string(JsonKindName(*it)),
                               fallback));
        return fallback;
    }
    // Going through double lets 1e12 be recognised as too large and clamped to max; casting it to
    // int first would be undefined.
    if (!(d >= min && d <= max)) {
        Problem(p, fmt::format("{} is outside [{}, {}], clamped", d, min, max));
        return d < min ? min : max;
    }
    return static_cast<int>(d);
}

bool JsonFields::Bool(const json& obj, const std::string& path, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // Numbers do not stand in for booleans: 0 and 1 give the fallback and a problem.
    if (!it->is_boolean()) {
        Problem(path + "/" + key,
                fmt::format("expected true or false, found {}; using {}", JsonKindName(*it), fallback));
        return fallback;
    }
    return it->get<bool>();
}

std::string JsonFields::String(const json& obj, const std::string& path, const char* key,
                               const std::string& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        Problem(path + "/" + key, fmt::format("expected a string, found {}", JsonKindName(*it)));
        return fallback;
    }
    return it->get<std::string>();
}

// Builds the colour in a local and assigns `out` only on success, so a false result leaves the
// caller's value untouched. Array channels are not limited to 0..1. The short "#rgb" form is
// refused here, though Color::FromHex takes it.
bool JsonFields::ToColor(const json& v, glm::vec4& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            c[static_cast<int>(i)] = AsFloat(v[i]);
        }
        out = c;
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // strtol would accept a sign or a space, so every character is checked beforehand. The
        // cast matters because isxdigit is undefined for a negative char.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        glm::vec4 c(1.0f);
        // Length 7 fills three channels and leaves alpha at 1; length 9 fills four. "#ff8000"
        // gives 255/255 = 1, 128/255 = 0.502 and 0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
            c[static_cast<int>(i)] = std::strtol(s.substr(1 + i * 2, 2).c_str(), nullptr, 16) / 255.0f;
        out = c;
        return true;
    }
    return false;
}

glm::vec4 JsonFields::Color(const json& obj, const std::string& path, const char* key,
                            const glm::vec4& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    glm::vec4 c;
    if (!ToColor(*it, c)) {
        Problem(path + "/" + key, "expected a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\"");
        return fallback;
    }
    return c;
}

namespace {
// Writes into `out` as it goes, so after a false result it may be partly filled; the callers then
// return their fallback and not this vector.
template <int N> bool ToVec(const json& v, glm::vec<N, float>& out) {
    if (!v.is_array() || v.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = AsFloat(v[i]);
    }
    return true;
}
} // namespace

glm::vec2 JsonFields::Vec2(const json& obj, const std::string& path, const char* key,
                           const glm::vec2& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    glm::vec2 v;
    if (!ToVec<2>(*it, v)) {
        Problem(path + "/" + key, "expected an array of 2 numbers");
        return fallback;
    }
    return v;
}

glm::vec3 JsonFields::Vec3(const json& obj, const std::string& path, const char* key,
                           const glm::vec3& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    glm::vec3 v;
    if (!ToVec<3>(*it, v)) {
        Problem(path + "/" + key, "expected an array of 3 numbers");
        return fallback;
    }
    return v;
}

glm::vec2 JsonFields::Range(const json& obj, const std::string& path, const char* key,
                            const glm::vec2& fallback, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    glm::vec2 v;
    if (it->is_number()) {
        // A single number fills both ends: 5 gives (5, 5).
        v = glm::vec2(AsFloat(*it));
    } else if (!ToVec<2>(*it, v)) {
        Problem(path + "/" + key, "expected a number or an array [min, max]");
        return fallback;
    }
    // Swapping must come before the range test, which looks only at x against lo and y against hi
    // and so relies on x <= y. With limits [0, 5], [8, 2] becomes (2, 8) and then (2, 5), and two
    // problems are logged.
    if (v.x > v.y) {
        Problem(path + "/" + key, "min is greater than max, swapped");
        std::swap(v.x, v.y);
    }
    if (v.x < lo || v.y > hi) {
        Problem(path + "/" + key, fmt::format("values outside [{}, {}], clamped", lo, hi));
        v = glm::vec2(std::clamp(v.x, lo, hi), std::clamp(v.y, lo, hi));
    }
    return v;
}

// Matches the exact spelling, case included, and returns the position in `names`, so the order of
// that list must agree with the caller's values. A value that is not a string ends in the same
// message as an unknown name.
int JsonFields::Enum(const json& obj, const std::string& path, const char* key,
                     const std::vector<std::string_view>& names, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
    }
    std::string allowed;
    for (auto n : names)
        allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    // `fallback` is used as an index here, so it must be a valid position in `names`; a value such
    // as -1 for "none" would read outside the vector.
    Problem(path + "/" + key,
            fmt::format("expected one of {}, using {}", allowed, names[static_cast<size_t>(fallback)]));
    return fallback;
}

// Only reports; the object is left unchanged, and each extra key adds one to the problem count. A
// value that is not an object is passed over silently.
void JsonFields::CheckKeys(const json& obj, const std::string& path,
                           const std::vector<std::string_view>& allowed, std::string_view what) {
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Problem(path + "/" + JsonPointerPart(it.key()), what);
}

} // namespace Engine
