/*
 * Turns JSON text into an object document and reads typed fields from it, substituting usable
 * values for bad ones instead of failing. Parse comes first; the field readers then work on the
 * object they are handed. An absent key silently gives the fallback, while a value of the wrong
 * type is reported before the fallback is returned. The path argument serves messages and plays no
 * part in the lookup, so callers extend it themselves as they descend into nested objects. Each
 * report raises the shared problems count, which therefore accumulates over the parse and the
 * field reads.
 */
#include "engine/render/AssetJson.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cstdlib>

namespace Engine::Render::Detail {

using nlohmann::json;

// An empty path stands for the document root and is shown as "/"; Parse reports a non-object
// document this way.
void JsonFields::Problem(const std::string& path, std::string_view what) {
    ++problems;
    Log::Error("{}: field {}: {}", file, path.empty() ? "/" : path, what);
}

std::optional<json> JsonFields::Parse(std::string_view text) {
    // The third argument turns exceptions off, so bad text yields a discarded value; the fourth
    // accepts comments in the JSON.
    json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) {
        ++problems;
        // Report where the syntax breaks, from the parser's own message.
        std::string where;
        // The discarded value carries no position, so the same text is parsed again with
        // exceptions on. The comment setting must match the first call, or the two could disagree
        // about what is an error.
        try {
            [[maybe_unused]] json strict = json::parse(text, nullptr, true, true);
        } catch (const json::parse_error& e) {
            where = e.what();
        }
        Log::Error("{}: not valid JSON ({})", file, where);
        return std::nullopt;
    }
    // Valid JSON such as [1, 2] or 5 is refused as well, because the readers look up keys in an
    // object.
    if (!doc.is_object()) {
        Problem("", "the document must be a JSON object");
        return std::nullopt;
    }
    return doc;
}

// A wrong type gives the fallback, but a number out of range gives the nearest bound: with limits
// 0 and 1, 3 becomes 1. The fallback itself is not checked against the limits.
float JsonFields::Float(const json& obj, const std::string& path, const char* key, float fallback, float min,
                        float max) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string p = path + "/" + key;
    if (!it->is_number()) {
        Problem(p, fmt::format("expected a number, using {}", fallback));
        return fallback;
    }
    float v = it->get<float>();
    // The negated test also catches NaN, which ends up as max because NaN < min is false.
    if (!(v >= min && v <= max)) {
        Problem(p, fmt::format("{} is outside [{}, {}], clamped", v, min, max));
        v = v < min ? min : max;
    }
    return v;
}

int JsonFields::Int(const json& obj, const std::string& path, const char* key, int fallback, int min,
                    int max) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string p = path + "/" + key;
    if (!it->is_number()) {
        Problem(p, fmt::format("expected a whole number, using {}", fallback));
        return fallback;
    }
    // Reading a double lets the range be tested before narrowing: 1e12 with a max of 100 gives
    // 100, not an overflowing cast.
    double d = it->get<double>();
    if (!(d >= min && d <= max)) {
        Problem(p, fmt::format("{} is outside [{}, {}], clamped", d, min, max));
        return d < min ? min : max;
    }
    // The cast truncates toward zero, so 2.9 gives 2.
    return static_cast<int>(d);
}

bool JsonFields::Bool(const json& obj, const std::string& path, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        Problem(path + "/" + key, fmt::format("expected true or false, using {}", fallback));
        return fallback;
    }
    return it->get<bool>();
}

std::string JsonFields::String(const json& obj, const std::string& path, const char* key,
                               const std::string& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        Problem(path + "/" + key, "expected a string");
        return fallback;
    }
    return it->get<std::string>();
}

// Writes out on success alone. Array components are taken as they stand, without a range check.
bool JsonFields::ToColor(const json& v, glm::vec4& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Starting from ones leaves alpha opaque when just three components are given.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            c[static_cast<int>(i)] = v[i].get<float>();
        }
        out = c;
        return true;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // strtol accepts signs and spaces and stops quietly at a bad digit, so the digits are
        // checked beforehand.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        glm::vec4 c(1.0f);
        // The digit pairs start at 1, 3, 5 and, with nine characters, 7. "#ff8000" gives 1,
        // 128/255 (about 0.502) and 0, with alpha left at 1.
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
// A failure at a later element leaves out partly written, so callers must discard it and use their
// fallback.
template <int N> bool ToVec(const json& v, glm::vec<N, float>& out) {
    if (!v.is_array() || v.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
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

// A single number n stands for the range n to n.
glm::vec2 JsonFields::Range(const json& obj, const std::string& path, const char* key,
                            const glm::vec2& fallback, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    glm::vec2 v;
    if (it->is_number()) {
        v = glm::vec2(it->get<float>());
    } else if (!ToVec<2>(*it, v)) {
        Problem(path + "/" + key, "expected a number or an array [min, max]");
        return fallback;
    }
    // Swapping comes before clamping, so the test below needs just x against lo and y against hi.
    // With limits 0 and 4, [5, 2] becomes (2, 5), then (2, 4), and logs two problems.
    if (v.x > v.y) {
        Problem(path + "/" + key, "min is greater than max, swapped");
        std::swap(v.x, v.y);
    }
    if (v.x < lo || v.y > hi) {
        Problem(path + "/" + key, fmt::format("values outside [{}, {}], clamped", lo, hi));
        v = glm::clamp(v, lo, hi);
    }
    return v;
}

// Returns the index of the matching name, so the order of names must agree with the caller's
// numbering. Matching is case-sensitive.
int JsonFields::Enum(const json& obj, const std::string& path, const char* key,
                     const std::vector<std::string_view>& names, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_string()) {
        std::string s = it->get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
    }
    std::string allowed;
    for (auto n : names)
        allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    // Unknown strings and non-strings both end here. The fallback must be a valid index into
    // names, since its name is read for the message.
    Problem(path + "/" + key, fmt::format("expected one of {}, using {}", allowed, names[fallback]));
    return fallback;
}

} // namespace Engine::Render::Detail
