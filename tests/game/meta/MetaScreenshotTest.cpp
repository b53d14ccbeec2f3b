// The quests and achievements as the player sees them, rendered offscreen on the shipped assets: the
// banner of a completed quest over a running level, the quests popup with a claimed, a ready and a
// started quest, the achievements popup after some play, and, through the real start-up, the lobby
// with the badges of a waiting quest and achievement and the popups its buttons open. Every text must be
// readable and fit its box, and the picture must hold more than a flat backdrop. The pictures go to
// meta-screens/ under the test's working folder (build/debug/tests/) for a person to look at.
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ui/BattleScreens.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/meta/Achievements.h"
#include "game/meta/AchievementsUI.h"
#include "game/meta/DailyQuests.h"
#include "game/meta/DailyQuestsUI.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"
#include "support/EngineTest.h"
#include "support/GameScreenshots.h"

#include "../gameplay/ShippedBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

using namespace Orvane;

namespace {

constexpr int Width = 540, Height = 960;

/// Every shown text of the screen is laid out whole, readable and on screen.
void ExpectReadable(Engine::GameObject& root) {
    std::vector<Engine::UI::Label*> labels;
    root.GetComponentsInChildren(labels);
    int checked = 0;
    for (Engine::UI::Label* l : labels) {
        if (l->GetText().empty() || Engine::UI::CanvasGroup::EffectiveAlpha(l->GetGameObject()) < 0.5f)
            continue;
        // A list entry scrolled out of its viewport is not on show.
        if (auto* mask = l->GetGameObject().GetComponentInParent<Engine::UI::RectMask>()) {
            const Engine::UI::Rect view = Engine::UI::RectTransform::Of(mask->GetGameObject()).ScreenRect();
            const Engine::UI::Rect r = l->GetRectTransform().ScreenRect();
            if (!view.Contains({r.X, r.Y}) || !view.Contains({r.XMax(), r.YMax()})) continue;
        }
        SCOPED_TRACE(Engine::UI::ObjectPath(l->GetGameObject()) + ": " + l->GetText());
        auto laid = l->Layout();
        EXPECT_TRUE(laid.layout->Fits);
        EXPECT_FALSE(laid.layout->Truncated);
        EXPECT_EQ(laid.layout->MissingGlyphs, 0);
        EXPECT_GE(laid.layout->UsedSize, 14.0f);
        const Engine::UI::Rect r = l->GetRectTransform().ScreenRect();
        EXPECT_GE(r.X, -0.5f);
        EXPECT_GE(r.Y, -0.5f);
        EXPECT_LE(r.XMax(), Width + 0.5f);
        EXPECT_LE(r.YMax(), Height + 0.5f);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

/// Raises the game event that the quest's tracker counts, `times` times.
void Feed(const DailyQuests::DailyQuestTracker& quest, int times) {
    const std::string_view kind = quest.Config().eventTracker->Kind();
    for (int i = 0; i < times; ++i) {
        if (kind == "LaunchBalls")
            EventBus::BallLaunched.Raise();
        else if (kind == "DestroyCubes")
            EventBus::CubeDestroyed.Raise(nullptr);
        else if (kind == "LevelComplete")
            EventBus::LevelCompleted.Raise();
        else if (kind == "StartLevel")
            EventBus::LevelStarted.Raise();
        else if (kind == "ChoiceSkill")
            EventBus::PerkSelected.Raise();
        else if (kind == "SpendHard") {
            CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1);
            CurrencyTypeExtensions::Spend(ECurrencyType::Hard, 1);
        }
    }
}

TEST(MetaScreenshot, TheQuestBannerTheQuestsPopupAndTheAchievementsPopup) {
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "meta-screens";
    std::filesystem::create_directories(dir);
    Engine::App app(Testing::OffscreenOptions(dir / "quest_banner.png", data.Path(), Width, Height));
    if (!app.Init() || !app.Device()) GTEST_SKIP() << "no GL context here";
    Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
    Engine::Localization::SetLanguage("English");
    Testing::StartBattleSystems({3, 2, 2, 1, 1, 1});
    Engine::Random::InitState(11);
    Global::PlayerProgress().SetCompletedLevels(12);
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 40);
    Global::AchievementsManager().Initialize();
    Global::DailyQuestsManager().Initialize();
    std::vector<DailyQuests::DailyQuestTracker*> quests = Global::DailyQuestsManager().QuestTrackers();
    ASSERT_EQ(quests.size(), 3u);
    // A level completion would end the level on show: quests of that kind are fed last.
    std::stable_partition(quests.begin(), quests.end(), [](const DailyQuests::DailyQuestTracker* q) {
        return q->Config().eventTracker->Kind() != "LevelComplete";
    });

    Engine::GameObject* canvas = Engine::Instantiate(std::string_view("UI/Templates/GameCanvas"));
    ASSERT_NE(canvas, nullptr);
    canvas->DontDestroyOnLoad();
    UI::UIController* ui = canvas->GetComponent<UI::UIController>();
    auto* screens = dynamic_cast<UI::BattleScreens*>(Flow::IBattleScreens::Instance());
    ASSERT_TRUE(ui && screens);
    ASSERT_NE(Engine::SceneManager::LoadScene("Scenes/Main"), nullptr);
    Flow::LevelController* controller = Flow::LevelController::Current();
    ASSERT_NE(controller, nullptr);
    controller->PrepareLevel();
    app.Frame();
    UI::GameplayScreen* gameplay = screens->ShowGameplayScreen([controller] { controller->RunLevel(); });
    ASSERT_NE(gameplay, nullptr);
    // The first press on the field runs the level (and fires the first ball).
    Engine::Input::InjectDown({270.0f, 300.0f});
    app.Frame();
    Engine::Input::InjectUp({270.0f, 300.0f});
    for (int i = 0; i < 40; ++i)
        app.Frame();
    ASSERT_TRUE(gameplay->IsStarted());

    // The first quest completes mid-level: its banner pops in over the field.
    int current = 0, target = 0;
    quests[0]->GetProgress(current, target);
    Feed(*quests[0], target);
    ASSERT_TRUE(quests[0]->IsReadyToClaim());
    for (int i = 0; i < 40; ++i) // popped in, still within its 2 s
        app.Frame();
    auto* banner = gameplay->GetGameObject().GetComponentInChildren<DailyQuests::QuestController>(true);
    ASSERT_TRUE(banner && banner->QuestInfoObject()->ActiveInHierarchy());
    ExpectReadable(gameplay->GetGameObject());
    ASSERT_TRUE(app.WriteScreenshot(dir / "quest_banner.png"));
    EXPECT_GT(Testing::Spread(dir / "quest_banner.png"), 0.2f);
    screens->HideGameplayScreen({});
    for (int i = 0; i < 30; ++i)
        app.Frame();

    // The quests popup: the first quest claimed, the second ready, the third started.
    ASSERT_FALSE(quests[0]->ClaimReward().empty());
    quests[1]->GetProgress(current, target);
    Feed(*quests[1], target);
    quests[2]->GetProgress(current, target);
    Feed(*quests[2], std::max(1, target / 3));
    Global::DailyQuestsManager().ShowPopup(true);
    for (int i = 0; i < 60; ++i)
        app.Frame();
    auto* popup = ui->GetScreen<DailyQuests::DailyQuestsPopup>();
    ASSERT_TRUE(popup && popup->IsShown());
    ASSERT_EQ(popup->Entries().size(), 3u);
    EXPECT_EQ(popup->Entries().front()->QuestTracker(), quests[1]) << "the ready quest leads";
    ExpectReadable(popup->GetGameObject());
    ASSERT_TRUE(app.WriteScreenshot(dir / "quests_popup.png"));
    EXPECT_GT(Testing::Spread(dir / "quests_popup.png"), 0.2f);
    popup->Hide();
    for (int i = 0; i < 40; ++i)
        app.Frame();

    // The achievements after that play: one claimed, some ready, the rest under way.
    for (int i = 0; i < 150; ++i) {
        EventBus::CubeDestroyed.Raise(nullptr);
        if (i % 3 == 0) EventBus::BallLaunched.Raise();
    }
    for (int i = 0; i < 6; ++i)
        EventBus::LevelStarted.Raise();
    Global::AchievementsManager().AchievementTrackers().front()->ClaimReward();
    Global::AchievementsManager().ShowPopup();
    for (int i = 0; i < 60; ++i)
        app.Frame();
    auto* achievements = ui->GetScreen<Achievements::AchievementsPopup>();
    ASSERT_TRUE(achievements && achievements->IsShown());
    EXPECT_EQ(achievements->Entries().size(), Global::AchievementsParameters().Achievements().size());
    ExpectReadable(achievements->GetGameObject());
    ASSERT_TRUE(app.WriteScreenshot(dir / "achievements_popup.png"));
    EXPECT_GT(Testing::Spread(dir / "achievements_popup.png"), 0.2f);
    std::cout << "[ screenshot ] " << dir.string() << "\n";

    app.Shutdown();
    Engine::Localization::Clear();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

/// A returning player on level 7 (quests and achievements open) to whom every system open by then has
/// been announced and who has taken today's daily reward (so nothing covers the lobby when it comes up).
void StoreReturningPlayer(const std::filesystem::path& dir) {
    Testing::StoreReturningPlayer(dir, [](Progress::PlayerProgress& progress) {
        progress.SetCompletedLevels(6);
        CurrencyTypeExtensions::Add(ECurrencyType::Soft, 8240);
        CurrencyTypeExtensions::Add(ECurrencyType::Hard, 120);
        using MetaSystems::EMetaSystemType;
        for (EMetaSystemType t :
             {EMetaSystemType::Balls, EMetaSystemType::Upgrades, EMetaSystemType::DailyRewards,
              EMetaSystemType::DailyQuests, EMetaSystemType::Achievements})
            progress.MetaSystemsData().AddMetaSystem(t);
    });
}

TEST(MetaScreenshot, TheLobbyBadgesAndThePopupsItsButtonsOpen) {
    Testing::TempDir data;
    const std::filesystem::path dir = std::filesystem::current_path() / "meta-screens";
    std::filesystem::create_directories(dir);
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    StoreReturningPlayer(data.Path());
    Engine::AppOptions options =
        Testing::OffscreenOptions(dir / "lobby_badges.png", data.Path(), Width, Height);
    options.startScene = "Scenes/Start";
    Engine::App app(options);
    if (!app.Init() || !app.Device()) {
        app.Shutdown();
        GTEST_SKIP() << "no GL context here";
    }
    Testing::PinLoadedLibraries();
    Engine::Random::InitState(11);
    Engine::Localization::SetLanguage("English");
    auto frameUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            app.Frame();
        return done();
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            app.Frame();
    };
    auto tap = [&](Engine::GameObject& o) {
        const glm::vec2 at = Engine::UI::RectTransform::Of(o).ScreenRect().Center();
        Engine::Input::InjectDown(at);
        app.Frame();
        Engine::Input::InjectUp(at);
        app.Frame();
    };
    auto take = [&](const char* name, Engine::GameObject& root) {
        SCOPED_TRACE(name);
        ExpectReadable(root);
        ASSERT_TRUE(app.WriteScreenshot(dir / name));
        EXPECT_GT(Testing::Spread(dir / name), 0.2f);
    };
    UI::UIController* ui = UI::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };
    ASSERT_TRUE(frameUntil(
        [&] {
            return lobby() && lobby()->IsShown() && ui->IsLobbyScreenActive() &&
                   Global::LobbyScreenQueueManager().IsIdle();
        },
        900));

