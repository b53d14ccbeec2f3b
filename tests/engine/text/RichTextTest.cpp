/*
 * Parses marked-up strings and checks the visible text, the style of each character and the list
 * of rejected tags. Input is decoded to code points first, and each visible character then has an
 * index into a table of styles, where entry 0 is the unstyled default. Most checks find a
 * character in the visible text and inspect its style, so the test strings use distinct letters.
 * Colour values are also tested directly.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

using namespace Engine::Text;

namespace {

ParsedRichText Parse(const char* s, bool rich = true) {
    return ParseRichText(DecodeUtf8(s), rich);
}

// Finds the first occurrence of c, so c must be present and should occur once. The reference
// points into p; with a temporary p it is valid only until the end of the full expression.
const RichStyle& StyleAt(const ParsedRichText& p, char32_t c) {
    const size_t i = p.Text.find(c);
    EXPECT_NE(i, std::u32string::npos) << "missing character";
    return p.Styles[p.StyleIndex[i]];
}

} // namespace

TEST(RichText, OffShowsEveryTagLiterally) {
    const auto p = Parse("<b>x</b> <size=50%>y</size>", false);
    EXPECT_EQ(EncodeUtf8(p.Text), "<b>x</b> <size=50%>y</size>");
    for (uint16_t s : p.StyleIndex)
        EXPECT_EQ(s, 0);
    EXPECT_TRUE(p.Malformed.empty());
}

TEST(RichText, TagsNestAndCloseTheInnermostOfTheirKind) {
    // Each closing tag undoes just its own kind: e has lost the colour but is still bold at half
    // size, and f is bold at full size.
    const auto p = Parse("a<b>b<size=50%>c<color=#ff000080>d</color>e</size>f</b>g");
    EXPECT_EQ(EncodeUtf8(p.Text), "abcdefg");
    EXPECT_EQ(StyleAt(p, 'a'), RichStyle{});
    EXPECT_TRUE(StyleAt(p, 'b').Bold);
    EXPECT_FLOAT_EQ(StyleAt(p, 'b').SizeFactor, 1);
    EXPECT_FLOAT_EQ(StyleAt(p, 'c').SizeFactor, 0.5f);
    const RichStyle& d = StyleAt(p, 'd');
    EXPECT_TRUE(d.Bold && d.HasColor);
    EXPECT_FLOAT_EQ(d.SizeFactor, 0.5f);
    EXPECT_NEAR(d.Color.r, 1, 1e-6);
    EXPECT_NEAR(d.Color.a, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(StyleAt(p, 'e').HasColor);
    EXPECT_FLOAT_EQ(StyleAt(p, 'f').SizeFactor, 1);
    EXPECT_EQ(StyleAt(p, 'g'), RichStyle{});

    // Out of order: </b> ends the bold even though a size is open inside it.
    const auto q = Parse("<b><size=50%>x</b>y</size>z");
    EXPECT_TRUE(StyleAt(q, 'x').Bold);
    EXPECT_FALSE(StyleAt(q, 'y').Bold);
    EXPECT_FLOAT_EQ(StyleAt(q, 'y').SizeFactor, 0.5f);
    EXPECT_EQ(StyleAt(q, 'z'), RichStyle{});

    // A tag left open runs to the end.
    EXPECT_TRUE(StyleAt(Parse("<B>open"), 'n').Bold);
}

TEST(RichText, SizeForms) {
    // base is the label's own size, which percentages refer to; expected is the size in effect at
    // x.
    struct Case {
        const char* text;
        float base, expected;
    };
    // Nested percentages multiply: 40 * 0.5 * 0.5 = 10. An absolute size replaces the base and any
    // outer percentage, so 99 has no influence in the two rows that use it.
    const Case cases[] = {
        {"<size=85%>x", 40, 34},           {"<size=40>x", 10, 40},
        {"<size=40px>x", 10, 40},          {"<size=12.5>x", 10, 12.5f},
        {"<size=50%><size=50%>x", 40, 10}, {"<size=20><size=50%>x", 99, 10},
        {"<size=50%><size=20>x", 99, 20},  {"<size=\"75%\">x", 40, 30},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StyleAt(Parse(c.text), 'x').SizeFor(c.base), c.expected) << c.text;
}

TEST(RichText, MalformedTagsStayLiteral) {
    const char* malformed[] = {
        "<size=abc>x",     "<size=>x",      "<size=-5>x",    "<size=0>x", "<size=5000%>x", "<size=50%%>x",
        "<color=#12345>x", "<color=#ggg>x", "<color=nope>x", "<color=>x", "</b>x",         "</size>x",
        "</color>x",       "<i>x</i>",      "<b=1>x",        "<bold>x",
    };
    // A rejected tag must stay visible, be reported and leave the style untouched, all three at
    // once.
    for (const char* s : malformed) {
        const auto p = Parse(s);
        EXPECT_EQ(EncodeUtf8(p.Text), s) << s;
        EXPECT_FALSE(p.Malformed.empty()) << s;
        for (uint16_t st : p.StyleIndex)
            EXPECT_EQ(st, 0) << s;
    }
    // Not tags at all: kept, and not reported.
    for (const char* s : {"a < b > c", "<3", "x<", "<>", "1 <2> 3", "<Уровень>"}) {
        // In these strings "<" is followed by a space, a digit, a Cyrillic letter, ">" or nothing,
        // while the reported ones above go on with a Latin letter or a slash.
        const auto p = Parse(s);
        EXPECT_EQ(EncodeUtf8(p.Text), s) << s;
        EXPECT_TRUE(p.Malformed.empty()) << s;
    }
    // A stray '<' before a real tag does not swallow it.
    const auto p = Parse("<<b>x");
    EXPECT_EQ(EncodeUtf8(p.Text), "<x");
    EXPECT_TRUE(StyleAt(p, 'x').Bold);
}

TEST(RichText, Colors) {
    glm::vec4 c;
    ASSERT_TRUE(ParseColor("#FF8000", c));
    // Hex 80 is 128, and without alpha digits the colour is opaque.
    EXPECT_EQ(c, glm::vec4(1, 128 / 255.0f, 0, 1));
    ASSERT_TRUE(ParseColor("#ff800040", c));
    EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
    ASSERT_TRUE(ParseColor("#fff", c));
    EXPECT_EQ(c, glm::vec4(1, 1, 1, 1));
    ASSERT_TRUE(ParseColor("Blue", c));
    EXPECT_EQ(c, glm::vec4(0, 0, 1, 1));
    // Three, six and eight digits are accepted above; four are not, and the leading # is required.
    EXPECT_FALSE(ParseColor("#ff80", c));
    EXPECT_FALSE(ParseColor("ff8000", c));
}
