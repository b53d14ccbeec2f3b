// Renders a sheet of typical labels to a PNG, for a person to look at
// (ORVANE_TEXT_SAMPLE=path/to/file.png keeps it), and checks a few pixels.
#include <gtest/gtest.h>

#include "TextImage.h"

#include <cstdlib>
#include <filesystem>

using namespace Engine::Text;

// Lays out each label with its own style and box, draws it into one shared image, saves the
// picture, then samples the coin's area. The pixel check comes last, so the PNG exists for viewing
// even when the colour expectation fails.
TEST(TextSample, RendersLabelsEmojiAndRichText) {
    TextSystem text;
    TextTest::Image image(720, 560, {0.12f, 0.14f, 0.2f, 1});
    struct Label {
        const char* text;
        float size;
        glm::vec2 pos, rect;
        HorizontalAlign h = HorizontalAlign::Left;
        VerticalAlign v = VerticalAlign::Top;
        bool bestFit = false;
        bool rich = true;
        glm::vec4 color{1, 1, 1, 1};
    };
    // The third label sets where the pixel loops at the end look: it starts at (20, 100) and opens
    // with the coin, so moving it or putting text before the emoji means changing those loops too.
    const Label labels[] = {
        {"Level 12", 48, {20, 20}, {330, 70}},
        {"Уровень 12", 48, {370, 20}, {330, 70}, HorizontalAlign::Right},
        {"🪙 1.23<size=85%>K</size>   💎 250   ⭐ 3", 40, {20, 100}, {680, 60}},
        {"<b>Bold</b> regular <color=#ffcc00>gold</color> <color=#ff4060>red <size=60%>small</size></color> "
         "<b><color=#66ddff>Жирный</color></b>",
         32,
         {20, 170},
         {680, 50}},
        {"Rich text off: <b>shown</b> <size=50%>as is</size>",
         24,
         {20, 230},
         {680, 40},
         HorizontalAlign::Left,
         VerticalAlign::Top,
         false,
         false},
        {"Daily quests refresh at midnight. Destroy cubes, collect 💎 gems and climb the ranks "
         "to unlock new balls and talents!",
         26,
         {20, 280},
         {400, 150},
         HorizontalAlign::Center,
         VerticalAlign::Middle},
        {"Best fit text in a box",
         100,
         {450, 280},
         {250, 150},
         HorizontalAlign::Center,
         VerticalAlign::Middle,
         true},
        {"123",
         64,
         {20, 460},
         {130, 80},
         HorizontalAlign::Center,
         VerticalAlign::Middle,
         false,
         true,
         {0, 0, 0, 1}},
        {"small 11 px text: The quick brown fox jumps over the lazy dog", 11, {170, 470}, {530, 20}},
        {"Bad: \xC3\x28 \xF0\x9F <i>tag</i> <size=abc> no glyph: \xE6\xBC\xA2", 20, {170, 500}, {530, 30}},
    };
    // MinSize and MaxSize are set for each label, though BestFit is true just for the "Best fit
    // text in a box" entry, whose size of 100 equals the upper limit.
    for (const Label& l : labels) {
        TextStyle style;
        style.Size = l.size;
        style.HAlign = l.h;
        style.VAlign = l.v;
        style.BestFit = l.bestFit;
        style.MinSize = 8;
        style.MaxSize = 100;
        style.RichText = l.rich;
        style.Color = l.color;
        // Opaque black doubles as the marker for the plate. Of the labels, "123" alone has it;
        // giving another label this colour would paint a plate under that one as well.
        if (l.color == glm::vec4(0, 0, 0, 1)) {
            // A cube-like plate behind dark digits.
            for (int y = 0; y < static_cast<int>(l.rect.y); ++y)
                for (int x = 0; x < static_cast<int>(l.rect.x); ++x) {
                    // l.pos.x is a float, so the index is computed in float before it becomes a
                    // subscript. The largest here is (539 * 720 + 149) * 4 = 1552916, below 2^24,
                    // so whole numbers stay exact.
                    uint8_t* p =
                        &image.Rgba[(static_cast<size_t>(l.pos.y + y) * image.Width + l.pos.x + x) * 4];
                    // The fourth byte is left alone, so the plate keeps the background's alpha of
                    // 1.
                    p[0] = 250, p[1] = 190, p[2] = 60;
                }
        }
        auto layout = text.Layout(l.text, style, l.rect);
        // The outline goes down before the glyphs, so text that reaches past its box is blended
        // over the frame and not under it.
        image.Frame(l.pos, l.rect, {1, 1, 1, 0.25f});
        image.Draw(*layout, text.Atlas(), l.pos);
    }
    const char* keep = std::getenv("ORVANE_TEXT_SAMPLE");
    // Without the variable the picture goes to the test temp directory, under a fixed name that a
    // later run overwrites.
    const std::string path =
        keep ? keep : (std::filesystem::path(testing::TempDir()) / "text_sample.png").string();
    // A failed write ends the test here, with the path in the message, before the pixels are
    // looked at.
    ASSERT_TRUE(image.WritePng(path)) << path;

    // The coin emoji drew in colour (its glyphs are not white), the plain label in white.
    bool coloured = false;
    for (int y = 100; y < 160; ++y)
        for (int x = 20; x < 70; ++x) {
            const glm::vec4 p = image.At(x, y);
            // White text cannot pass this test. Blended over the background with alpha a, red is
            // 0.12 + 0.88a and blue 0.2 + 0.8a, so red above 0.6 needs a above 0.54, where blue is
            // already above 0.63.
            if (p.r > 0.6f && p.b < 0.35f) coloured = true;
        }
    EXPECT_TRUE(coloured) << "no colour pixels where the coin emoji should be";
}
