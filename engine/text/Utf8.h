#pragma once
// UTF-8 decoding for the text system. Decoding never fails: every ill-formed
// sequence (stray continuation byte, truncated or overlong sequence, surrogate,
// value above U+10FFFF) becomes one U+FFFD per maximal ill-formed subpart, the
// way browsers do it, so a broken string still shows where it is broken.
#include <string>
#include <string_view>

namespace Engine::Text {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// Decodes UTF-8 into code points; counts replaced sequences into *invalidCount when given.
std::u32string DecodeUtf8(std::string_view text, int* invalidCount = nullptr);

/// Encodes code points as UTF-8 (values that are not scalar values become U+FFFD).
std::string EncodeUtf8(std::u32string_view codepoints);

} // namespace Engine::Text
