/*
 * Pins down how UTF-8 decoding treats broken input and that encoding reverses decoding for valid
 * text. A table of byte strings is decoded, and both the code points and the number of replaced
 * sequences are compared. The second test goes the other way and also feeds the encoder values
 * that are not legal code points.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace Engine::Text;

TEST(Utf8, DecodesAndReplacesIllFormedSequences) {
    constexpr char32_t R = ReplacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
        int invalid;
    };
    // A cut-off but so far valid sequence collapses into one replacement (F0 9F 98 gives one),
    // while bytes that can never start or continue a legal sequence are replaced one by one (E0 80
    // AF gives three, since 80 may not follow E0).
    const Case cases[] = {
        {"valid mixed widths", "A\xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", U"A\u0436\u20AC\U0001F600", 0},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}, 1},
        {"overlong slash", "\xC0\xAF", {R, R}, 2},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, 3},
        {"surrogate half", "\xED\xA0\x80", {R, R, R}, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, 4},
        {"truncated at the end", "a\xF0\x9F\x98", {U'a', R}, 1},
        {"truncated before ascii", "\xE2\x82x", {R, U'x'}, 1},
        {"invalid lead bytes", "\xFF\xFE", {R, R}, 2},
        {"embedded nul kept", std::string("a\0b", 3), {U'a', 0, U'b'}, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a decoder that never writes the count fail even the cases that
        // expect 0.
        int invalid = -1;
        EXPECT_EQ(DecodeUtf8(c.bytes, &invalid), c.expected) << c.name;
        EXPECT_EQ(invalid, c.invalid) << c.name;
    }
}

TEST(Utf8, EncodeRoundTripsValidText) {
    for (const char* s : {"", "Level 12", "Уровень", "🪙💎⭐", "a\u0301"})
        EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
    // A lone surrogate and a value past 10FFFF each become the three bytes of U+FFFD, so the
    // output remains valid UTF-8.
    EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}
