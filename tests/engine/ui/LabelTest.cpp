// Labels: rich text on and off, wrapping and best fit without cutting glyphs, emoji, styles, localization.
#include "UITest.h"

#include "engine/localization/Localization.h"

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

// Checks how Label turns its text into glyph quads and lines, by reading the result of Layout() or
// the label's own getters. Each test builds a label on the fixture's canvas, sets its options and
// then asks for the layout, so every option must be set before the Layout() call that should show
// it. Quads and UsedSize are in screen pixels, while boxes and font sizes are in UI units; the
// returned scale converts between them.
class LabelTest : public UITest {
protected:
    Label* MakeLabel(const std::string& text, glm::vec2 size, float fontSize = 40) {
        GameObject* o = Make("Label", nullptr, size);
        auto* l = o->AddComponent<Label>();
        l->SetText(text);
        l->SetFontSize(fontSize);
        return l;
    }
    /// Checks every glyph lies inside the label's rectangle (UI units, y down from the top).
    static void ExpectInside(const Label& l, glm::vec2 size) {
        // A failed ASSERT leaves only this helper, so the calling test goes on. Dividing by the
        // scale brings pixels back to units: at scale 0.5 a quad edge at 180 px is 360 units. One
        // unit of slack is allowed on each side.
        auto laid = l.Layout();
        ASSERT_TRUE(laid.layout);
        for (const auto& q : laid.layout->Quads) {
            EXPECT_GE(q.X / laid.scale, -1.0f);
            EXPECT_LE((q.X + q.W) / laid.scale, size.x + 1.0f);
            EXPECT_GE(q.Y / laid.scale, -1.0f);
            EXPECT_LE((q.Y + q.H) / laid.scale, size.y + 1.0f);
        }
    }
};

TEST_F(LabelTest, RichTextCanBeSwitchedOffToShowTagsLiterally) {
    Label* l = MakeLabel("<b>Hi</b> <color=#e02020>x</color>", {800, 100});
    auto rich = l->Layout().layout;
    EXPECT_EQ(rich->Quads.size(), 3u); // H, i, x
    // #e02020 is about 0.88 red and 0.13 green, so only a glyph that took the tag's colour passes
    // both limits.
    bool red = false;
    for (auto& q : rich->Quads)
        red = red || (q.Color.r > 0.8f && q.Color.g < 0.2f);
    EXPECT_TRUE(red);

    l->SetRichText(false);
    auto plain = l->Layout().layout;
    std::string shown = "<b>Hi</b><color=#e02020>x</color>"; // every character but the space has a glyph
    // 33 characters give 33 quads, against 3 when the tags are parsed.
    EXPECT_EQ(plain->Quads.size(), shown.size());
    EXPECT_GT(plain->PreferredWidth, rich->PreferredWidth * 3);
}

TEST_F(LabelTest, OverflowingTextIsWrappedOrFittedNeverCut) {
    const std::string text =
        "Collect every chest before midnight to keep your streak and win the grand prize!";
    glm::vec2 box(360, 180);

    Label* wrapped = MakeLabel(text, box);
    wrapped->SetOverflow(Text::OverflowMode::Truncate); // lines that do not fit go whole
    auto w = wrapped->Layout().layout;
    EXPECT_GT(w->Lines.size(), 1u);
    ExpectInside(*wrapped, box);

    Label* fitted = MakeLabel(text, box, 72);
    // The range is in UI units, like the font size. Starting from 72, the result must be strictly
    // smaller, which proves the text was really shrunk.
    fitted->SetBestFit(true, 12, 72);
    auto f = fitted->Layout().layout;
    EXPECT_TRUE(f->Fits);
    EXPECT_FALSE(f->Truncated);
    EXPECT_LT(fitted->UsedFontSize(), 72);
    EXPECT_GE(fitted->UsedFontSize(), 12);
    ExpectInside(*fitted, box);

    // A single word wider than the line breaks between clusters, not inside one.
    Label* word = MakeLabel("Supercalifragilistic", {120, 400});
    auto wl = word->Layout().layout;
    EXPECT_GT(wl->Lines.size(), 1u);
    ExpectInside(*word, {120, 400});
}

