// The game's own screens rendered offscreen at two phone shapes (9:16 = 540 x 960 and 9:19.5 = 540 x 1170
// with a notch and a home bar): the loading screen, a message toast over a lobby popup, the confirm
// popup and the house rewarded video. Each picture is checked: every text is readable (at least 14 px),
// fits its box (no line cut, nothing dropped, no missing glyph), every drawn part lies on screen, and the
// picture is not flat. The PNGs are kept in ui-screenshots/ under the test's working folder for a person
// to look at. Skipped when no GL context can be made.
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "engine/render/Image.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/core/Statics.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/RewardedPromoScreen.h"
#include "game/ui/UIController.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;
using namespace Orvane::UI;

namespace {

enum class Kind { Loading, Toast, Confirm, Promo, PromoDone };

struct Shot {
    Kind kind;
    const char* name;
    int width, height;
    SafeAreaInsets insets;
    const char* language = "English";
};

/// The part of the screen whose texts and shapes are checked, and the object whose middle must differ
/// from the backdrop.
struct Checked {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
    GameObject* title = nullptr;
};

void CheckLayout(const Checked& c, int width, int height) {
    std::vector<Label*> labels;
    c.root->GetComponentsInChildren(labels);
    ASSERT_FALSE(labels.empty());
    const Rect screen(0, 0, static_cast<float>(width), static_cast<float>(height));
    for (Label* l : labels) {
        if (l->GetText().empty() || CanvasGroup::EffectiveAlpha(l->GetGameObject()) < 0.5f) continue;
        SCOPED_TRACE(ObjectPath(l->GetGameObject()) + ": " + l->GetText());
        auto laid = l->Layout();
        EXPECT_TRUE(laid.layout->Fits);
        EXPECT_FALSE(laid.layout->Truncated);
        EXPECT_EQ(laid.layout->MissingGlyphs, 0);
        EXPECT_GE(laid.layout->UsedSize, 14.0f); // px on screen
        const Rect r = l->GetRectTransform().ScreenRect();
        EXPECT_GE(r.X, screen.X - 0.5f);
        EXPECT_GE(r.Y, screen.Y - 0.5f);
        EXPECT_LE(r.XMax(), screen.XMax() + 0.5f);
        EXPECT_LE(r.YMax(), screen.YMax() + 0.5f);
    }
    std::vector<Image*> images;
    c.card->GetComponentsInChildren(images);
    for (Image* image : images) {
        SCOPED_TRACE(ObjectPath(image->GetGameObject()));
        const Rect r = image->GetRectTransform().ScreenRect();
        EXPECT_GE(r.X, -0.5f);
        EXPECT_GE(r.Y, -0.5f);
        EXPECT_LE(r.XMax(), static_cast<float>(width) + 0.5f);
        EXPECT_LE(r.YMax(), static_cast<float>(height) + 0.5f);
    }
}

void Shoot(const Shot& shot) {
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "ui-screenshots";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file =
        dir / (std::string(shot.name) + "_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
               "_" + shot.language + ".png");

    AppOptions o;
    o.headless = true;
    o.screenshot = file;
    o.width = shot.width;
    o.height = shot.height;
    o.startScene = "";
    o.openStore = false;
    o.dataDir = data.Path();
    o.renderEveryFrame = false; // only the picture written is looked at
    App app(o);
    if (!app.Init() || !app.HasGL()) {
        app.Shutdown();
        GTEST_SKIP() << "no GL context can be made here";
    }
    Testing::PinLoadedLibraries();
    Orvane::Statics::ResetAll();
    Orvane::EventBus::ClearAllListeners();
    Localization::LoadFolder(Application::AssetsDir() / "Localization");
    Localization::SetLanguage(shot.language);
    Screen::SetSafeAreaInsets(shot.insets);

    GameObject* canvas = Instantiate(std::string_view("UI/Templates/GameCanvas"));
    ASSERT_NE(canvas, nullptr);
    UIController* ui = canvas->GetComponent<UIController>();
    ASSERT_NE(ui, nullptr);
    Checked checked;
    auto lobbyBehind = [&] {
        // A lobby popup of the sample set stands in for whatever the toast or the popup covers.
        GameObject* sample = Instantiate(std::string_view("Screens/Samples/SamplePanel"),
                                         &ui->ScreensContainer()->GetTransform());
        ASSERT_NE(sample, nullptr);
        sample->GetComponent<UIAnimator>()->Play("Show");
    };
    int frames = 50; // every show animation has ended
    switch (shot.kind) {
    case Kind::Loading: {
        LoadingScreen* s = ui->ShowScreen<LoadingScreen>();
        ASSERT_NE(s, nullptr);
        checked = {&s->GetGameObject(), s->GetGameObject().Find("Logo"),
                   s->GetGameObject().Find("Logo/Title")};
        break;
    }
    case Kind::Toast: {
        lobbyBehind();
        MessageScreen* s = ui->ShowMessage("ads_video_not_ready");
        ASSERT_NE(s, nullptr);
        checked = {&s->GetGameObject(), s->GetGameObject().Find("Toast"),
                   s->GetGameObject().Find("Toast/Text")};
        frames = 30; // shown, not yet hiding
        break;
    }
    case Kind::Confirm: {
        lobbyBehind();
        auto p = std::make_shared<ConfirmPopup::Parameters>();
        p->YesButtonClicked = [] {};
        ConfirmPopup* s = ui->ShowScreen<ConfirmPopup>(p);
        ASSERT_NE(s, nullptr);
        checked = {&s->GetGameObject(), s->GetGameObject().Find("Card"),
                   s->GetGameObject().Find("Card/Ribbon/Title")};
        break;
    }
    case Kind::Promo:
    case Kind::PromoDone: {
        auto p = std::make_shared<RewardedPromoScreen::Parameters>();
        p->Placement = "ad_rewarded_free_coins";
        RewardedPromoScreen* s = ui->ShowScreen<RewardedPromoScreen>(p);
        ASSERT_NE(s, nullptr);
        checked = {&s->GetGameObject(), s->GetGameObject().Find("SafeArea/Stage"),
                   s->GetGameObject().Find("SafeArea/Stage/Merge/Title")};
        frames = 120; // into the second feature, the bar a third full
        if (shot.kind == Kind::PromoDone) {
            frames = 30 + static_cast<int>(s->Duration() * 60.0f) + 27; // the reward has been earned
            checked.title = s->GetGameObject().Find("SafeArea/Bottom/RewardEarned/Text");
        }
        break;
    }
    }
    ASSERT_NE(checked.card, nullptr);
    ASSERT_NE(checked.title, nullptr);
    for (int i = 0; i < frames; ++i)
        app.Frame();
    ScreenBase* screen = checked.root->GetComponent<ScreenBase>();
    EXPECT_TRUE(screen->IsShown());

    CheckLayout(checked, shot.width, shot.height);
    const Rect cardRect = RectTransform::Of(*checked.card).ScreenRect();
    const Rect titleRect = RectTransform::Of(*checked.title).ScreenRect();

    ASSERT_TRUE(app.WriteScreenshot(file));
    app.Shutdown();
    Screen::SetSafeAreaInsets({});
    Localization::Clear();
    Orvane::Statics::ResetAll();
    Orvane::EventBus::ClearAllListeners();

    auto loaded = Engine::Render::Image::Load(file);
    ASSERT_TRUE(loaded);
    const Engine::Render::Image& pic = *loaded;
    ASSERT_EQ(pic.Width, shot.width);
    ASSERT_EQ(pic.Height, shot.height);
    // Not flat: the card stands out from the far corner, the title has bright letters.
    const glm::vec3 corner = glm::vec3(pic.AtFloat(4, 4));
    const glm::vec3 middle =
        glm::vec3(pic.AtFloat(static_cast<int>(cardRect.Center().x), static_cast<int>(cardRect.Center().y)));
    if (shot.kind != Kind::Loading) {
        EXPECT_GT(glm::length(corner - middle), 0.02f);
    }
    EXPECT_GT(Testing::BrightShare(pic, titleRect), 0.05f);
    std::cout << "[ screenshot ] " << file.string() << "\n";
}

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name << ' ' << s.width << 'x' << s.height << ' ' << s.language;
    if (s.insets.top > 0 || s.insets.bottom > 0 || s.insets.left > 0 || s.insets.right > 0)
        *os << " with a notch";
}

class GameScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(GameScreenshot, RendersReadableAndUnclipped) {
    Shoot(GetParam());
}

constexpr SafeAreaInsets kNotch{0, 17, 0, 44};

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenshot,
                         ::testing::Values(Shot{Kind::Loading, "LoadingScreen", 540, 960, {}},
                                           Shot{Kind::Loading, "LoadingScreen", 540, 1170, kNotch},
                                           Shot{Kind::Toast, "MessageToast", 540, 960, {}},
                                           Shot{Kind::Toast, "MessageToast", 540, 1170, kNotch},
                                           Shot{Kind::Confirm, "ConfirmPopup", 540, 960, {}},
                                           Shot{Kind::Confirm, "ConfirmPopup", 540, 1170, kNotch},
                                           Shot{Kind::Promo, "RewardedPromo", 540, 960, {}},
                                           Shot{Kind::Promo, "RewardedPromo", 540, 1170, kNotch},
                                           Shot{Kind::PromoDone, "RewardedPromoDone", 540, 960, {}},
                                           // The longer Russian texts still fit.
                                           Shot{Kind::Loading, "LoadingScreen", 540, 960, {}, "Russian"},
                                           Shot{Kind::Toast, "MessageToast", 540, 960, {}, "Russian"},
                                           Shot{Kind::Confirm, "ConfirmPopup", 540, 960, {}, "Russian"},
                                           Shot{Kind::Promo, "RewardedPromo", 540, 960, {}, "Russian"}),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.param.width) +
                                    "x" + std::to_string(info.param.height) + "_" + info.param.language;
                         });

} // namespace
