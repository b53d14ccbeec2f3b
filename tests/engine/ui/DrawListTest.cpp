// The draw list built headless: slicing, fills, clipping, batching, canvas order, group alpha, grey-out;
// and the sprite and theme assets it draws from.
#include "UITest.h"

#include <stb_image_write.h>

#include <chrono>

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

// Adds two helpers: one writes sprite files for the loader to find, the other turns the current
// scene into a draw list without a window. The tests then read quads, vertices and batches
// straight from that list.
class DrawListTest : public UITest {
protected:
    /// Writes a w x h PNG whose pixel (x, y) (y from the top) is given by `f`.
    void WritePng(const std::string& rel, int w, int h, std::function<glm::u8vec4(int, int)> f) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                glm::u8vec4 c = f(x, y);
                // glm::u8vec4 is four packed bytes in r, g, b, a order, which is the layout the
                // PNG writer takes for four channels.
                std::memcpy(&px[(static_cast<size_t>(y) * w + x) * 4], &c, 4);
            }
        UseOwnAssets();
        std::filesystem::path full = Resources::Root() / rel;
        // stb does not create directories, so the parent must exist before the write.
        std::filesystem::create_directories(full.parent_path());
        // A fatal assertion leaves just this helper; the calling test runs on and fails at its own
        // check of the loaded sprite.
        ASSERT_TRUE(stbi_write_png(full.string().c_str(), w, h, 4, px.data(), w * 4));
    }
    DrawList Build() {
        // Canvases are updated first so that sizes and positions changed since the last build are
        // in the geometry.
        Canvas::UpdateCanvases();
        DrawList l;
        l.Build();
        return l;
    }
};

TEST_F(DrawListTest, SpritesLoadWithImportSettingsAndBottomUpPixels) {
    // Each pixel encodes its own position, so a flipped or shifted picture shows up in the values:
    // column 31 has red 31 * 8 = 248 and the lowest row has green 15 * 16 = 240.
    WritePng("Sprites/Frame.png", 32, 16, [](int x, int y) {
        return glm::u8vec4(x * 8, y * 16, 0, 255); // red grows right, green grows down
    });
    // The border comes from this file, so it has to be in place before the sprite is first loaded.
    WriteAsset("Sprites/SpriteSettings.json", R"({"sprites": {"Sprites/Frame": {"border": [4, 4, 4, 4]}}})");
    auto s = Resources::Load<Sprite>("Sprites/Frame");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 32);
    EXPECT_EQ(s->Height(), 16);
    EXPECT_EQ(s->Border(), glm::vec4(4));
    EXPECT_NEAR(s->GetPixel(31, 0).r, 248 / 255.0f, 1e-4f);
    EXPECT_NEAR(s->GetPixel(0, 0).g, 240 / 255.0f, 1e-4f); // row 0 is the bottom of the picture
    // Column 40 is past the width of 32. It must read as clear and not as a neighbour on the
    // shared page.
    EXPECT_EQ(s->GetPixel(40, 0), Color::Clear());
    EXPECT_EQ(s->Page()->Width(), SpriteAtlas::kPageSize); // small sprites share an atlas page

    Log::Capture log;
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Nothing"), nullptr);
    // The repeated request checks that a missing sprite is reported once, not each time a screen
    // asks for it.
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Nothing"), nullptr);
    EXPECT_EQ(log.Count("Sprites/Nothing"), 1);
    WriteAsset("Sprites/Broken.png", "not a picture at all");
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Broken"), nullptr);
    EXPECT_TRUE(log.Contains((Resources::Root() / "Sprites/Broken.png").string() + ": not a PNG file"));
}

// A screen made again asks again for its sprites: an unchanged file keeps its atlas place without being
// decoded (the page is not written), a changed one is read afresh.
TEST_F(DrawListTest, ASpriteLoadedAgainIsReadAgainOnlyWhenItsFileChanged) {
    WritePng("Sprites/Tile.png", 8, 8, [](int, int) { return glm::u8vec4(255, 0, 0, 255); });
    auto first = Resources::Load<Sprite>("Sprites/Tile");
    ASSERT_NE(first, nullptr);
    const uint64_t version = first->Page()->Version();
    // Both the test's own pointer and the resource cache have to let go, or Load could hand back
    // the same sprite and prove nothing.
    first.reset();
    Resources::Clear();
    auto again = Resources::Load<Sprite>("Sprites/Tile");
    ASSERT_NE(again, nullptr);
    // An equal version shows that the page was not written to again.
    EXPECT_EQ(again->Page()->Version(), version);
    EXPECT_EQ(again->GetPixel(3, 3), Color(1, 0, 0, 1));

    const std::filesystem::path file = Resources::Root() / "Sprites/Tile.png";
    // Taken before the file is rewritten, so that the new time can be set clearly later than the
    // old one.
    const auto stamp = std::filesystem::last_write_time(file);
    // The size stays 8 x 8, so the change has to be noticed without a difference in dimensions.
    WritePng("Sprites/Tile.png", 8, 8, [](int, int) { return glm::u8vec4(0, 255, 0, 255); });
    std::filesystem::last_write_time(file, stamp + std::chrono::seconds(2)); // whatever the clock's grain
    again.reset();
    Resources::Clear();
    auto changed = Resources::Load<Sprite>("Sprites/Tile");
    ASSERT_NE(changed, nullptr);
    EXPECT_GT(changed->Page()->Version(), version);
    EXPECT_EQ(changed->GetPixel(3, 3), Color(0, 1, 0, 1));
}

