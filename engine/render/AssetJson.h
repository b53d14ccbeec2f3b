#pragma once
// Internal: reading designer JSON that may be wrong. Every problem is logged once with the file and
// the JSON path of the field, and the caller gets the default it passed in.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render::Detail {

class JsonFields {
public:
    explicit JsonFields(std::string file) : file(std::move(file)) {}

    /// Logs one problem with the field at `path` (a JSON pointer such as "/emitters/0/size").
    void Problem(const std::string& path, std::string_view what);
    int Problems() const { return problems; }
    const std::string& File() const { return file; }

    /// Parses text as JSON; none plus a log line naming the file on a syntax error.
    std::optional<nlohmann::json> Parse(std::string_view text);

    float Float(const nlohmann::json& obj, const std::string& path, const char* key, float fallback,
                float min = -1e30f, float max = 1e30f);
    int Int(const nlohmann::json& obj, const std::string& path, const char* key, int fallback, int min,
            int max);
    bool Bool(const nlohmann::json& obj, const std::string& path, const char* key, bool fallback);
    std::string String(const nlohmann::json& obj, const std::string& path, const char* key,
                       const std::string& fallback);
    /// An array of 3 or 4 numbers (alpha 1 when 3), or a "#rrggbb" / "#rrggbbaa" string.
    glm::vec4 Color(const nlohmann::json& obj, const std::string& path, const char* key,
                    const glm::vec4& fallback);
    glm::vec2 Vec2(const nlohmann::json& obj, const std::string& path, const char* key,
                   const glm::vec2& fallback);
    glm::vec3 Vec3(const nlohmann::json& obj, const std::string& path, const char* key,
                   const glm::vec3& fallback);
    /// A number (min = max) or a two-number array [min, max].
    glm::vec2 Range(const nlohmann::json& obj, const std::string& path, const char* key,
                    const glm::vec2& fallback, float lo = -1e30f, float hi = 1e30f);
    /// One of the names; logs the allowed names otherwise.
    int Enum(const nlohmann::json& obj, const std::string& path, const char* key,
             const std::vector<std::string_view>& names, int fallback);

    /// Reads a colour value itself (not a field of an object); false when it is not a colour.
    static bool ToColor(const nlohmann::json& v, glm::vec4& out);

private:
    std::string file;
    int problems = 0;
};

} // namespace Engine::Render::Detail
