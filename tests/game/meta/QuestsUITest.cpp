// The screens of the daily quests and the achievements on the shipped templates: the popup order, its
// claims and refill, the pause screen's quests button, the in-battle banner and the achievements popup.
// Each test runs on a private copy of the shipped assets with a small pool of its own.
#include "../ui/UIFixture.h"

#include "engine/core/Random.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/gameplay/ui/PauseScreen.h"
#include "game/meta/Achievements.h"
#include "game/meta/AchievementsUI.h"
#include "game/meta/DailyQuests.h"
#include "game/meta/DailyQuestsUI.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/lobby/LobbyPanelButtons.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

using namespace Orvane;
using namespace Orvane::DailyQuests;
using Orvane::Achievements::AchievementContentUI;
using Orvane::Achievements::AchievementsPopup;

namespace {

// Three quests a day from a pool of exactly three: 1 counts launches to 4 (5 gems), 2 destroyed cubes
// to 10 (100 coins), 3 level starts to 1 (2 gems).
constexpr const char* kPool = R"({"maxQuests": 3, "quests": [
  {"id": 1, "description": "quest_launch_balls", "probabilityWeight": 1, "target": 4,
   "reward": {"Type": "Currency", "Currency": "Hard", "Amount": 5}, "eventTracker": {"kind": "LaunchBalls"}},
  {"id": 2, "description": "quest_destroy_cubes", "probabilityWeight": 1, "target": 10,
   "reward": {"Type": "Currency", "Currency": "Soft", "Amount": 100}, "eventTracker": {"kind": "DestroyCubes"}},
  {"id": 3, "description": "quest_start_levels", "probabilityWeight": 1, "target": 1,
   "reward": {"Type": "Currency", "Currency": "Hard", "Amount": 2}, "eventTracker": {"kind": "StartLevel"}}]})";

// Thresholds are small so that a few raised events reach them. Achievement 1 has one threshold and
// is not infinite, so its first claim completes it for good; 2 moves from 10 to 50 after a claim;
// 3 stays under way at 2 of 4. The order matters as well: tests take achievement 1 as the first
// tracker.
constexpr const char* kAchievements = R"({"achievements": [
  {"id": 1, "description": "achievement_start_levels", "reward": 5, "targets": [1],
   "eventTracker": {"kind": "StartLevel"}},
  {"id": 2, "description": "achievement_destroy_cubes", "reward": 7, "targets": [10, 50], "isInfinite": true,
   "infiniteTargetInterval": 50, "eventTracker": {"kind": "DestroyCubes"}},
  {"id": 3, "description": "achievement_launch_balls", "reward": 3, "targets": [4, 8],
   "eventTracker": {"kind": "LaunchBalls"}}]})";