TEST_F(DrawListTest, SlicedAndFilledImagesMakeTheirGeometry) {
    WritePng("Sprites/Frame.png", 24, 24, [](int, int) { return glm::u8vec4(255); });
    WriteAsset("Sprites/SpriteSettings.json", R"({"sprites": {"Sprites/Frame": {"border": [8, 8, 8, 8]}}})");
    GameObject* o = MakeImage("Panel", nullptr, {300, 200});
    Image* img = o->GetComponent<Image>();
    img->SetSprite(Resources::Load<Sprite>("Sprites/Frame"));
    img->SetType(Image::Type::Sliced);
    // Borders of 8 on a 24-pixel sprite leave a middle of 8, so the image is cut into 3 x 3 quads.
    EXPECT_EQ(Build().QuadCount(), 9u);
    // The corners keep their size: the first quad is the 8 x 8 bottom-left corner (4 x 4 px at scale 0.5).
    DrawList l = Build();
    // Vertices 0 and 2 of a quad are opposite corners, so their difference is its width and
    // height.
    glm::vec2 c0 = l.Vertices()[0].position, c2 = l.Vertices()[2].position;
    EXPECT_NEAR(c2.x - c0.x, 4, 1e-3f);
    EXPECT_NEAR(c2.y - c0.y, 4, 1e-3f);

    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    l = Build();
    ASSERT_EQ(l.QuadCount(), 1u);
    EXPECT_NEAR(l.Vertices()[2].position.x - l.Vertices()[0].position.x, 75,
                1e-3f); // half of 300 units at 0.5

    struct Case {
        float fill;
        size_t triangles;
    };
    img->SetFillMethod(Image::FillMethod::Radial360);
    // The counts are triangles, each taking one quad slot. Measured from the vertical, the corners
    // of a 300 x 200 box lie at about 56, 124, 236 and 304 degrees, and each corner passed adds a
    // triangle: 0.1 is 36 degrees (1), 0.25 is 90 (2), 0.6 is 216 (3), and a full turn passes four
    // (5).
    for (Case c : {Case{0.1f, 1}, Case{0.25f, 2}, Case{0.6f, 3}, Case{1.0f, 5}}) {
        img->SetFillAmount(c.fill);
        EXPECT_EQ(Build().QuadCount(), c.triangles) << c.fill;
    }
    // An empty fill must give no geometry at all, not a quad of zero size.
    img->SetFillAmount(0);
    EXPECT_EQ(Build().QuadCount(), 0u);
}

TEST_F(DrawListTest, MixedGraphicsShareOneBatchUntilAClipChanges) {
    WritePng("Sprites/Dot.png", 8, 8, [](int, int) { return glm::u8vec4(255); });
    for (int i = 0; i < 5; ++i) {
        // The step of 120 is more than the panel height of 100, so the panels do not overlap.
        GameObject* panel = MakeImage("Panel" + std::to_string(i), nullptr, {100, 100}, {0, i * 120.0f});
        panel->GetComponent<Image>()->SetCornerRadius(20);
        MakeImage("Dot", panel, {20, 20})
            ->GetComponent<Image>()
            ->SetSprite(Resources::Load<Sprite>("Sprites/Dot"));
        Make("Text", panel, {100, 50})->AddComponent<Label>()->SetText("Hi");
    }
    DrawList l = Build();
    // Each panel brings four quads: its rounded background, the dot and one for each letter of
    // "Hi".
    EXPECT_EQ(l.QuadCount(), 5u * (1 + 1 + 2));
    EXPECT_EQ(l.Batches().size(), 1u);

    GameObject* view = Make("View", nullptr, {200, 200}, {0, -600});
    view->AddComponent<RectMask>();
    MakeImage("Inside", view, {100, 100});
    // Its centre is 400 above the view's, so it spans 350 to 450 while the mask ends at 100.
    MakeImage("Outside", view, {100, 100}, {0, 400}); // wholly clipped: dropped
    l = Build();
    EXPECT_EQ(l.QuadCount(), 5u * 4 + 1);
    // Rounded panels, sprites and text shared one batch above; the new clip rectangle alone starts
    // the second.
    ASSERT_EQ(l.Batches().size(), 2u);
    EXPECT_TRUE(l.Batches()[1].clipped);
    EXPECT_EQ(l.Batches()[1].clip, RectTransform::Of(*view).ScreenRect());
}

