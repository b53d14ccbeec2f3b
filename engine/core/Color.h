#pragma once
// Linear RGBA colour in 0..1, as designers write it: "#rrggbb", "#rrggbbaa" or [r, g, b, a].
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    /// Parses "#rgb", "#rrggbb" or "#rrggbbaa"; nothing on bad text.
    static std::optional<Color> FromHex(std::string_view hex);
    /// "#rrggbbaa".
    std::string ToHex() const;
    static Color Lerp(const Color& a, const Color& b, float t);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace Engine
