#pragma once
// An RGBA colour of four floats, as designers write it in JSON: "#rgb", "#rrggbb", "#rrggbbaa",
// [r, g, b] or [r, g, b, a] (the reader is Serializer<Color> in engine/scene/Reflect.h). The numbers are
// the designer's on-screen (sRGB) values, 0..1 for ordinary colours, and are kept as given: nothing here
// clamps them (the 3D renderer converts to linear light and lets values above 1 glow). FromHex refuses
// anything but those three hex forms with nothing; ToHex clamps each channel to 0..1 and rounds it to
// 8 bits, so a colour outside 0..1 does not survive a round trip. Lerp mixes each channel, t unclamped.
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
