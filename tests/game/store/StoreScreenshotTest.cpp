// The store page and the daily rewards calendar rendered offscreen at the two phone shapes, in English
// and Russian: every text readable (14 px or more), whole and on screen, and the picture not flat. The
// store page shows the free coins ready and the free gems counting down, and packs both affordable and
// not; the calendar shows received, ready and blocked days with the claim button, and once every claim
// is made the countdown to the next day. The PNGs are kept in
// store-screenshots/ under the test's working folder for a person to look at. Skipped without GL.
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"
#include "game/core/UpdateSystem.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/meta/ui/DailyRewardsPopup.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/store/StoreManager.h"
#include "game/ui/UIController.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Orvane;

namespace {

enum class Kind { StorePage, DailyRewards, DailyRewardsDone };

struct Shot {
    Kind kind;
    const char* name;
    int width, height;
    Engine::UI::SafeAreaInsets insets;
    const char* language = "English";
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name << " " << s.width << "x" << s.height << " " << s.language;
}

/// Every shown text under `root` is laid out whole, readable and on screen; returns how many.
int ExpectReadable(Engine::GameObject& root, int width, int height) {
    std::vector<Engine::UI::Label*> labels;
    root.GetComponentsInChildren(labels);
    int checked = 0;
    for (Engine::UI::Label* l : labels) {
        if (l->GetText().empty() || Engine::UI::CanvasGroup::EffectiveAlpha(l->GetGameObject()) < 0.5f)
            continue;
        const Engine::UI::Rect r = l->GetRectTransform().ScreenRect();
        // Below the fold of a scrolling page: not on screen, so not checked for being on screen.
        if (r.YMax() < 0.0f) continue;
        SCOPED_TRACE(Engine::UI::ObjectPath(l->GetGameObject()) + ": " + l->GetText());
        auto laid = l->Layout();
        EXPECT_TRUE(laid.layout->Fits);
        EXPECT_FALSE(laid.layout->Truncated);
        EXPECT_EQ(laid.layout->MissingGlyphs, 0);
        EXPECT_GE(laid.layout->UsedSize, 14.0f);
        EXPECT_GE(r.X, -0.5f);
        EXPECT_LE(r.XMax(), static_cast<float>(width) + 0.5f);
        EXPECT_LE(r.YMax(), static_cast<float>(height) + 0.5f);
        ++checked;
    }
    return checked;
}

/// The spread of brightness over a coarse grid of the picture (a flat picture has none).
float Spread(const Engine::Render::Image& img) {
    float lo = 1.0f, hi = 0.0f;
    for (int y = 8; y < img.Height; y += 16)
        for (int x = 8; x < img.Width; x += 16) {
            const glm::vec4 p = img.AtFloat(x, y);
            const float v = std::max({p.r, p.g, p.b});
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo;
}

class StoreScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(StoreScreenshot, RendersReadableAndUnclipped) {
    const Shot& shot = GetParam();
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "store-screenshots";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file =
        dir / (std::string(shot.name) + "_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
               "_" + shot.language + ".png");
    Engine::App app(Testing::OffscreenOptions(file, data.Path(), shot.width, shot.height));
    if (!app.Init() || !app.HasGL()) {
        app.Shutdown();
        GTEST_SKIP() << "no GL context can be made here";
    }
    Testing::PinLoadedLibraries();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
    Engine::Localization::SetLanguage(shot.language);
    Engine::UI::Screen::SetSafeAreaInsets(shot.insets);
    Engine::GameObject::Create("UpdateSystem")->AddComponent<UpdateSystem>();
    Global::PlayerProgress();

    Engine::GameObject* canvas = Engine::Instantiate(std::string_view("UI/Templates/GameCanvas"));
    ASSERT_NE(canvas, nullptr);
    UI::UIController* ui = canvas->GetComponent<UI::UIController>();
    ASSERT_NE(ui, nullptr);
    Engine::GameObject* checked = nullptr;
    if (shot.kind == Kind::StorePage) {
        // Level 12, 150 gems: the free gems were taken two hours ago, the coins are ready.
        Global::PlayerProgress().SetCompletedLevels(11);
        CurrencyTypeExtensions::Add(ECurrencyType::Hard, 150);
        CurrencyTypeExtensions::Add(ECurrencyType::Soft, 2340);
        Global::StoreManager().ClaimFreeGems();
        TimeManager::SetHoursOffset(2);
        // The page as the lobby holds it: below the currency counters, above the tabs.
        Engine::GameObject* stage =
            Engine::GameObject::Create("Stage", &ui->ScreensContainer()->GetTransform());
        Engine::UI::RectTransform::Of(*stage).Stretch();
        stage->AddComponent<Engine::UI::Image>()->SetStyle("Backdrop");
        Engine::GameObject* page =
            Engine::Instantiate(std::string_view("UI/Templates/Store/StorePage"), &stage->GetTransform());
        ASSERT_NE(page, nullptr);
        Engine::UI::RectTransform::Of(*page).Stretch({0, 230}, {0, -150});
        float x = 40.0f;
        for (const char* counter : {"UI/Templates/CoinsCounter", "UI/Templates/GemsCounter"}) {
            Engine::GameObject* c = Engine::Instantiate(std::string_view(counter), &stage->GetTransform());
            ASSERT_NE(c, nullptr);
            Engine::UI::RectTransform& r = Engine::UI::RectTransform::Of(*c);
            r.SetAnchors({0, 1}, {0, 1});
            r.SetPivot({0, 1});
            r.SetAnchoredPosition({x, -40});
            x += 340.0f;
        }
        checked = stage;
    } else {
        // Ten days, eight claims: two wait. Done: every claim of three days made, the countdown shows.
        const bool done = shot.kind == Kind::DailyRewardsDone;
        for (int d = 0; d < (done ? 3 : 10); ++d)
            Global::PlayerProgress().DailyRewardsData().SetLastDateInGame();
        for (int r = 0; r < (done ? 3 : 8); ++r)
            Global::PlayerProgress().DailyRewardsData().AdditionalDailyRewardsCountReceived();
        Global::DailyRewardsManager().SetScreens(std::make_unique<UI::DailyRewardsScreens>());
        Global::DailyRewardsManager().ShowPopup();
        auto* popup = ui->GetScreen<UI::DailyRewardsPopup>();
        ASSERT_NE(popup, nullptr);
        checked = &popup->GetGameObject();
    }
    for (int i = 0; i < 50; ++i) // every show animation has ended
        app.Frame();
    EXPECT_GT(ExpectReadable(*checked, shot.width, shot.height), 5);
    ASSERT_TRUE(app.WriteScreenshot(file));
    app.Shutdown();
    Engine::UI::Screen::SetSafeAreaInsets({});
    Engine::Localization::Clear();
    TimeManager::Reset();
    Statics::ResetAll();
    EventBus::ClearAllListeners();

    auto picture = Engine::Render::Image::Load(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, shot.width);
    EXPECT_GT(Spread(*picture), 0.2f);
    std::cout << "[ screenshot ] " << file.string() << "\n";
}

constexpr Engine::UI::SafeAreaInsets kNotch{0, 17, 0, 44};

INSTANTIATE_TEST_SUITE_P(
    Screens, StoreScreenshot,
    ::testing::Values(Shot{Kind::StorePage, "StorePage", 540, 960, {}},
                      Shot{Kind::StorePage, "StorePage", 540, 1170, kNotch},
                      Shot{Kind::StorePage, "StorePage", 540, 960, {}, "Russian"},
                      Shot{Kind::DailyRewards, "DailyRewards", 540, 960, {}},
                      Shot{Kind::DailyRewards, "DailyRewards", 540, 1170, kNotch},
                      Shot{Kind::DailyRewards, "DailyRewards", 540, 960, {}, "Russian"},
                      Shot{Kind::DailyRewardsDone, "DailyRewardsDone", 540, 960, {}},
                      Shot{Kind::DailyRewardsDone, "DailyRewardsDone", 540, 960, {}, "Russian"}),
    [](const auto& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height) + "_" + info.param.language;
    });

} // namespace