TEST_F(LabelTest, TextIsShapedAtTheCanvasPixelSize) {
    Label* l = MakeLabel("Level 12", {400, 100}, 48);
    auto laid = l->Layout();
    // The fixture's screen is half the canvas's reference width, hence 0.5.
    EXPECT_NEAR(laid.scale, 0.5f, 1e-6f);
    EXPECT_NEAR(laid.layout->UsedSize, 24, 1e-4f); // 48 units at half scale
    SetScreen(1080, 2340);
    // Layout() is asked for again because the earlier result keeps the old scale; at scale 1 the
    // 48 units become 48 px.
    EXPECT_NEAR(l->Layout().layout->UsedSize, 48, 1e-4f);
}

TEST_F(LabelTest, EmojiAreColourGlyphs) {
    Label* l = MakeLabel("🎁 Gift", {400, 100});
    auto laid = l->Layout().layout;
    // Guards front() and back() below, and holds even where the colour checks are skipped.
    ASSERT_FALSE(laid->Quads.empty());
    if (TextService::Get().Fonts().Emoji() == Text::NoFont) GTEST_SKIP() << "no colour emoji font here";
    EXPECT_TRUE(laid->Quads.front().IsColor);
    EXPECT_FALSE(laid->Quads.back().IsColor);
}

TEST_F(LabelTest, StylesApplyWhereTheyAreWritten) {
    WriteAsset("UI/Theme.json", R"({"texts": {"Big": {"size": 72, "bold": true, "color": "#ffcc00"}}})");
    WriteAsset("Templates/Labels.json", R"({"name": "Root", "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "After", "components": [{"type": "Label", "style": "Big", "fontSize": 30}]},
        {"name": "Before", "components": [{"type": "Label", "fontSize": 30, "style": "Big"}]},
        {"name": "Missing", "components": [{"type": "Label", "style": "Nope"}]}
      ]})");
    // Must exist before Instantiate, which logs the missing style while loading.
    Log::Capture log;
    GameObject* root = Instantiate("Templates/Labels", &canvasObject->GetTransform());
    ASSERT_NE(root, nullptr);
    Label* after = root->Find("After")->GetComponent<Label>();
    Label* before = root->Find("Before")->GetComponent<Label>();
    // Properties apply in written order: here the style sets 72 and the later fontSize replaces it
    // with 30, while bold stays. In "Before" the style comes last and 72 wins.
    EXPECT_EQ(after->FontSize(), 30);
    EXPECT_TRUE(after->Bold());
    EXPECT_EQ(before->FontSize(), 72);
    EXPECT_EQ(before->GetColor(), *Color::FromHex("#ffcc00"));
    std::string file = (Resources::Root() / "Templates/Labels.json").string();
    // Indices count from zero, so /children/2 is "Missing". The unknown style is reported, yet the
    // root is still created.
    EXPECT_TRUE(
        log.Contains(file + ": /children/2/components/0/style: the theme has no text style \"Nope\""));
}

TEST_F(LabelTest, LocalizationKeyFillsTheTextWhenEnabled) {
    ASSERT_TRUE(Localization::LoadTable("English", R"({"ui_test_greeting": "Welcome back!"})", "test"));
    GameObject* o = Make("Greeting");
    // Kept inactive so that the activation below is what enables the label; setting the key fills
    // the text even before that.
    o->SetActive(false);
    auto* l = o->AddComponent<Label>();
    l->SetLocalizationKey("ui_test_greeting");
    EXPECT_EQ(l->GetText(), "Welcome back!");
    l->SetText("changed");
    o->SetActive(true);
    // Enabling looks the key up again and overwrites the text set by hand.
    EXPECT_EQ(l->GetText(), "Welcome back!");
    // The table is global state and would otherwise remain for later tests.
    Localization::Clear();
}

} // namespace