    // One quest and one achievement done in the last level: both badges light.
    const std::vector<DailyQuests::DailyQuestTracker*> quests = Global::DailyQuestsManager().QuestTrackers();
    ASSERT_EQ(quests.size(), 3u);
    // Not by a level completion: in the lobby that would end a level that is not running.
    std::vector<DailyQuests::DailyQuestTracker*> fed;
    for (DailyQuests::DailyQuestTracker* q : quests)
        if (q->Config().eventTracker->Kind() != "LevelComplete") fed.push_back(q);
    ASSERT_FALSE(fed.empty());
    int current = 0, target = 0;
    fed[0]->GetProgress(current, target);
    Feed(*fed[0], target);
    if (fed.size() > 1) Feed(*fed[1], 1);
    for (int i = 0; i < 60; ++i)
        EventBus::CubeDestroyed.Raise(nullptr);
    for (int i = 0; i < 3; ++i)
        EventBus::LevelStarted.Raise();
    ASSERT_TRUE(Global::AchievementsManager().HasNotClaimedRewards());
    frames(10);
    const UI::Lobby::Pages::LobbyBattlePage* page = lobby()->BattlePage();
    ASSERT_NE(page, nullptr);
    Engine::GameObject& questsButton = page->DailyQuestsButton()->GetGameObject();
    Engine::GameObject& achievementsButton = page->AchievementsButton()->GetGameObject();
    ASSERT_TRUE(questsButton.ActiveInHierarchy() && achievementsButton.ActiveInHierarchy());
    EXPECT_EQ(questsButton.GetComponentInChildren<DailyQuests::DailyQuestsAlertIndicator>()->IsShown(), true);
    EXPECT_EQ(
        achievementsButton.GetComponentInChildren<Achievements::AchievementsAlertIndicator>()->IsShown(),
        true);
    take("lobby_badges.png", lobby()->GetGameObject());