// Puts a canvas and both managers on top of a private asset folder. Tests move progress by raising
// game events, which the quest and the achievement trackers both count, so one event may advance
// one of each.
class QuestsUI : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        UseOwnAssets();
        // The copy has to come before the two WriteAsset calls: it overwrites existing files, so
        // running it later would put the shipped pool and achievements back in place of the small
        // ones.
        std::filesystem::copy(std::string(ORVANE_SOURCE_DIR) + "/assets", assets->Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        WriteAsset("Parameters/DailyQuestsParameters.json", kPool);
        WriteAsset("Parameters/AchievementsParameters.json", kAchievements);
        // Drops what was cached before the folder was filled, so that the localization, the canvas
        // and the parameters below are read from the private copy.
        Engine::Resources::Clear();
        Engine::Localization::LoadFolder(Engine::Resources::Root() / "Localization");
        Engine::Localization::SetLanguage("English");
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
        // 20 completed levels count as open for the quests; the pause screen test goes down to 1
        // for the closed case.
        Global::PlayerProgress().SetCompletedLevels(20);
        Global::AchievementsManager().Initialize();
        Global::DailyQuestsManager().Initialize();
        // With maxQuests equal to the pool size every quest is drawn, so only the drawing order is
        // left to chance. A failure here is fatal in SetUp, and the test body is then not run.
        ASSERT_EQ(Global::DailyQuestsManager().QuestTrackers().size(), 3u);
    }
    // Looks a quest up by id because its place among the trackers depends on the draw. Returns
    // null when no tracker has the id; callers use the result unchecked, so pass only ids of the
    // pool.
    static DailyQuestTracker* QuestById(int id) {
        for (DailyQuestTracker* t : Global::DailyQuestsManager().QuestTrackers())
            if (t->ID() == id) return t;
        return nullptr;
    }
    // The quest ids in display order. An entry without a tracker gives -1, so a bad list fails the
    // comparison instead of crashing the test.
    static std::vector<int> Ids(const std::vector<DailyQuestContentUI*>& entries) {
        std::vector<int> ids;
        for (DailyQuestContentUI* e : entries)
            ids.push_back(e->QuestTracker() ? e->QuestTracker()->ID() : -1);
        return ids;
    }
    /// Quest 3 claimed, quest 1 ready, quest 2 at 5 of 10.
    void ClaimedReadyAndHalfDone() {
        // One start reaches quest 3's target of 1. The same event also makes achievement 1 ready.
        EventBus::LevelStarted.Raise();
        ASSERT_EQ(QuestById(3)->ClaimReward().size(), 1u);
        // Four launches reach quest 1's target exactly, and it is left unclaimed.
        for (int i = 0; i < 4; ++i)
            EventBus::BallLaunched.Raise();
        for (int i = 0; i < 5; ++i)
            EventBus::CubeDestroyed.Raise(nullptr);
    }
    // Steps frames until the screen reports itself shown, 120 at most. A null screen is recorded
    // as a failure and handed back, so callers still need their own fatal check. Running out of
    // frames is not reported here: the screen is returned as it is.
    template <class T> T* ShowAndWait(T* screen) {
        EXPECT_NE(screen, nullptr);
        for (int i = 0; i < 120 && screen && !screen->IsShown(); ++i)
            Step();
        return screen;
    }
    // `claims` decides whether the entries offer claim buttons: true as from the lobby, false as
    // from the pause screen. The popup must already exist when ShowPopup returns, since it is
    // fetched right after.
    DailyQuestsPopup* OpenQuests(bool claims) {
        Global::DailyQuestsManager().ShowPopup(claims);
        return ShowAndWait(ui->GetScreen<DailyQuestsPopup>());
    }

    UI::UIController* ui = nullptr;
};

/// Every shown text under `root` fits its box whole (texts of entries scrolled out of sight aside).
void ExpectTextsFit(Engine::GameObject& root) {
    std::vector<Engine::UI::Label*> labels;
    root.GetComponentsInChildren(labels);
    int checked = 0;
    for (Engine::UI::Label* l : labels) {
        if (l->GetText().empty()) continue;
        // Both corners have to lie inside the viewport, so an entry cut by its edge is skipped
        // just like one wholly out of sight.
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
        // Fitting alone is not enough, because a text could fit by being shrunk; below 14 it
        // counts as unreadable.
        EXPECT_GE(laid.layout->UsedSize, 14.0f);
        ++checked;
    }
    // Guards against passing with nothing examined, for instance when every label was empty or
    // scrolled away.
    EXPECT_GT(checked, 0);
}

// The key holds claimed, ready and ratio, in that order. Only the sorting function runs here,
// without a canvas or managers.
TEST(QuestsOrder, ReadyThenHalfDoneThenClaimedAndEqualEntriesKeepTheirOrder) {
    const std::vector<DailyQuestSortKey> keys = {
        {true, false, 1.0f},  {false, false, 0.5f}, {false, true, 1.0f},
        {false, false, 0.5f}, {false, false, 0.9f},
    };
    // Index 2 is ready and leads; 4 follows with 0.9; 1 and 3 tie at 0.5 and keep their input
    // order, which needs a stable sort; 0 is claimed and goes last despite its ratio of 1.
    EXPECT_THAT(DailyQuestsDisplayOrder(keys), ::testing::ElementsAre(2, 4, 1, 3, 0));
}

