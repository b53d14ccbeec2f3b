/*
 * Lays out strings with a TextSystem and checks the resulting quads, lines and flags: markup, font
 * choice per character, wrapping, alignment, best fit, overflow, measuring and caching. Most tests
 * go through one shared TextSystem, so its atlas, caches and counters carry over from test to
 * test, and counters are compared as differences. Tests that need a changed emoji font or a tiny
 * atlas build their own system instead. Expected values often come from a second, unconstrained
 * layout of the same text rather than from fixed font metrics.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/LayoutEngine.h"
#include "engine/text/Text.h"

#include <cmath>
#include <random>

using namespace Engine::Text;

namespace {

// As a side of the rectangle this means no limit: no wrapping for the width, no overflow for the
// height.
constexpr float Inf = std::numeric_limits<float>::infinity();

// Owns the TextSystem for the whole suite: it is created before the first test and deleted after
// the last. A test that changes lasting state in it, such as the emoji font, would affect the
// tests that follow.
class TextLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() { text = new TextSystem(); }
    static void TearDownTestSuite() {
        delete text;
        text = nullptr;
    }
    static TextSystem* text;

    // With the default rectangle the text is laid out unwrapped at its natural size, which is how
    // the tests get their reference widths and heights.
    static std::shared_ptr<const TextLayout> Lay(std::string_view s, TextStyle style = {},
                                                 glm::vec2 rect = {Inf, Inf}) {
        return text->Layout(s, style, rect);
    }
    static FontId Regular() { return text->Fonts().Find("DejaVu Sans"); }
    static FontId Bold() { return text->Fonts().Find("DejaVu Sans Bold"); }
    static FontId Emoji() { return text->Fonts().Emoji(); }
    static uint32_t GlyphOf(FontId f, char32_t c) { return text->Fonts().Get(f)->GlyphFor(c); }
};

TextSystem* TextLayoutTest::text = nullptr;

// Every non-space glyph of the unwrapped text appears once, in order, across the lines.
void ExpectSameGlyphSequence(const TextLayout& wrapped, const TextLayout& single) {
    // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(wrapped.Quads.size(), single.Quads.size());
    for (size_t i = 0; i < single.Quads.size(); ++i) {
        EXPECT_EQ(wrapped.Quads[i].Glyph, single.Quads[i].Glyph) << i;
        EXPECT_EQ(wrapped.Quads[i].Font, single.Quads[i].Font) << i;
    }
}

} // namespace

TEST_F(TextLayoutTest, RichTextOnUsesBoldFaceAndColours) {
    TextStyle style;
    style.Color = {0, 1, 0, 0.5f};
    const auto on = Lay("<b>Bold</b>plain<color=#ff0000>R</color>", style);
    // Tags take up no quads: 4 for "Bold", 5 for "plain" and 1 for "R".
    ASSERT_EQ(on->Quads.size(), 10u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(on->Quads[i].Font, Bold()) << i;
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(on->Quads[i].Font, Regular()) << i;
    EXPECT_EQ(on->Quads[0].Glyph, GlyphOf(Bold(), 'B'));
    EXPECT_EQ(on->Quads[4].Color, glm::vec4(0, 1, 0, 0.5f)) << "plain text takes the label colour";
    EXPECT_EQ(on->Quads[9].Color, glm::vec4(1, 0, 0, 0.5f)) << "tag colour, label alpha";
    EXPECT_FALSE(on->Quads[9].IsColor);
}

TEST_F(TextLayoutTest, RichTextOffShowsTagsAsText) {
    TextStyle style;
    style.RichText = false;
    const auto off = Lay("<b>Bold</b>", style);
    // With markup off the tags count as well: 3 + 4 + 4 characters.
    ASSERT_EQ(off->Quads.size(), 11u);
    const char32_t expected[] = U"<b>Bold</b>";
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(off->Quads[i].Font, Regular()) << i;
        EXPECT_EQ(off->Quads[i].Glyph, GlyphOf(Regular(), expected[i])) << i;
    }
}

TEST_F(TextLayoutTest, SizeTagsScaleGlyphsAndLines) {
    TextStyle style;
    style.Size = 40;
    // Both tags come to 20 here: 50% of the label's 40, and an absolute 20. That is why both small
    // letters are compared with half the height of the first.
    const auto l = Lay("H<size=50%>H</size><size=20>H</size>", style);
    ASSERT_EQ(l->Quads.size(), 3u);
    EXPECT_NEAR(l->Quads[1].H, l->Quads[0].H * 0.5f, 1.0f);
    EXPECT_NEAR(l->Quads[2].H, l->Quads[0].H * 0.5f, 1.0f);
    // Same baseline: the bottoms of the three H line up.
    EXPECT_NEAR(l->Quads[1].Y + l->Quads[1].H, l->Quads[0].Y + l->Quads[0].H, 1.0f);
    // A line of small text only is shorter than a line of full-size text.
    const auto small = Lay("<size=50%>H</size>", style);
    EXPECT_NEAR(small->Size.y, l->Size.y * 0.5f, 1.0f);
}

TEST_F(TextLayoutTest, MalformedTagsAreDrawnLiterally) {
    Engine::Log::Capture log;
    const auto l = Lay("<size=abc>x</i>");
    // Both tags are kept in full: 10 characters for the bad size tag, 1 for x and 4 for the
    // closing tag that matches nothing.
    EXPECT_EQ(l->Quads.size(), 15u);
    EXPECT_EQ(l->Quads[0].Glyph, GlyphOf(Regular(), '<'));
    EXPECT_TRUE(log.Contains("'<size=abc>' shown as text"));
    EXPECT_TRUE(log.Contains("'</i>' shown as text"));
}

TEST_F(TextLayoutTest, CyrillicShapesWithDejaVu) {
    for (const char* s : {"Уровень", "Уровень 12", "<b>Ежедневные задания</b>"}) {
        const auto l = Lay(s);
        EXPECT_EQ(l->MissingGlyphs, 0) << s;
        EXPECT_FALSE(l->Quads.empty()) << s;
        for (const GlyphQuad& q : l->Quads) {
            EXPECT_TRUE(q.Font == Regular() || q.Font == Bold()) << s;
            // Glyph 0 is the font's box for characters it does not have.
            EXPECT_NE(q.Glyph, 0u) << s;
            EXPECT_FALSE(q.IsColor) << s;
        }
    }
    EXPECT_EQ(Lay("Уровень")->Quads.size(), 7u);
}

TEST_F(TextLayoutTest, EmojiComeFromTheColourFont) {
    TextStyle style;
    style.Color = {1, 0, 0, 0.75f};
    // The selector U+FE0F must not produce a quad of its own, and neither a bold tag nor a colour
    // tag may move the emoji to another font or tint it.
    for (const char* s : {"🪙", "💎", "⭐", "⭐\uFE0F", "<b>💎</b>", "<color=#00ff00>🪙</color>"}) {
        const auto l = Lay(s, style);
        ASSERT_EQ(l->Quads.size(), 1u) << s;
        const GlyphQuad& q = l->Quads[0];
        EXPECT_EQ(q.Font, Emoji()) << s;
        EXPECT_TRUE(q.IsColor) << s;
        EXPECT_EQ(q.Color, glm::vec4(1, 1, 1, 0.75f)) << s << ": colour glyphs are not tinted, only faded";
        EXPECT_EQ(l->MissingGlyphs, 0) << s;
        EXPECT_NEAR(q.H, 32 * 1.17f, 3) << s;
    }
    // Mixed: the emoji run and the letter runs each use their font, on one baseline.
    const auto mixed = Lay("🪙 120 💎");
    // Spaces move the pen but make no quad, so two emoji and three digits give five.
    ASSERT_EQ(mixed->Quads.size(), 5u);
    EXPECT_EQ(mixed->Quads[0].Font, Emoji());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(mixed->Quads[i].Font, Regular());
    EXPECT_EQ(mixed->Quads[4].Font, Emoji());
    EXPECT_EQ(mixed->Lines.size(), 1u);
    // A text selector asks for the letter font's form, where it has one.
    const auto textForm = Lay("\u2615\uFE0E");
    ASSERT_FALSE(textForm->Quads.empty());
    EXPECT_EQ(textForm->Quads[0].Font, Regular());
    // Letters the letter font lacks but the emoji font has (keycap digits use both).
    const auto keycap = Lay("1\uFE0F\u20E3");
    ASSERT_FALSE(keycap->Quads.empty());
    EXPECT_TRUE(keycap->Quads[0].IsColor);
}

// Uses its own TextSystem, since removing the emoji font from the shared one would break the other
// emoji tests.
TEST(TextEmojiMissing, EmojiFallBackToBoxesWithoutCrashing) {
    TextSystem text;
    text.Fonts().SetEmoji(NoFont);
    const auto l = text.Layout("💎 5", {}, {Inf, Inf});
    ASSERT_EQ(l->Quads.size(), 2u) << "a box for the gem, then the digit";
    EXPECT_EQ(l->MissingGlyphs, 1);
    for (const GlyphQuad& q : l->Quads)
        EXPECT_FALSE(q.IsColor);
    EXPECT_EQ(l->Quads[0].Glyph, 0u);
    EXPECT_GT(l->Quads[0].W, 5);
}

TEST_F(TextLayoutTest, InvalidUtf8AndRandomBytesAreSafe) {
    const auto l = Lay("ab\xC3\x28\xF0\x9F\x92");
    // C3 is a lead byte, but 28 is a plain "(", so C3 alone becomes one replacement character and
    // the bracket survives. F0 9F 92 is a four-byte sequence cut short and becomes a single
    // replacement. The result is a, b, U+FFFD, "(", U+FFFD: five quads, two errors.
    EXPECT_EQ(l->InvalidUtf8, 2);
    ASSERT_EQ(l->Quads.size(), 5u);
    EXPECT_EQ(l->Quads[2].Glyph, GlyphOf(Regular(), 0xFFFD));
    EXPECT_EQ(l->MissingGlyphs, 0);

    // Random bytes biased towards markup and multi-byte leads, in a small box with every mode.
    std::mt19937 rng(1234);
    const char alphabet[] = "<>/=%#bsizecolr 0123456789aF\n\t\r\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\x8E\x80\xFF";
    Engine::Log::Capture quiet;
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error); // the garbage is expected to be reported
    for (int i = 0; i < 400; ++i) {
        std::string s;
        const int n = static_cast<int>(rng() % 60);
        // The index range leaves out the literal's terminating zero. A length of 0 is possible
        // too, so the empty string is among the inputs.
        for (int k = 0; k < n; ++k)
            s.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
        TextStyle style;
        // The divisors 3, 4 and 5 share no factor, so every combination of overflow mode, best fit
        // and wrapping comes up within 60 rounds. Round 0, for example, has mode 0 with best fit
        // on and wrapping off.
        style.Overflow = static_cast<OverflowMode>(i % 3);
        style.BestFit = i % 4 == 0;
        style.Wrap = i % 5 != 0;
        style.MaxSize = 40;
        const auto r = text->Layout(s, style, {120, 60});
        // A line refers to its quads by index range, so a range that runs past the end would make
        // whoever draws the line read out of bounds.
        for (const TextLine& line : r->Lines)
            ASSERT_LE(line.FirstQuad + line.QuadCount, int(r->Quads.size()));
        for (const GlyphQuad& q : r->Quads) {
            ASSERT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y) && q.W > 0 && q.H > 0);
            // Glyphs without an image have page -1 in the atlas; they must be dropped during
            // layout and never reach the quads.
            ASSERT_GE(q.Page, 0);
        }
    }
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
    EXPECT_TRUE(quiet.Contains("ill-formed UTF-8"));
}

TEST_F(TextLayoutTest, WrappingKeepsLinesInsideAndNeverSplitsGlyphs) {
    const char* paragraph =
        "Destroy cubes, collect gems and climb the ranks to unlock new balls. Уничтожай кубы и собирай "
        "кристаллы! 🪙 1.23<size=85%>K</size> and <b>bold words</b> too.";
    TextStyle style;
    style.Size = 24;
    // The unwrapped layout is the reference: wrapping may move glyphs but must not drop, repeat,
    // reorder or replace them.
    const auto single = Lay(paragraph, style);
    ASSERT_EQ(single->Lines.size(), 1u);
    for (float width : {60.0f, 97.0f, 150.0f, 333.0f, 10000.0f}) {
        const auto l = Lay(paragraph, style, {width, Inf});
        SCOPED_TRACE(width);
        ExpectSameGlyphSequence(*l, *single);
        for (const TextLine& line : l->Lines) {
            EXPECT_LE(line.Width, width + 0.01f);
            for (int i = line.FirstQuad; i < line.FirstQuad + line.QuadCount; ++i) {
                const GlyphQuad& q = l->Quads[i];
                EXPECT_GE(q.X, -1.0f);
                // Ink is given more room than the line width, because a glyph's image may reach
                // slightly beyond its advance and quads are snapped to pixels.
                EXPECT_LE(q.X + q.W, width + 1.5f) << "glyph ink leaves the line";
                EXPECT_GT(q.Y + q.H, line.Top - 2);
                EXPECT_LT(q.Y, line.Top + line.Height + 2);
            }
        }
        if (width >= 10000) {
            EXPECT_EQ(l->Lines.size(), 1u);
        }
        // The height is unlimited, so here Fits says whether words stayed whole. Wrapping between
        // words still counts as fitting; breaking inside a word does not.
        EXPECT_EQ(l->Fits, width >= 150) << "words longer than 60 or 97 px must be broken";
    }
}

TEST_F(TextLayoutTest, WordsBreakOnlyWhenWiderThanTheLine) {
    TextStyle style;
    style.Size = 20;
    // The measured width of a short word serves as the unit for the rectangles below, so the test
    // does not depend on exact font metrics.
    const float aa = Lay("aa", style)->Size.x;
    // Room for one word but not two: they go on separate lines, unbroken.
    const auto two = Lay("aa bb", style, {aa * 1.5f, Inf});
    ASSERT_EQ(two->Lines.size(), 2u);
    EXPECT_EQ(two->Lines[0].QuadCount, 2);
    EXPECT_EQ(two->Lines[1].QuadCount, 2);
    EXPECT_TRUE(two->Fits);
    // A long word is broken between glyphs, filling each line.
    const auto longWord = Lay("Supercalifragilistic", style, {aa * 2.2f, Inf});
    // The line holds about 4.4 letters as wide as "a", so 20 letters need at least four lines even
    // though i and l are narrow.
    EXPECT_GE(longWord->Lines.size(), 4u);
    EXPECT_FALSE(longWord->Fits);
    for (const TextLine& line : longWord->Lines)
        EXPECT_GE(line.QuadCount, 1);
    // Narrower than one glyph: one glyph per line, and it ends.
    const auto narrow = Lay("WWW", style, {3, Inf});
    // Each line must take at least one glyph even if it does not fit; otherwise the breaking loop
    // would make no progress.
    EXPECT_EQ(narrow->Lines.size(), 3u);
    // Wrapping off: one line however narrow.
    style.Wrap = false;
    EXPECT_EQ(Lay("aa bb cc", style, {5, Inf})->Lines.size(), 1u);
    // Hard breaks, empty lines and spaces-only lines keep their height.
    style.Wrap = true;
    const auto breaks = Lay("a\n\nb\n   \nc\r\nd", style);
    // The six lines are a, an empty one, b, one of spaces, c and d. The pair \r\n counts as one
    // break, not two.
    ASSERT_EQ(breaks->Lines.size(), 6u);
    EXPECT_EQ(breaks->Lines[1].QuadCount, 0);
    EXPECT_NEAR(breaks->Lines[1].Height, breaks->Lines[0].Height, 0.01f);
    EXPECT_NEAR(breaks->Size.y, breaks->Lines[0].Height * 6, 0.1f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    TextStyle style;
    style.Size = 20;
    const glm::vec2 rect{300, 200};
    // Natural width and, below, natural height; the expected offsets are worked out from the space
    // they leave in the rectangle.
    const float w = Lay("Level 12", style)->Size.x;
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float x, top;
    };
    const float lineH = Lay("Level 12", style)->Size.y;
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
        {HorizontalAlign::Center, VerticalAlign::Middle, (300 - w) / 2, (200 - lineH) / 2},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 300 - w, 200 - lineH},
    };
    for (const Case& c : cases) {
        style.HAlign = c.h;
        style.VAlign = c.v;
        const auto l = Lay("Level 12", style, rect);
        ASSERT_EQ(l->Lines.size(), 1u);
        // Snapping to whole pixels can shift a line by up to half a pixel: a centred line of width
        // 81 would belong at 109.5 and lands on a neighbouring whole number.
        EXPECT_NEAR(l->Lines[0].X, c.x, 0.51f);
        EXPECT_NEAR(l->Lines[0].Top, c.top, 0.51f);
        // Pixel snapping: 1:1 glyphs sit on whole pixels.
        for (const GlyphQuad& q : l->Quads) {
            EXPECT_EQ(q.X, std::round(q.X));
            EXPECT_EQ(q.Y, std::round(q.Y));
        }
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        glm::vec2 rect;
        bool wrap;
    };
    const Case cases[] = {
        {"Level 12", {200, 60}, false},
        {"Best fit text in a box", {250, 150}, true},
        {"Уровень пройден! Забери награду 💎", {300, 90}, true},
        {"Tiny", {40, 400}, true},
        {"<size=60%>Small</size> and big", {280, 70}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.Wrap = c.wrap;
        style.BestFit = true;
        style.MinSize = 6;
        style.MaxSize = 120;
        const auto fit = Lay(c.text, style, c.rect);
        const float s = fit->UsedSize;
        // A result strictly between the limits shows that the search stopped because of the
        // rectangle, not because it ran into the minimum or maximum.
        ASSERT_GT(s, 6);
        ASSERT_LT(s, 120);
        EXPECT_TRUE(fit->Fits);
        EXPECT_LE(fit->Size.x, c.rect.x + 0.01f);
        EXPECT_LE(fit->Size.y, c.rect.y + 0.01f);
        // The found size is laid out again without best fit, so the search must agree with an
        // ordinary layout: this size fits, and one unit more does not.
        style.BestFit = false;
        style.Size = s;
        EXPECT_TRUE(Lay(c.text, style, c.rect)->Fits);
        style.Size = s + 1;
        EXPECT_FALSE(Lay(c.text, style, c.rect)->Fits) << "size " << s + 1 << " fits too";
    }
    // Nothing fits: the minimum size is used; everything fits: the maximum.
    TextStyle style;
    style.BestFit = true;
    style.MinSize = 10;
    style.MaxSize = 30;
    // The minimum is used even though the text still does not fit at that size, so best fit alone
    // does not guarantee that Fits is true.
    EXPECT_EQ(Lay("Much too long for this", style, {20, 5})->UsedSize, 10);
    EXPECT_EQ(Lay("ok", style, {1000, 1000})->UsedSize, 30);
}

TEST_F(TextLayoutTest, OverflowModes) {
    const char* text = "one two three four five six seven eight nine ten";
    TextStyle style;
    style.Size = 20;
    const glm::vec2 rect{120, 60};
    const auto all = Lay(text, style, rect);
    ASSERT_GT(all->Lines.size(), 3u);
    EXPECT_GT(all->Size.y, rect.y);
    EXPECT_FALSE(all->Truncated);
    // When nothing is cut, the preferred height is simply the height of the laid out text; the
    // truncated layout below must still report this same value.
    EXPECT_FLOAT_EQ(all->PreferredHeight, all->Size.y);

    style.Overflow = OverflowMode::Truncate;
    const auto cut = Lay(text, style, rect);
    EXPECT_TRUE(cut->Truncated);
    EXPECT_LE(cut->Size.y, rect.y);
    EXPECT_EQ(cut->Lines.size(), static_cast<size_t>(rect.y / all->Lines[0].Height));
    EXPECT_FLOAT_EQ(cut->PreferredHeight, all->Size.y);
    for (size_t i = 0; i < cut->Lines.size(); ++i)
        EXPECT_EQ(cut->Lines[i].QuadCount, all->Lines[i].QuadCount);

    style.Overflow = OverflowMode::Ellipsis;
    const auto dots = Lay(text, style, rect);
    // The ellipsis replaces the end of the last visible line instead of adding a line, and that
    // line must be shortened until the ellipsis fits the width too.
    ASSERT_EQ(dots->Lines.size(), cut->Lines.size());
    const TextLine& last = dots->Lines.back();
    EXPECT_LE(last.Width, rect.x + 0.01f);
    EXPECT_EQ(dots->Quads[last.FirstQuad + last.QuadCount - 1].Glyph, GlyphOf(Regular(), 0x2026));

    // Unwrapped and too wide: cut with an ellipsis inside the width.
    style.Wrap = false;
    // The height has room to spare, so it is the width alone that causes the cut.
    const auto line = Lay(text, style, {150, 100});
    ASSERT_EQ(line->Lines.size(), 1u);
    EXPECT_TRUE(line->Truncated);
    EXPECT_LE(line->Lines[0].Width, 150.01f);
    EXPECT_EQ(line->Quads.back().Glyph, GlyphOf(Regular(), 0x2026));

    // No room for even one line: nothing is shown.
    style.Overflow = OverflowMode::Truncate;
    EXPECT_TRUE(Lay(text, style, {150, 3})->Quads.empty());
}

TEST_F(TextLayoutTest, MeasureGivesPreferredSize) {
    TextStyle style;
    style.Size = 20;
    const auto one = Lay("collect gems", style);
    const glm::vec2 free = text->Measure("collect gems", style);
    EXPECT_FLOAT_EQ(free.x, one->Size.x);
    EXPECT_FLOAT_EQ(free.y, one->Size.y);
    // At 70% of the full width the two words no longer fit side by side, so the height doubles
    // while the reported width stays that of the unwrapped text.
    const glm::vec2 narrow = text->Measure("collect gems", style, free.x * 0.7f);
    EXPECT_FLOAT_EQ(narrow.x, free.x) << "preferred width is the unwrapped width";
    EXPECT_FLOAT_EQ(narrow.y, free.y * 2);
    // An entirely empty string has no height, unlike an empty line inside a text, which keeps its
    // full height.
    EXPECT_EQ(text->Measure("", style), glm::vec2(0, 0));
}

TEST_F(TextLayoutTest, CacheReturnsTheSameLayoutUntilTheAtlasChanges) {
    TextStyle style;
    style.Size = 27;
    const auto a = Lay("Level 12", style, {200, 50});
    // Copied after the first layout, so that whatever earlier tests and that first call added to
    // the counters drops out of the comparison.
    const auto before = text->Stats();
    const auto b = Lay("Level 12", style, {200, 50});
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(text->Stats().LayoutHits, before.LayoutHits + 1);
    EXPECT_EQ(text->Stats().LayoutMisses, before.LayoutMisses);
    // Another rectangle is a new layout over the same shaping.
    const auto c = Lay("Level 12", style, {300, 50});
    EXPECT_NE(a.get(), c.get());
    // Exactly one more hit across both calls: the repeated request was answered from the layout
    // cache without asking for shaping, and only the new rectangle reused the shaped text.
    EXPECT_EQ(text->Stats().ShapeHits, before.ShapeHits + 1);
    // Any change of style is a miss.
    style.Color.a = 0.5f;
    EXPECT_NE(Lay("Level 12", style, {200, 50}).get(), a.get());
    // Restores the original style, so that the request after the clear differs from the first one
    // only in the state of the atlas.
    style.Color.a = 1;
    // Clearing the atlas invalidates UVs: the next call lays out again.
    text->Atlas().Clear();
    const auto d = Lay("Level 12", style, {200, 50});
    // The test still holds the old layout through a, so its address cannot be reused and different
    // pointers really mean different layouts.
    EXPECT_NE(d.get(), a.get());
    EXPECT_EQ(d->AtlasGeneration, text->Atlas().Generation());
    ASSERT_EQ(d->Quads.size(), a->Quads.size());
    // Laying out again must also put the glyphs back into the cleared atlas, under the raster size
    // that matches the style's 27.
    EXPECT_NE(text->Atlas().Find({Regular(), d->Quads[0].Glyph, 27}), nullptr);
}

TEST(TextSmallAtlas, TextLargerThanTheAtlasDoesNotCrash) {
    Engine::Log::Capture log;
    TextSystem text({128, 1, 1});
    TextStyle style;
    style.Size = 40;
    const auto l = text.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", style, {Inf, Inf});
    // The 52 letters at size 40 cannot share one 128 x 128 page, so the atlas clears itself while
    // this single text is being laid out.
    EXPECT_GT(text.Atlas().Generation(), 0u);
    EXPECT_FALSE(l->Quads.empty());
    for (const GlyphQuad& q : l->Quads)
        EXPECT_EQ(q.Page, 0);
    EXPECT_TRUE(log.Contains("more glyph images than the atlas holds"));
    // A text that fits the atlas still lays out exactly after that.
    const auto ok = text.Layout("Level 12", style, {Inf, Inf});
    // Matching generations mean no clear came after this layout, so its texture coordinates still
    // point at its own glyphs.
    EXPECT_EQ(ok->AtlasGeneration, text.Atlas().Generation());
    for (const GlyphQuad& q : ok->Quads)
        EXPECT_NE(text.Atlas().Find({q.Font, q.Glyph, 40}), nullptr);
}

TEST_F(TextLayoutTest, BadStyleValuesAreReportedAndReplaced) {
    Engine::Log::Capture log;
    TextStyle style;
    style.Size = std::nanf("");
    style.Font = "Nonexistent Font";
    const auto l = Lay("Level", style, {-5, 50});
    // A size that is not a number is replaced by 32 and an unknown font by the default face. The
    // negative width is reported as well, yet all five letters are still laid out.
    EXPECT_EQ(l->UsedSize, 32);
    EXPECT_EQ(l->Quads.size(), 5u);
    EXPECT_EQ(l->Quads[0].Font, Regular());
    EXPECT_TRUE(log.Contains("font size = nan"));
    EXPECT_TRUE(log.Contains("font 'Nonexistent Font' is not registered"));
    EXPECT_TRUE(log.Contains("rectangle width = -5"));
}

TEST(TextRasterSize, BucketsAreExactWhenSmallAndCoarserWhenLarge) {
    EXPECT_EQ(RasterSizeFor(11), 11);
    EXPECT_EQ(RasterSizeFor(32.4f), 32);
    // Above 32 not every whole size has its own raster size: 33 shares the glyph images of 34,
    // which keeps the number of atlas entries down.
    EXPECT_EQ(RasterSizeFor(33), 34);
    EXPECT_EQ(RasterSizeFor(100), 100);
    EXPECT_EQ(RasterSizeFor(130), 128);
    EXPECT_EQ(RasterSizeFor(1000), 256);
    EXPECT_EQ(RasterSizeFor(0.2f), 1);
    // The tolerance is half a pixel for small sizes and 7% from a little over 7 px upwards. The
    // loop stops below 256 because larger sizes are capped there and the error would keep growing.
    for (float px = 1; px < 256; px += 0.5f)
        EXPECT_LE(std::abs(RasterSizeFor(px) - px), std::max(0.5f, px * 0.07f)) << px;
}
