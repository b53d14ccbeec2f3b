// Cost of the text system: cached layouts (hits), fresh shaping + layout
// (misses), layout alone over a cached shaping, best fit, and rasterising
// glyphs into the atlas. Misses are made by alternating two texts (or two
// rectangles) through caches that hold one entry, so eviction is included.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/text/Text.h"

using namespace Engine::Text;

namespace {

// The two texts differ only in the last digit, so alternating them changes the cache key while the
// shaping and layout work stays nearly the same.
constexpr const char* Label[2] = {"Level 12", "Level 13"};
// Each text mixes Latin, Cyrillic, emoji and bold, colour and size tags. The pair differs only in
// digits (500/600, 1.23/1.24, 25/26, x2/x3), which keeps the cost of both alike.
constexpr const char* Paragraph[2] = {
    "<b>Daily quests</b> refresh at midnight. Destroy <color=#ffcc00>500 cubes</color>, collect 🪙 1.23"
    "<size=85%>K</size> coins and 💎 25 gems, then climb the ranks to unlock new balls and talents! "
    "<size=75%>Ежедневные задания обновляются в полночь.</size> ⭐ Bonus: <b><color=#66ddff>x2</color></b>",
    "<b>Daily quests</b> refresh at midnight. Destroy <color=#ffcc00>600 cubes</color>, collect 🪙 1.24"
    "<size=85%>K</size> coins and 💎 26 gems, then climb the ranks to unlock new balls and talents! "
    "<size=75%>Ежедневные задания обновляются в полночь.</size> ⭐ Bonus: <b><color=#66ddff>x3</color></b>",
};
const glm::vec2 LabelRect{300, 80};
const glm::vec2 ParagraphRect{600, 400};

TextStyle LabelStyle() {
    TextStyle s;
    s.Size = 48;
    s.HAlign = HorizontalAlign::Center;
    s.VAlign = VerticalAlign::Middle;
    return s;
}

TextStyle ParagraphStyle() {
    TextStyle s;
    s.Size = 28;
    return s;
}

// Each benchmark body calls this before making its text objects, so messages below Warn are not
// written during the timed loop.
void Quiet() {
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
}

// The untimed first call fills the cache, so each timed call repeats the same text, style and
// rectangle and measures the lookup. The quad count is read after the loop to stay out of the
// timing.
void Hit(benchmark::State& state, const char* text, TextStyle style, glm::vec2 rect) {
    Quiet();
    TextSystem system;
    system.Layout(text, style, rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(system.Layout(text, style, rect));
    state.counters["quads"] = static_cast<double>(system.Layout(text, style, rect)->Quads.size());
}

// The warm-up order matters: it leaves texts[1] in the one-entry caches, and the loop starts with
// texts[0] (i = 0), then texts[1], so each call evicts what the next one needs.
void Miss(benchmark::State& state, const char* const texts[2], TextStyle style, glm::vec2 rect) {
    Quiet();
    TextSystem system({}, {1, 1});
    system.Layout(texts[0], style, rect);
    system.Layout(texts[1], style, rect); // glyphs are in the atlas now
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(system.Layout(texts[i++ & 1], style, rect));
    // A single hit would mix lookup times into the average, so the run is reported as an error
    // instead.
    if (system.Stats().LayoutHits != 0) state.SkipWithError("expected misses only");
}

void LayoutOnly(benchmark::State& state, const char* text, TextStyle style, glm::vec2 rect) {
    Quiet();
    TextSystem system({}, {1, 16});
    // One unit of extra width, such as 300x80 and 301x80 for the label, is enough to make a
    // different layout key while the text and its shaping stay the same.
    const glm::vec2 rects[2] = {rect, rect + glm::vec2(1, 0)};
    system.Layout(text, style, rects[0]);
    size_t i = 0;
    // The pre-increment makes the first timed call use rects[1], because rects[0] was just laid
    // out and would be a hit.
    for (auto _ : state)
        benchmark::DoNotOptimize(system.Layout(text, style, rects[++i & 1]));
}

} // namespace

static void BM_TextLabelHit(benchmark::State& s) {
    Hit(s, Label[0], LabelStyle(), LabelRect);
}
static void BM_TextLabelMiss(benchmark::State& s) {
    Miss(s, Label, LabelStyle(), LabelRect);
}
static void BM_TextLabelLayoutOnly(benchmark::State& s) {
    LayoutOnly(s, Label[0], LabelStyle(), LabelRect);
}
static void BM_TextParagraphHit(benchmark::State& s) {
    Hit(s, Paragraph[0], ParagraphStyle(), ParagraphRect);
}
static void BM_TextParagraphMiss(benchmark::State& s) {
    Miss(s, Paragraph, ParagraphStyle(), ParagraphRect);
}
static void BM_TextParagraphLayoutOnly(benchmark::State& s) {
    LayoutOnly(s, Paragraph[0], ParagraphStyle(), ParagraphRect);
}
// Both texts must be fitted between sizes 8 and 96 on every miss, in a rectangle smaller than the
// one the plain paragraph runs use.
static void BM_TextParagraphBestFitMiss(benchmark::State& s) {
    TextStyle style = ParagraphStyle();
    style.BestFit = true;
    style.MinSize = 8;
    style.MaxSize = 96;
    Miss(s, Paragraph, style, {500, 300});
}

// First sight of a label: shaping, layout and rasterising its glyphs into an
// emptied atlas (a 256 px page, so clearing it costs little next to the rest).
static void BM_TextLabelColdGlyphs(benchmark::State& state) {
    Quiet();
    TextSystem system({256, 1, 1}, {1, 1});
    for (auto _ : state) {
        system.Atlas().Clear();
        // Both resets are needed: a cached layout would be returned without shaping, and a filled
        // atlas would leave no glyphs to rasterise.
        system.ClearCaches();
        benchmark::DoNotOptimize(system.Layout(Label[0], LabelStyle(), LabelRect));
    }
}

static void BM_TextEmojiRasterize(benchmark::State& state) {
    Quiet();
    FontRegistry fonts;
    const Font* emoji = fonts.Get(fonts.Emoji());
    if (!emoji) {
        state.SkipWithError("no emoji font");
        return;
    }
    // The glyph is looked up once, outside the loop, so only rasterising is timed, straight from
    // the font and without the atlas.
    const uint32_t gem = emoji->GlyphFor(0x1F48E);
    GlyphBitmap bm;
    for (auto _ : state) {
        emoji->Rasterize(gem, static_cast<int>(state.range(0)), bm);
        benchmark::DoNotOptimize(bm.Rgba.data());
    }
}

BENCHMARK(BM_TextLabelHit);
BENCHMARK(BM_TextLabelMiss);
BENCHMARK(BM_TextLabelLayoutOnly);
BENCHMARK(BM_TextParagraphHit);
BENCHMARK(BM_TextParagraphMiss);
BENCHMARK(BM_TextParagraphLayoutOnly);
BENCHMARK(BM_TextParagraphBestFitMiss);
BENCHMARK(BM_TextLabelColdGlyphs);
// Each argument arrives as state.range(0) and is the size handed to Rasterize, giving one result
// per size.
BENCHMARK(BM_TextEmojiRasterize)->Arg(48)->Arg(109);
BENCHMARK_MAIN();
