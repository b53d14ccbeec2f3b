#pragma once
// Reading JSON that may be wrong (designer files, the saved progress): one parser, one way to say
// where a problem is, and typed reads that fall back instead of failing.
//
// ParseJson turns text into a document and never throws: any error of the JSON library (bad syntax,
// a number too large for a double, text that is not UTF-8) gives no document and one line
// "<file>: <json pointer>: not valid JSON at line L, column C: <reason>", where the pointer is the
// value being read when the text broke. A key written twice in one object is reported the same way
// and the later value is used.
//
// A reader then walks the document with a ReadContext, which knows the JSON pointer of the value
// being read and logs each problem as "<file>: <json pointer>: <message>". The reader gives the field
// its default and goes on: one bad field never loses the rest of the record. Two styles sit on top:
// the reflection of engine/scene/Reflect.h for types that declare their fields, and JsonFields below
// for readers written by hand (materials, particle effects, sound recipes), which take the pointer of
// the object as text.
#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Documents whose key order matters (the saved progress, templates).
using Json = nlohmann::ordered_json;

class TemplateBinder;

/// Where a reader is in a document, for messages, plus what it should do.
class ReadContext {
public:
    explicit ReadContext(std::string file = {}) : file(std::move(file)) {}

    const std::string& File() const { return file; }
    /// JSON pointer of the value being read, e.g. "/levels/3/hp" ("" at the root).
    std::string Pointer() const;
    /// Logs "<file>: <pointer>: <message>" as a warning and counts the error.
    void Error(std::string_view message);
    /// The same for a value at an explicit pointer (readers written by hand keep their own paths).
    void ErrorAt(std::string_view pointer, std::string_view message);
    /// Logs "<file>: <pointer>: <message>" as an error: a problem that loses the whole document.
    void FailAt(std::string_view pointer, std::string_view message);
    int ErrorCount() const { return errors; }
    /// The messages logged so far (for tests and tools).
    const std::vector<std::string>& Messages() const { return messages; }

    void Push(std::string key) { path.push_back(std::move(key)); }
    void Push(size_t index) { path.push_back(std::to_string(index)); }
    void Pop() { path.pop_back(); }

    /// Report keys that name no field (designer assets); saved documents skip them silently.
    bool reportUnknownKeys = false;
    /// Resolves object and component paths while a template is being instantiated.
    TemplateBinder* binder = nullptr;

private:
    std::string Line(std::string_view pointer, std::string_view message);

    std::string file;
    std::vector<std::string> path;
    int errors = 0;
    std::vector<std::string> messages;
};

/// Pushes a path element for the lifetime of the scope.
class ReadScope {
public:
    template <class K> ReadScope(ReadContext& c, K&& key) : ctx(c) { ctx.Push(std::forward<K>(key)); }
    ~ReadScope() { ctx.Pop(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    ReadContext& ctx;
};

/// A key or index escaped for a JSON pointer ("a/b" -> "a~1b").
std::string JsonPointerPart(std::string_view part);

/// Text of a JSON value's kind, for messages ("a string", "an array"...).
std::string_view JsonKindName(nlohmann::json::value_t type);
inline std::string_view JsonKindName(const Json& j) {
    return JsonKindName(j.type());
}
inline std::string_view JsonKindName(const nlohmann::json& j) {
    return JsonKindName(j.type());
}

/// What the text may contain besides strict JSON.
struct JsonSyntax {
    /// `//` and `/* */` comments (hand-written render assets).
    bool comments = false;
};

/// Parses text; on any error of the JSON library logs the line described above and returns nothing.
/// J is Engine::Json or nlohmann::json.
template <class J = Json>
std::optional<J> ParseJson(std::string_view text, std::string_view file, JsonSyntax syntax = {});
/// The same, with the problem reported (and counted) through a reader's context.
template <class J = Json>
std::optional<J> ParseJson(std::string_view text, ReadContext& ctx, JsonSyntax syntax = {});
/// Reads a file and parses it; logs and returns nothing when it is missing or malformed.
std::optional<Json> LoadJsonFile(const std::string& path);

/// Typed reads of an object's fields for readers written by hand. Each takes the JSON pointer of the
/// object (`path`, "" for the root) and the key; a missing key gives the fallback silently, a value of
/// the wrong kind gives the fallback and a problem, and a number outside its range is clamped into it
/// with a problem. Problems are logged through the context as "<file>: <path>/<key>: <what>".
class JsonFields {
public:
    using json = nlohmann::json;

    explicit JsonFields(std::string file) : ctx(std::move(file)) {}

    /// Logs one problem with the value at `path` (a JSON pointer such as "/emitters/0/size").
    void Problem(const std::string& path, std::string_view what);
    int Problems() const { return ctx.ErrorCount(); }
    const std::string& File() const { return ctx.File(); }
    ReadContext& Context() { return ctx; }

    /// Parses text (comments allowed); none plus a problem when it is not JSON or not an object.
    std::optional<json> Parse(std::string_view text);

    float Float(const json& obj, const std::string& path, const char* key, float fallback, float min = -1e30f,
                float max = 1e30f);
    /// A whole number (a number with a fraction is of the wrong kind).
    int Int(const json& obj, const std::string& path, const char* key, int fallback, int min, int max);
    bool Bool(const json& obj, const std::string& path, const char* key, bool fallback);
    std::string String(const json& obj, const std::string& path, const char* key,
                       const std::string& fallback);
    /// An array of 3 or 4 numbers (alpha 1 when 3), or a "#rrggbb" / "#rrggbbaa" string.
    glm::vec4 Color(const json& obj, const std::string& path, const char* key, const glm::vec4& fallback);
    glm::vec2 Vec2(const json& obj, const std::string& path, const char* key, const glm::vec2& fallback);
    glm::vec3 Vec3(const json& obj, const std::string& path, const char* key, const glm::vec3& fallback);
    /// A number (min = max) or a two-number array [min, max].
    glm::vec2 Range(const json& obj, const std::string& path, const char* key, const glm::vec2& fallback,
                    float lo = -1e30f, float hi = 1e30f);
    /// One of the names (its index); logs the allowed names otherwise.
    int Enum(const json& obj, const std::string& path, const char* key,
             const std::vector<std::string_view>& names, int fallback);
    /// Reports every key of `obj` that is not in `allowed` as an unknown field (ignored).
    void CheckKeys(const json& obj, const std::string& path, const std::vector<std::string_view>& allowed,
                   std::string_view what = "unknown field (ignored)");

    /// Reads a colour value itself (not a field of an object); false when it is not a colour.
    static bool ToColor(const json& v, glm::vec4& out);

private:
    ReadContext ctx;
};

} // namespace Engine
