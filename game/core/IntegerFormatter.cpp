/*
 * Shortens a number by picking a unit, scaling so that one integer division leaves three
 * significant digits, then joining the whole part, the trimmed fraction and the suffix.
 */
#include "game/core/IntegerFormatter.h"

#include <fmt/format.h>

namespace Orvane {

std::string IntegerFormatter::FormatToShort(int32_t value) {
    if (value < 1000) return fmt::format("{}", value);
    const int64_t v = value;
    int64_t unit = 1000;
    const char* suffix = "<size=85%>K</size>";
    if (v >= 1000000000) {
        unit = 1000000000;
        suffix = "<size=85%>B</size>";
    } else if (v >= 1000000) {
        unit = 1000000;
        suffix = "<size=85%>M</size>";
    }
    // Three significant digits of v / unit, cut: hundredths below 10, tenths below 100, else units.
    int64_t scale = 1;
    if (v < 10 * unit)
        scale = 100;
    else if (v < 100 * unit)
        scale = 10;
    // 1234567 has scale 100, so cut is 123 and the text 1.23M. The product needs 64 bits:
    // 2147483647 * 100 overflows 32.
    const int64_t cut = v * scale / unit;
    const int64_t whole = cut / scale;
    int64_t fraction = cut % scale;
    std::string text = fmt::format("{}", whole);
    if (fraction != 0) {
        // 1050 leaves fraction 5, which must be padded to 05 or it would read 1.5K.
        std::string digits = scale == 100 ? fmt::format("{:02}", fraction) : fmt::format("{}", fraction);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        text += '.';
        text += digits;
    }
    return text + suffix;
}

} // namespace Orvane