TEST_F(DrawListTest, CanvasOrderGroupAlphaAndGreyOut) {
    GameObject* low = MakeImage("Low");
    GameObject* topObject = GameObject::Create("Top");
    // This canvas is created outside the fixture's own and has a higher order, so its content must
    // follow that of the other.
    topObject->AddComponent<Canvas>()->SetSortingOrder(3);
    GameObject* high = CreateUIObject("High", &topObject->GetTransform());
    high->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    // The canvas made later but sorted higher draws last.
    DrawList l = Build();
    ASSERT_EQ(l.QuadCount(), 2u);
    // A quad has four vertices, so index 4 is the first vertex of the second quad, the one drawn
    // on top.
    EXPECT_EQ(l.Vertices()[4].color, PackColor(Color(1, 0, 0, 1)));

    low->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    low->AddComponent<Grayscale>();
    l = Build();
    // Alpha is the top byte of the packed colour: 0.5 * 255 = 127.5 rounds to 128.
    EXPECT_EQ(l.Vertices()[0].color >> 24, 128u);
    // extra.x carries the grey-out per vertex, so it can differ between quads; High must not
    // inherit it from Low.
    EXPECT_EQ(l.Vertices()[0].extra.x, 1.0f);
    EXPECT_EQ(l.Vertices()[4].extra.x, 0.0f);
    // A group faded to nothing contributes no quads, so High is the one left.
    low->GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_EQ(Build().QuadCount(), 1u);
    (void)high;
}

TEST_F(DrawListTest, SortingOverrideLiftsAnObjectButKeepsItsParentsFade) {
    GameObject* group = Make("Group");
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* lifted = MakeImage("Lifted", group);
    lifted->GetComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    // Made after the group under the same root, so at first it draws over the lifted image.
    MakeImage("Cover", nullptr, {400, 400})->GetComponent<Image>()->SetColor(Color(0, 0, 1, 1));
    DrawList l = Build();
    ASSERT_EQ(l.QuadCount(), 2u);
    // The mask drops the alpha byte and compares the colour alone.
    EXPECT_EQ(l.Vertices()[4].color & 0xffffffu, PackColor(Color(0, 0, 1, 1)) & 0xffffffu); // cover on top
    // The nested canvas changes the drawing order but not the parent chain, so the group's fade
    // must still reach the image.
    auto* c = lifted->AddComponent<Canvas>();
    c->SetOverrideSorting(true);
    c->SetSortingOrder(5);
    l = Build();
    ASSERT_EQ(l.QuadCount(), 2u);
    // The second argument of PackColor scales the alpha; the value expected is opaque green at
    // half strength.
    EXPECT_EQ(l.Vertices()[4].color, PackColor(Color(0, 1, 0, 1), 0.5f)); // lifted on top, still half faded
}

TEST_F(DrawListTest, ThemeProblemsNameFileAndField) {
    WriteAsset("UI/Theme.json", R"({"palette": {"gold": "#ffb81f"},
      "panels": {"Card": {"color": "gold", "shadow": {"color": "nope", "blur": 4}, "radius": "big"}},
      "buttons": {"Go": {"color": "#00ff00", "text": "Missing"}},
      "texts": {"Body": {"size": "huge"}}})");
    // The capture must be in place before Theme::Current(), whose loading reports the problems.
    Log::Capture log;
    const Theme& t = Theme::Current();
    std::string file = (Resources::Root() / "UI/Theme.json").string();
    EXPECT_TRUE(log.Contains(file + ": /panels/Card/shadow/color: no palette colour \"nope\""));
    EXPECT_TRUE(log.Contains(file + ": /panels/Card/radius: expected a number, found a string"));
    EXPECT_TRUE(log.Contains(file + ": /buttons/Go/text: no text style \"Missing\""));
    EXPECT_TRUE(log.Contains(file + ": /texts/Body/size: no font size \"huge\""));
    // A bad field costs just that field: Card still exists and its valid palette colour is
    // resolved.
    ASSERT_NE(t.FindPanel("Card"), nullptr);
    EXPECT_EQ(t.FindPanel("Card")->color, *Color::FromHex("#ffb81f"));
    EXPECT_EQ(t.FindPanel("Go")->color, *Color::FromHex("#00ff00")); // a button's panel is a panel too
    EXPECT_EQ(t.FindText("Body")->size, 40);                         // the bad size kept its default
}

} // namespace
