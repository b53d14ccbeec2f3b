#pragma once
// Rich-text markup of labels. Supported tags (names are case-insensitive):
//   <b> ... </b>                       bold face of the label's font
//   <size=NN%> ... </size>             NN percent of the enclosing size (nesting multiplies)
//   <size=NN> or <size=NNpx> ...       absolute size in px per em
//   <color=#rrggbb> / <color=#rrggbbaa> / <color=name> ... </color>
// Tags nest; a closing tag ends the innermost open tag of its kind. A tag left
// open runs to the end of the text. Anything else that looks like a tag (an
// unknown name, a bad value, a closing tag with nothing open) is kept as
// literal text and reported in Malformed. With rich text off, every character
// is literal. Parsing works on code points (see Utf8.h) and never fails.
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Text {

/// The style a run of characters carries after the markup is applied.
struct RichStyle {
    float AbsoluteSize = 0; ///< px per em set by <size=NN>; 0 = the label's size
    float SizeFactor = 1;   ///< product of the <size=NN%> tags inside the absolute one
    bool Bold = false;
    bool HasColor = false; ///< false = the label's colour
    glm::vec4 Color{1, 1, 1, 1};

    bool operator==(const RichStyle&) const = default;
    /// Size in px for a label of baseSize px.
    float SizeFor(float baseSize) const { return (AbsoluteSize > 0 ? AbsoluteSize : baseSize) * SizeFactor; }
};

struct ParsedRichText {
    std::u32string Text;                ///< visible code points, tags removed
    std::vector<uint16_t> StyleIndex;   ///< one per code point of Text, into Styles
    std::vector<RichStyle> Styles;      ///< Styles[0] is the plain style
    std::vector<std::string> Malformed; ///< tag-like pieces kept literally (UTF-8)
};

/// Applies the markup of text; with richText false every character is literal.
ParsedRichText ParseRichText(std::u32string_view text, bool richText);

/// Reads "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; false when it is none of them.
bool ParseColor(std::string_view value, glm::vec4& out);

} // namespace Engine::Text