// The fields stand in another order than in the quests' key: ratio, ready, completed.
TEST(AchievementsOrder, ReadyFirstThenHigherRatioAndCompletedLast) {
    using Orvane::Achievements::AchievementSortKey;
    const std::vector<AchievementSortKey> keys = {
        {1.0f, false, true},  {0.3f, false, false}, {1.2f, true, false},
        {0.3f, false, false}, {0.8f, false, false},
    };
    // Index 0 is completed, so its ratio of 1.0 does not lift it above 4 with 0.8. Indices 1 and 3
    // tie at 0.3 and keep their order.
    EXPECT_THAT(Orvane::Achievements::AchievementsDisplayOrder(keys), ::testing::ElementsAre(2, 4, 1, 3, 0));
}

TEST_F(QuestsUI, ThePopupListsReadyHalfDoneAndClaimedAndAClaimMovesTheEntryToTheEnd) {
    ClaimedReadyAndHalfDone();
    ASSERT_TRUE(Global::DailyQuestsManager().HasNotViewedNewQuests());
    DailyQuestsPopup* popup = OpenQuests(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Global::DailyQuestsManager().HasNotViewedNewQuests()) << "opening marks the set as seen";
    // A copy of the list, so the indices below keep their meaning after the claim reorders the
    // popup's own entries.
    const std::vector<DailyQuestContentUI*> entries = popup->Entries();
    ASSERT_THAT(Ids(entries), ::testing::ElementsAre(1, 2, 3));

    DailyQuestContentUI* ready = entries[0];
    EXPECT_EQ(ready->DescriptionText()->GetText(), "Launch 4 balls");
    EXPECT_EQ(ready->ProgressText()->GetText(), "4/4");
    EXPECT_TRUE(ready->ClaimButton()->IsInteractable());
    EXPECT_EQ(entries[1]->ProgressText()->GetText(), "5/10");
    EXPECT_FLOAT_EQ(entries[1]->ProgressBar()->Value(), 0.5f);
    EXPECT_FALSE(entries[1]->ClaimButton()->IsInteractable()) << "half done: nothing to claim";
    // A claimed entry loses its button altogether, while the half-done one above keeps it but does
    // not let it be pressed.
    EXPECT_FALSE(entries[2]->ClaimButton()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(entries[2]->CompletedStateObject()->ActiveSelf());
    EXPECT_EQ(ready->RewardRoot()->GetTransform().Children().size(), 1u) << "the gems card";

    // A gems counter below the popup, as the lobby has: the claimed gems fly from the entry to it.
    ASSERT_NE(Engine::Instantiate(std::string_view("UI/Templates/GemsCounter"),
                                  &ui->ScreensContainer()->GetTransform()),
              nullptr);
    // The counter was added to the same container after the popup and would lie over it; the popup
    // goes back on top so that the tap reaches its button.
    popup->GetTransform().SetAsLastSibling();
    // Brings the layout up to date after the change of the tree, since the tap and the position
    // read below depend on it.
    Engine::UI::Canvas::UpdateCanvases();
    const int gems = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    // Read before the tap, because the claim moves the entry to another place in the list.
    const glm::vec3 from = ready->GetTransform().Position();
    Tap(ready->ClaimButton()->GetGameObject());
    // The amount grows at once with the claim; the flying images are only for show and the balance
    // does not wait for them.
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), gems + 5);
    int flying = 0;
    for (Engine::Transform* child : ui->GetTransform().Children())
        if (child->GetGameObject().Name() == "CurrencyImage") {
            ++flying;
            EXPECT_LT(glm::distance(glm::vec2(child->Position()), glm::vec2(from)), 160.0f)
                << "from the entry";
        }
    EXPECT_EQ(flying, UI::CurrencyAnimator::ImagesCount);
    EXPECT_TRUE(ready->CompletedStateObject()->ActiveSelf()) << "the entry turns into its completed look";
    EXPECT_FALSE(ready->ProgressText()->GetGameObject().ActiveSelf());
    std::vector<int> claimed; // 1 and 3, in the order they were drawn
    for (DailyQuestTracker* t : Global::DailyQuestsManager().QuestTrackers())
        if (t->ID() != 2) claimed.push_back(t->ID());
    // Quest 2 now leads as the only unclaimed one. Quests 1 and 3 have equal keys, so the stable
    // order leaves them as drawn, which is why the expected ids are read from the trackers.
    EXPECT_THAT(Ids(popup->Entries()), ::testing::ElementsAre(2, claimed[0], claimed[1]))
        << "claimed entries go last, in drawing order among themselves";
}

