/*
 * Turns a UTF-8 string into positioned glyphs, measured in ems so that layout can scale them to
 * any size. Shape decodes the text, strips the markup, normalises control characters, and picks a
 * font and a script for each character. It then cuts each paragraph into runs of uniform font,
 * size, weight and script and has HarfBuzz shape them one by one. Character indices into the
 * cleaned text tie the steps together: fonts, scripts, styles and glyph clusters all refer to
 * them.
 */
#include "engine/text/Shaper.h"

#include "engine/text/Utf8.h"

#include <hb.h>

#include <algorithm>

namespace Engine::Text {
namespace {

constexpr char32_t ZeroWidthJoiner = 0x200D;
// Variation selectors with which a text asks for the plain or the emoji form of the character
// before them.
constexpr char32_t TextSelector = 0xFE0E;
constexpr char32_t EmojiSelector = 0xFE0F;

// Characters that belong to the cluster before them and so take its font:
// combining marks, joiners, variation selectors, skin tones, emoji tags.
bool ContinuesCluster(char32_t cp, hb_unicode_funcs_t* ufuncs) {
    if (cp == ZeroWidthJoiner || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF) ||
        (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F))
        return true;
    switch (hb_unicode_general_category(ufuncs, cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

// Spaces at which a line may break. The figure space 0x2007 and the no-break space 0xA0 are left
// out because they are meant to hold their neighbours together, while 0x200B allows a break
// without showing anything.
bool IsBreakSpace(char32_t cp) {
    return cp == U' ' || cp == 0x200B || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007);
}

// Scripts that say nothing about the writing system; Shape replaces them with the script of the
// neighbouring text.
bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

} // namespace

// Skin tones are excluded because they modify the emoji before them and get their font through
// ContinuesCluster.
bool IsEmojiPresentation(char32_t cp) {
    // Characters whose default presentation is emoji. The supplementary
    // symbol planes are taken whole (the few text-default ones there are
    // missing from letter fonts anyway); the BMP ones are listed.
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return !(cp >= 0x1F3FB && cp <= 0x1F3FF);
    // Must stay sorted, as the loop gives up at the first range that starts above cp. For 0x2600
    // it stops at 0x2614 and returns false.
    static constexpr char32_t Ranges[][2] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    };
    for (const auto& r : Ranges) {
        if (cp < r[0]) return false;
        if (cp <= r[1]) return true;
    }
    return false;
}

// The buffer is created once and reused for every run, so a Shaper must not shape two texts at the
// same time.
Shaper::Shaper() : buffer(hb_buffer_create()) {}

Shaper::~Shaper() {
    hb_buffer_destroy(buffer);
}

ShapedText Shaper::Shape(const FontRegistry& fonts, std::string_view utf8, FontId font, bool richText) {
    ShapedText out;
    out.Regular = font;
    out.Bold = fonts.BoldOf(font);
    const std::u32string decoded = DecodeUtf8(utf8, &out.InvalidUtf8);
    ParsedRichText parsed = ParseRichText(decoded, richText);

    // Tabs become spaces, "\r\n" and lone '\r' become '\n', other controls go.
    {
        // Text and style indices are rebuilt side by side, so a dropped character takes its style
        // entry with it.
        std::u32string text;
        std::vector<uint16_t> styles;
        text.reserve(parsed.Text.size());
        styles.reserve(parsed.Text.size());
        for (size_t i = 0; i < parsed.Text.size(); ++i) {
            char32_t c = parsed.Text[i];
            if (c == U'\r') {
                // Tags are already gone here, so a '\r' and '\n' with a tag between them still
                // count as one line break.
                if (i + 1 < parsed.Text.size() && parsed.Text[i + 1] == U'\n') continue;
                c = U'\n';
            } else if (c == U'\t') {
                c = U' ';
            } else if ((c < 0x20 && c != U'\n') || (c >= 0x7F && c < 0xA0)) {
                continue;
            }
            text.push_back(c);
            styles.push_back(parsed.StyleIndex[i]);
        }
        parsed.Text = std::move(text);
        parsed.StyleIndex = std::move(styles);
    }
    out.Parsed = std::move(parsed);
    const std::u32string& text = out.Parsed.Text;
    const std::vector<RichStyle>& styles = out.Parsed.Styles;
    const size_t n = text.size();

    const Font* regular = fonts.Get(out.Regular);
    const Font* bold = fonts.Get(out.Bold);
    const FontId emojiId = fonts.Emoji();
    const Font* emoji = fonts.Get(emojiId);
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();

    // Holds the text in HarfBuzz's own code point type for the calls in shapeRun.
    codepoints.assign(text.begin(), text.end());

    // Font and script of every character.
    std::vector<FontId> fontOf(n, NoFont);
    std::vector<hb_script_t> scriptOf(n, HB_SCRIPT_COMMON);
    for (size_t i = 0; i < n; ++i) {
        const char32_t cp = text[i];
        if (cp == U'\n') continue;
        const bool isBold = styles[out.Parsed.StyleIndex[i]].Bold;
        const FontId primaryId = isBold ? out.Bold : out.Regular;
        const Font* primary = isBold ? bold : regular;
        const FontId otherId = isBold ? out.Regular : out.Bold;
        const Font* other = isBold ? regular : bold;
        scriptOf[i] = hb_unicode_script(ufuncs, cp);
        // Keeping a whole sequence in one font lets it be shaped together, for example emoji
        // linked by joiners. A line break has no font to pass on, so a mark right after one is
        // treated as a character of its own.
        if (i > 0 && text[i - 1] != U'\n' &&
            (ContinuesCluster(cp, ufuncs) || text[i - 1] == ZeroWidthJoiner)) {
            fontOf[i] = fontOf[i - 1];
            continue;
        }
        const char32_t next = i + 1 < n ? text[i + 1] : 0;
        FontId chosen = NoFont;
        // The order of these tests decides the font: emoji by request or default, then the wanted
        // weight, the other weight, and the emoji font as a last resort. A keycap such as '1',
        // 0xFE0F, 0x20E3 starts in the emoji font if that has a '1', and the two characters after
        // it follow. Break spaces stay in the wanted font even if it lacks them.
        if (emoji && next != TextSelector && (next == EmojiSelector || IsEmojiPresentation(cp)) &&
            emoji->GlyphFor(cp))
            chosen = emojiId;
        else if (primary && (primary->GlyphFor(cp) || IsBreakSpace(cp)))
            chosen = primaryId;
        else if (other && other->GlyphFor(cp))
            chosen = otherId;
        else if (emoji && emoji->GlyphFor(cp))
            chosen = emojiId;
        else
            chosen = primary ? primaryId : (emoji ? emojiId : NoFont);
        // If no font has the character, the fallback still gives it one, so it is shaped as glyph
        // 0 and counted as missing.
        fontOf[i] = chosen;
    }
    // Neutral characters (spaces, digits, punctuation) take the script around them.
    {
        hb_script_t last = HB_SCRIPT_INVALID;
        for (size_t i = 0; i < n; ++i) {
            if (!IsNeutralScript(scriptOf[i])) {
                // Runs once, at the first character with a real script, to fill in the neutral
                // ones before it. In "1. abc" the "1. " becomes Latin this way; neutral characters
                // further on copy the script before them.
                if (last == HB_SCRIPT_INVALID)
                    for (size_t j = 0; j < i; ++j)
                        scriptOf[j] = scriptOf[i];
                last = scriptOf[i];
            } else if (last != HB_SCRIPT_INVALID) {
                scriptOf[i] = last;
            }
        }
    }

    // Shapes the characters from begin up to end, which must share a font, and appends their
    // glyphs to the output. Without a font the run adds nothing.
    auto shapeRun = [&](size_t begin, size_t end) {
        const Font* f = fonts.Get(fontOf[begin]);
        if (!f) return;
        hb_buffer_clear_contents(buffer);
        // Passing the whole text with an offset shows HarfBuzz the characters around the run and
        // makes the cluster values indices into the full text, which the style lookup below
        // depends on.
        hb_buffer_add_codepoints(buffer, codepoints.data(), static_cast<int>(n), static_cast<unsigned>(begin),
                                 static_cast<int>(end - begin));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        // Text with no real script anywhere, such as "123", is shaped as Latin.
        hb_buffer_set_script(buffer, IsNeutralScript(scriptOf[begin]) ? HB_SCRIPT_LATIN : scriptOf[begin]);
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_shape(f->HbFont(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        // Dividing by the units per em gives fractions of the font size: an advance of 1024 at
        // 2048 units is 0.5, so 10 px at a size of 20.
        const float upem = static_cast<float>(f->UnitsPerEm());
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph sg;
            sg.Glyph = info[g].codepoint;
            sg.Font = fontOf[begin];
            sg.Cluster = std::min<uint32_t>(info[g].cluster, static_cast<uint32_t>(n - 1));
            // A ligature has one cluster value for several characters, so it takes the style of
            // the character that value points to, even where the colour changes inside it.
            sg.Style = out.Parsed.StyleIndex[sg.Cluster];
            sg.Advance = static_cast<float>(pos[g].x_advance) / upem;
            sg.OffsetX = static_cast<float>(pos[g].x_offset) / upem;
            sg.OffsetY = static_cast<float>(pos[g].y_offset) / upem;
            sg.Space = IsBreakSpace(text[sg.Cluster]);
            // Glyph 0 is the font's placeholder for a missing character. Spaces are not counted,
            // since nothing of them would be visible.
            if (sg.Glyph == 0 && !sg.Space) ++out.MissingGlyphs;
            out.Glyphs.push_back(sg);
        }
    };

    // An empty text has no lines at all (a label with nothing to show measures 0 x 0).
    size_t paraStart = 0;
    // Runs one step past the last character so that the end of the text closes the final
    // paragraph. A trailing '\n' therefore adds an empty paragraph: "a\n" gives two.
    for (size_t i = 0; n > 0 && i <= n; ++i) {
        if (i < n && text[i] != U'\n') continue;
        ShapedParagraph para;
        para.GlyphBegin = static_cast<uint32_t>(out.Glyphs.size());
        // An empty paragraph takes the style of its own '\n', or of the last character when it
        // lies at the very end, so layout can give it a height.
        para.Style = paraStart < n ? out.Parsed.StyleIndex[paraStart]
                                   : (n > 0 ? out.Parsed.StyleIndex[n - 1] : uint16_t{0});
        // Colour does not change shaping, so runs only split where font, size or script change.
        auto sameShaping = [&](size_t a, size_t b) {
            const RichStyle& x = styles[out.Parsed.StyleIndex[a]];
            const RichStyle& y = styles[out.Parsed.StyleIndex[b]];
            return x.AbsoluteSize == y.AbsoluteSize && x.SizeFactor == y.SizeFactor && x.Bold == y.Bold;
        };
        size_t runStart = paraStart;
        for (size_t j = paraStart; j <= i; ++j) {
            // Script changes are ignored in the emoji font, because a sequence may mix scripts and
            // splitting it would keep its parts from combining.
            if (j < i && fontOf[j] == fontOf[runStart] && sameShaping(j, runStart) &&
                (scriptOf[j] == scriptOf[runStart] || fontOf[j] == emojiId))
                continue;
            // The step where j equals i closes the last run; in an empty paragraph the run has no
            // length and nothing is shaped.
            if (j > runStart) shapeRun(runStart, j);
            runStart = j;
        }
        para.GlyphEnd = static_cast<uint32_t>(out.Glyphs.size());
        out.Paragraphs.push_back(para);
        paraStart = i + 1;
    }
    return out;
}

} // namespace Engine::Text
