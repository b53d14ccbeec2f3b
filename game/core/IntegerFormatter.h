#pragma once
// The short display form of numbers: 999, 1.23K, 12.3K, 999K, 1.5M, 2.14B.
//
// Below 1000 (every negative number included) the plain decimal text. Otherwise the number is divided
// by a thousand, a million or a billion and cut (never rounded) to three significant digits, written
// without trailing zeros ("1", "1.5", "1.05") and followed by the unit letter drawn at 85 % size
// ("<size=85%>K</size>"). The cut is exact integer arithmetic, so 1150 is 1.15K, never 1.14K.
#include <cstdint>
#include <string>

namespace Orvane {

class IntegerFormatter {
public:
    /// The short text of `value`, with the unit as rich text.
    static std::string FormatToShort(int32_t value);
};

} // namespace Orvane