// Follows both badges through a whole cycle: unseen set, seen set, waiting claim, claimed, new
// day. The quests badge has two reasons to light, an unseen set or an unclaimed reward; the
// achievements badge is checked for waiting claims.
TEST_F(QuestsUI, TheLobbyBadgesLightForUnseenQuestsAndWaitingClaimsAndItsButtonOpensClaims) {
    using UI::Lobby::ELobbyPanelButton;
    // As the start-up sets them.
    UI::Lobby::LobbyPanelButtons::Set(ELobbyPanelButton::DailyQuests,
                                      {[] { return Global::DailyQuestsManager().IsAvailable(); },
                                       [] { Global::DailyQuestsManager().ShowPopup(true); }});
    UI::Lobby::LobbyPanelButtons::Set(ELobbyPanelButton::Achievements,
                                      {[] { return Global::AchievementsManager().IsAvailable(); },
                                       [] { Global::AchievementsManager().ShowPopup(); }});
    auto* lobby =
        ShowAndWait(ui->ShowScreen<UI::LobbyScreen>(std::make_shared<UI::LobbyScreen::Parameters>()));
    ASSERT_NE(lobby, nullptr);
    Engine::GameObject& page = lobby->BattlePage()->GetGameObject();
    Engine::GameObject* questsButton = page.Find("SafeArea/LeftPanel/DailyQuestsButton");
    Engine::GameObject* achievementsButton = page.Find("SafeArea/LeftPanel/AchievementsButton");
    ASSERT_TRUE(questsButton && questsButton->ActiveInHierarchy());
    ASSERT_TRUE(achievementsButton && achievementsButton->ActiveInHierarchy());
    auto* quests = questsButton->GetComponentInChildren<DailyQuestsAlertIndicator>();
    auto* achievements =
        achievementsButton->GetComponentInChildren<Achievements::AchievementsAlertIndicator>();
    ASSERT_TRUE(quests && achievements);
    // A badge is switched by its group's alpha and not by its active state, so the tests read 1 as
    // lit and 0 as dark.
    auto alpha = [](AlertIndicatorBase* badge) {
        return badge->GetGameObject().GetComponent<Engine::UI::CanvasGroup>()->Alpha();
    };
    EXPECT_EQ(alpha(quests), 1.0f) << "today's set is not seen yet";
    EXPECT_EQ(alpha(achievements), 0.0f);

    Engine::UI::Canvas::UpdateCanvases();
    Tap(*questsButton);
    auto* popup = ShowAndWait(ui->GetScreen<DailyQuestsPopup>());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsHaveClaimButton()) << "the lobby opens the quests with their claim buttons";
    EXPECT_EQ(alpha(quests), 0.0f) << "seen, nothing to claim";
    // What the lobby queues meanwhile waits until the popup is gone.
    bool queuedRan = false;
    Global::LobbyScreenQueueManager().Initialize();
    // Priority 0, and complete as soon as it starts, so the process holds up nothing behind it in
    // the queue.
    Global::LobbyScreenQueueManager().EnqueueProcess([&] { queuedRan = true; }, 0, true);
    Step(5);
    EXPECT_FALSE(queuedRan);
    popup->Hide();
    // Time for the popup to finish hiding and for the lobby to be on top again, which is when the
    // queue may run.
    StepSeconds(0.6f);
    EXPECT_TRUE(queuedRan);

    EventBus::LevelStarted.Raise(); // completes quest 3 and achievement 1
    EXPECT_EQ(alpha(quests), 1.0f);
    EXPECT_EQ(alpha(achievements), 1.0f);
    QuestById(3)->ClaimReward();
    // Dark again because neither reason is left: the set was seen when the popup opened, and
    // quests 1 and 2 have no progress to claim.
    EXPECT_EQ(alpha(quests), 0.0f);
    Global::AchievementsManager().AchievementTrackers()[0]->ClaimReward();
    EXPECT_EQ(alpha(achievements), 0.0f);

    // The clock stands at 12:00, so 12 hours and 60 seconds lead to 00:01 of the next day. The
    // frames after it let the change of day be noticed.
    clock->Advance(12 * 3600 + 60); // past midnight
    StepSeconds(0.25f);
    EXPECT_EQ(alpha(quests), 1.0f) << "a new day's set";
}

