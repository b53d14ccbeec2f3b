#pragma once
// Turns a label's text into shaped glyphs, independent of size: decode UTF-8,
// apply rich text, split into paragraphs at '\n', pick a font per character
// cluster (colour emoji font for emoji, the style's face for the rest, the
// other face for what it lacks), split into runs of one font, style and
// script, and shape every run with HarfBuzz. Positions are in em, so one
// result serves every size and rectangle.
#include "engine/text/FontRegistry.h"
#include "engine/text/RichText.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct hb_buffer_t;

namespace Engine::Text {

struct ShapedGlyph {
    uint32_t Glyph = 0;
    FontId Font = NoFont;
    uint16_t Style = 0;   ///< index into ShapedText::Parsed.Styles
    uint32_t Cluster = 0; ///< index of the cluster's first character in Parsed.Text
    float Advance = 0;    ///< em
    float OffsetX = 0;    ///< em
    float OffsetY = 0;    ///< em, up
    bool Space = false;   ///< a break opportunity (space, tab, zero-width space)
};

struct ShapedParagraph {
    uint32_t GlyphBegin = 0, GlyphEnd = 0;
    uint16_t Style = 0; ///< style at the paragraph's start (sizes an empty line)
};

struct ShapedText {
    ParsedRichText Parsed;
    std::vector<ShapedGlyph> Glyphs;
    std::vector<ShapedParagraph> Paragraphs;
    FontId Regular = NoFont; ///< the style's face and its bold face
    FontId Bold = NoFont;
    int MissingGlyphs = 0;
    int InvalidUtf8 = 0;
};

/// True for characters that are drawn as colour emoji unless a text selector follows.
bool IsEmojiPresentation(char32_t cp);

class Shaper {
public:
    Shaper();
    ~Shaper();
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    /// Shapes text with font (and its bold face for <b>); never fails.
    ShapedText Shape(const FontRegistry& fonts, std::string_view text, FontId font, bool richText);

private:
    hb_buffer_t* buffer = nullptr;
    std::vector<uint32_t> codepoints;
};

} // namespace Engine::Text
