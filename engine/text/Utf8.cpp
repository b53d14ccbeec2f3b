/*
 * Converts between UTF-8 and code points. The decoder derives a length and a range for the second
 * byte from the lead byte, then consumes continuation bytes until the sequence is complete or one
 * does not fit. The encoder picks one to four bytes by the size of the value.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace Engine::Text {

std::u32string DecodeUtf8(std::string_view text, int* invalidCount) {
    std::u32string out;
    // Each code point uses at least one byte, so this is enough for the whole result.
    out.reserve(text.size());
    int invalid = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b0 = s[i];
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // Expected length and the allowed range of the second byte (this is what
        // rules out overlong forms, surrogates and values above U+10FFFF).
        int length = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
            // E0 followed by less than A0 would encode a value below U+0800; ED followed by more
            // than 9F would be a surrogate.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            out.push_back(ReplacementCharacter);
            ++invalid;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            const uint8_t lower = k == 1 ? lo : 0x80;
            const uint8_t upper = k == 1 ? hi : 0xBF;
            // The offending byte is not consumed: E2 82 41 gives one U+FFFD, then 'A'.
            if (j >= n || s[j] < lower || s[j] > upper) {
                ok = false;
                break;
            }
            // E2 82 AC builds 0x2, 0x82, then 0x20AC.
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        if (ok) {
            out.push_back(cp);
        } else {
            // The bytes consumed so far form one maximal ill-formed subpart.
            out.push_back(ReplacementCharacter);
            ++invalid;
        }
        i = j;
    }
    if (invalidCount) *invalidCount = invalid;
    return out;
}

std::string EncodeUtf8(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t cp : codepoints) {
        // Replacing surrogates and too large values first keeps the output well-formed.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = ReplacementCharacter;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace Engine::Text