TEST_F(QuestsUI, FromThePauseScreenThePopupShowsNoClaimButtons) {
    ClaimedReadyAndHalfDone();
    auto* pause =
        ShowAndWait(ui->ShowScreen<UI::PauseScreen>(std::make_shared<UI::PauseScreen::Parameters>()));
    ASSERT_NE(pause, nullptr);
    Engine::GameObject* questsButton = pause->DailyQuestsButtonObject();
    ASSERT_NE(questsButton, nullptr);
    ASSERT_TRUE(questsButton->ActiveInHierarchy());
    Engine::UI::Canvas::UpdateCanvases();
    Tap(*questsButton);
    DailyQuestsPopup* popup = ShowAndWait(ui->GetScreen<DailyQuestsPopup>());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsHaveClaimButton());
    // The pivot around the button is what gets hidden, for ready, half-done and claimed entries
    // alike.
    for (DailyQuestContentUI* e : popup->Entries())
        EXPECT_FALSE(e->ClaimButtonPivot()->ActiveSelf());
    // A look from the pause screen counts as seeing the set too, though nothing can be claimed
    // there.
    EXPECT_FALSE(Global::DailyQuestsManager().HasNotViewedNewQuests());
    EXPECT_TRUE(Global::DailyQuestsManager().HasNotClaimedReward()) << "quest 1 still waits for the lobby";
    EXPECT_EQ(popup->Entries().front()->ProgressText()->GetText(), "4/4");
}

TEST_F(QuestsUI, ThePauseScreenHidesTheQuestsButtonInPictureLevelsAndBeforeTheQuestsOpen) {
    struct Case {
        const char* name;
        int completedLevels;
        EGameMode mode;
        bool shown;
    };
    // Each row changes one condition against the first: the second only the mode, the third only
    // the completed levels. The button therefore needs both the main mode and open quests.
    for (const Case& c :
         {Case{"open", 20, EGameMode::Main, true}, Case{"picture level", 20, EGameMode::Content, false},
          Case{"not open yet", 1, EGameMode::Main, false}}) {
        SCOPED_TRACE(c.name);
        Global::PlayerProgress().SetCompletedLevels(c.completedLevels);
        GameMode::Set(c.mode);
        auto* pause = ui->ShowScreen<UI::PauseScreen>(std::make_shared<UI::PauseScreen::Parameters>());
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->DailyQuestsButtonObject()->ActiveSelf(), c.shown);
        // Removes the screen so that the next row gets a new one, which decides on its button
        // under that row's mode and level count.
        ui->DestroyScreen(pause);
        Step();
    }
    // The mode is global and not part of the screen, so it is put back for whatever runs next.
    GameMode::Set(EGameMode::Main);
}

TEST_F(QuestsUI, ANewDayWhileThePopupIsUpRefillsItWithoutMarkingTheNewSetSeen) {
    DailyQuestsPopup* popup = OpenQuests(true);
    ASSERT_NE(popup, nullptr);
    // Gives quest 1 a progress of 1 of 4, so that the zeros checked after midnight tell the new
    // set from the old one.
    EventBus::BallLaunched.Raise();
    const std::vector<DailyQuestContentUI*> old = popup->Entries();
    // From noon to midnight is 12 hours. The timer shows hours here, but with less than an hour
    // left only minutes and seconds, as 01:30 below.
    EXPECT_EQ(popup->TimerText()->GetText(), "12:00:00");
    clock->Advance(12 * 3600 - 90); // 23:58:30
    Step();
    EXPECT_EQ(popup->TimerText()->GetText(), "01:30");
    // From 23:58:30 this leads to 00:00:30, half a minute into the new day.
    clock->Advance(120);
    StepSeconds(0.25f);
    const std::vector<DailyQuestContentUI*> fresh = popup->Entries();
    ASSERT_EQ(fresh.size(), 3u);
    for (DailyQuestContentUI* e : fresh) {
        EXPECT_THAT(old, ::testing::Not(::testing::Contains(e))) << "new entries";
        // Starts at -1 so that a GetProgress that writes nothing cannot pass for a progress of 0.
        int current = -1, max = 0;
        e->QuestTracker()->GetProgress(current, max);
        EXPECT_EQ(current, 0);
    }
    // Only opening the popup marks a set as seen; a refill while it is up does not, so the badge
    // can announce the new quests.
    EXPECT_TRUE(Global::DailyQuestsManager().HasNotViewedNewQuests()) << "the alert turns on at once";
}