    // The quests button opens the popup with its claim buttons.
    tap(questsButton);
    ASSERT_TRUE(frameUntil(
        [&] {
            auto* p = ui->GetScreen<DailyQuests::DailyQuestsPopup>();
            return p && p->IsShown();
        },
        120));
    frames(10);
    auto* popup = ui->GetScreen<DailyQuests::DailyQuestsPopup>();
    EXPECT_TRUE(popup->IsHaveClaimButton());
    take("lobby_quests_popup.png", popup->GetGameObject());
    tap(popup->Entries().front()->ClaimButton()->GetGameObject());
    frames(5);
    take("lobby_quests_popup_claimed.png", popup->GetGameObject());
    popup->Hide();
    ASSERT_TRUE(frameUntil([&] { return ui->IsLobbyScreenActive(); }, 120));
    frames(70); // the gems have landed
    EXPECT_FALSE(questsButton.GetComponentInChildren<DailyQuests::DailyQuestsAlertIndicator>()->IsShown());
    take("lobby_after_claim.png", lobby()->GetGameObject());

    tap(achievementsButton);
    ASSERT_TRUE(frameUntil(
        [&] {
            auto* p = ui->GetScreen<Achievements::AchievementsPopup>();
            return p && p->IsShown();
        },
        120));
    frames(10);
    take("lobby_achievements_popup.png", ui->GetScreen<Achievements::AchievementsPopup>()->GetGameObject());
    std::cout << "[ screenshot ] " << dir.string() << "\n";

    app.Shutdown();
    Engine::Localization::Clear();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

} // namespace
