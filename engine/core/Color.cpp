/*
 * Converts a colour to and from its hex text and mixes two colours channel by channel.
 */
#include "engine/core/Color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    int digits[8];
    // Only these lengths pass, which also keeps the loop below inside digits[8].
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
    // One digit over 15 equals that digit doubled over 255: for "8", 8/15 = 136/255 = 0.533.
    if (hex.size() == 3) return Color(digits[0] / 15.0f, digits[1] / 15.0f, digits[2] / 15.0f, 1.0f);
    return Color(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f);
}

std::string Color::ToHex() const {
    // Clamping comes first so that each channel prints as exactly two digits: 1.5 gives 255, "ff",
    // and 0.5 gives lround(127.5) = 128, "80".
    auto to8 = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", to8(r), to8(g), to8(b), to8(a));
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

} // namespace Engine