TEST_F(QuestsUI, TheBannerShowsACompletedQuestForTwoSecondsAndHidesAgain) {
    auto* gameplay = ui->ShowScreen<UI::GameplayScreen>(std::make_shared<UI::GameplayScreen::Parameters>());
    ASSERT_NE(gameplay, nullptr);
    Step();
    // The flag includes inactive objects in the search, as the banner's parts are hidden while it
    // is idle.
    QuestController* banner = gameplay->GetGameObject().GetComponentInChildren<QuestController>(true);
    ASSERT_NE(banner, nullptr);
    Engine::GameObject* info = banner->QuestInfoObject();
    EXPECT_FALSE(info->ActiveSelf()) << "idle: hidden";
    // The scale from the template is the reference for all later checks: each pop animation has to
    // end on it, also when it is cut short.
    const glm::vec3 restScale = info->GetTransform().LocalScale();

    for (int i = 0; i < 10; ++i)
        EventBus::CubeDestroyed.Raise(nullptr);
    // No frame has run since the last cube, so the banner must come up within the event itself.
    EXPECT_TRUE(info->ActiveSelf());
    EXPECT_EQ(banner->QuestNameText()->GetText(), "Destroy 10 cubes");
    EXPECT_EQ(banner->QuestTargetText()->GetText(), "10 / 10");
    StepSeconds(0.6f);
    EXPECT_NEAR(info->GetTransform().LocalScale().x, restScale.x, 1e-4f) << "popped in";
    // 0.6 + 1.65 = 2.25 s since the quest completed: past the 2 s of showing, but before the
    // pop-out ends.
    StepSeconds(1.65f); // 2 s of showing are over: the pop-out is under way
    ASSERT_TRUE(info->ActiveSelf());
    EXPECT_GT(std::abs(info->GetTransform().LocalScale().x - restScale.x), 0.02f) << "mid pop-out";
    // Another quest completes during the pop-out: the banner starts again with it, at its own scale.
    for (int i = 0; i < 4; ++i)
        EventBus::BallLaunched.Raise();
    EXPECT_EQ(banner->QuestTargetText()->GetText(), "4 / 4");
    // Still inside the new 2 s. If the interrupted pop-out kept running, the banner would be
    // hidden by now, and if its half-shrunk scale were taken as the rest scale, the check below
    // would fail.
    StepSeconds(1.9f);
    EXPECT_TRUE(info->ActiveSelf()) << "shown again for its own 2 s";
    EXPECT_NEAR(info->GetTransform().LocalScale().x, restScale.x, 1e-4f);
    // 1.9 + 0.7 = 2.6 s after the second quest, enough for its showing and the whole pop-out.
    StepSeconds(0.7f);
    EXPECT_FALSE(info->ActiveSelf());
    EXPECT_FALSE(banner->IsShowing());
    EXPECT_NEAR(info->GetTransform().LocalScale().x, restScale.x, 1e-4f) << "its own scale is given back";
}

TEST_F(QuestsUI, TheAchievementsPopupPutsClaimableFirstAndCompletedLastAndPaysGems) {
    EventBus::LevelStarted.Raise(); // achievement 1 (finite, one threshold): ready
    Global::AchievementsManager().AchievementTrackers()[0]->ClaimReward(); // ... and completed
    for (int i = 0; i < 12; ++i)
        EventBus::CubeDestroyed.Raise(nullptr); // achievement 2: ready at 10
    for (int i = 0; i < 2; ++i)
        EventBus::BallLaunched.Raise(); // achievement 3: 2 of 4
    Global::AchievementsManager().ShowPopup();
    AchievementsPopup* popup = ShowAndWait(ui->GetScreen<AchievementsPopup>());
    ASSERT_NE(popup, nullptr);
    // Reads the popup's list anew at each call, so the same helper gives the order before and
    // after the claim.
    auto ids = [&] {
        std::vector<int> list;
        for (AchievementContentUI* e : popup->Entries())
            list.push_back(e->Tracker()->Config().id);
        return list;
    };
    // Achievement 2 is ready at 12 of 10, 3 follows with 2 of 4, and 1 is completed and goes last.
    ASSERT_THAT(ids(), ::testing::ElementsAre(2, 3, 1));
    std::vector<AchievementContentUI*> entries = popup->Entries();
    EXPECT_EQ(entries[0]->DescriptionText()->GetText(), "Destroy 10 cubes in all");
    // The count is shown as it is, not cut off at the threshold; the surplus of 2 carries over to
    // the next one.
    EXPECT_EQ(entries[0]->ProgressText()->GetText(), "12/10");
    EXPECT_TRUE(entries[2]->CompletedStateObject()->ActiveSelf());
    EXPECT_FALSE(entries[2]->ClaimButton()->GetGameObject().ActiveSelf());
    ASSERT_NE(entries[0]->RewardContent(), nullptr);

    Engine::UI::Canvas::UpdateCanvases();
    const int gems = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    Tap(entries[0]->ClaimButton()->GetGameObject());
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard), gems + 7);
    EXPECT_EQ(entries[0]->ProgressText()->GetText(), "12/50") << "the next threshold; progress kept";
    EXPECT_EQ(entries[0]->DescriptionText()->GetText(), "Destroy 50 cubes in all");
    EXPECT_FALSE(entries[0]->ClaimButton()->IsInteractable());
    // The claim raised the threshold to 50, so achievement 2 falls from ready to 12 / 50 = 0.24,
    // below the 2 / 4 = 0.5 of achievement 3.
    EXPECT_THAT(ids(), ::testing::ElementsAre(3, 2, 1)) << "2 of 4 is ahead of 12 of 50 now";
}

TEST_F(QuestsUI, EveryTextFitsInEnglishAndRussian) {
    // Puts the quest entries into all three looks, so that the texts of claimed, ready and started
    // quests are measured, not just those of a fresh set.
    ClaimedReadyAndHalfDone();
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        Engine::Localization::SetLanguage(language);
        DailyQuestsPopup* quests = OpenQuests(true);
        ASSERT_NE(quests, nullptr);
        Engine::UI::Canvas::UpdateCanvases();
        ExpectTextsFit(quests->GetGameObject());
        // Destroyed rather than hidden, so that the next language builds its popup from new
        // instead of reusing texts set in the previous one.
        ui->DestroyScreen(quests);
        Step();
        Global::AchievementsManager().ShowPopup();
        auto* achievements = ShowAndWait(ui->GetScreen<AchievementsPopup>());
        ASSERT_NE(achievements, nullptr);
        Engine::UI::Canvas::UpdateCanvases();
        ExpectTextsFit(achievements->GetGameObject());
        ui->DestroyScreen(achievements);
        Step();
    }
}

TEST_F(QuestsUI, TheEntryTemplatesCheckClean) {
    for (const char* path : {"UI/Templates/Meta/DailyQuestContent", "UI/Templates/Meta/AchievementContent"}) {
        SCOPED_TRACE(path);
        // Capturing starts before the template is instantiated, so that messages from loading it
        // are caught as well as those of its first frame.
        Engine::Log::Capture log;
        Engine::GameObject* entry =
            Engine::Instantiate(std::string_view(path), &ui->ScreensContainer()->GetTransform());
        ASSERT_NE(entry, nullptr);
        Step();
        const Engine::UI::ValidationReport report = Engine::UI::ValidateTree(*entry);
        for (const std::string& p : report.Problems())
            ADD_FAILURE() << p;
        // Any logged line fails the test, whatever its level, so a template must load in silence.
        for (const std::string& line : log.Lines())
            ADD_FAILURE() << line;
        // Removed at once, so that the entry is gone before the next template is built under the
        // same container.
        Engine::DestroyImmediate(entry);
    }
}

} // namespace
