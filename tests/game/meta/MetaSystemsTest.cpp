// Which lobby systems are open and how each is announced: availability by completed levels (the
// equality included), a missing or repeated entry, the announcements queued in the lobby queue in the
// order of the parameters, each system presented once, also across a restart of the game.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/LobbyScreenQueueManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;
using MetaSystems::EMetaSystemType;
using UI::Lobby::LobbyScreenQueueManager;

namespace {

class MetaSystemsTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseOwnAssets();
        // Two systems open together at level 3, in this order; Content is missing and Balls listed twice.
        WriteAsset("Parameters/MetaSystemsParameters.json", R"({"metaSystems": [
            {"type": "Balls", "levelToUnlock": 1, "name": "balls"},
            {"type": "Upgrades", "levelToUnlock": 3, "name": "talents"},
            {"type": "DailyRewards", "levelToUnlock": 3, "name": "daily"},
            {"type": "DailyQuests", "levelToUnlock": 5, "name": "quests"},
            {"type": "Achievements", "levelToUnlock": 6, "name": "achievements"},
            {"type": "BattlePass", "levelToUnlock": 0, "name": "pass"},
            {"type": "Balls", "levelToUnlock": 9, "name": "balls again"}]})");
        Start();
    }
    void Start() {
        Global::MetaSystemsController().Initialize();
        Global::MetaSystemsController().SetPresenter(
            [this](const MetaSystems::MetaSystemInfo& info) { shown.push_back(info.name); });
    }
    /// The queue's waiting processes as "priority/completes on start".
    static std::vector<std::string> Waiting() {
        std::vector<std::string> out;
        for (const auto& p : Global::LobbyScreenQueueManager().Processes())
            out.push_back(std::to_string(p->Priority) + (p->CompleteOnStart ? "/once" : "/held"));
        return out;
    }
    /// Runs what the lobby queue holds, in its order, as it would with the lobby on top.
    static void RunQueued() {
        LobbyScreenQueueManager& queue = Global::LobbyScreenQueueManager();
        while (!queue.Processes().empty()) {
            auto p = queue.Processes().front();
            queue.ReleaseProcess(p.get());
            p->Run();
        }
    }
    static void SetCompleted(int n) { Global::PlayerProgress().SetCompletedLevels(n); }
    static std::vector<EMetaSystemType> Presented() {
        return Global::PlayerProgress().MetaSystemsData().PresentedMetaSystems();
    }

    std::vector<std::string> shown;
};

TEST_F(MetaSystemsTest, ASystemOpensWhenTheCompletedLevelsReachItsLevelMinusOne) {
    const MetaSystems::MetaSystemsController& systems = Global::MetaSystemsController();
    struct Row {
        EMetaSystemType type;
        int completed;
        bool open;
    };
    const Row rows[] = {
        {EMetaSystemType::Balls, 0, true},        // level 1: open on a new game
        {EMetaSystemType::BattlePass, 0, true},   // level 0 or less as well
        {EMetaSystemType::DailyQuests, 3, false}, // level 5 opens after the fourth completed level
        {EMetaSystemType::DailyQuests, 4, true},  //   exactly then
        {EMetaSystemType::DailyQuests, 2, false}, // lowering the count closes it again
        {EMetaSystemType::Balls, 100, true},      // the first of two entries counts
        {EMetaSystemType::Content, 1000, false},  // no entry: never open
    };
    for (const Row& row : rows) {
        SetCompleted(row.completed);
        EXPECT_EQ(systems.IsMetaSystemAvailable(row.type), row.open)
            << Engine::EnumName(row.type) << " at " << row.completed;
    }
    EXPECT_EQ(systems.GetCompletedLevelsToUnlock(EMetaSystemType::DailyQuests), 4);
}

TEST_F(MetaSystemsTest, TheParametersNameAMissingSystemAndARepeatedOne) {
    Statics::ResetAll();
    Engine::Resources::Clear();
    Engine::Log::Capture log;
    Global::MetaSystemsParameters();
    std::string lines;
    for (const std::string& line : log.Lines())
        lines += line + "\n";
    EXPECT_TRUE(log.Contains("/metaSystems: no entry for Content")) << lines;
    EXPECT_TRUE(log.Contains("/metaSystems/6/type: Balls is listed before")) << lines;
}

TEST_F(MetaSystemsTest, EachOpenSystemIsQueuedOnceInTheOrderOfTheParametersAndRecordedWhenItRuns) {
    SetCompleted(2); // Balls, Upgrades, DailyRewards and BattlePass are open
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"1500/once", "1500/once", "1500/once", "1500/once"}));
    EXPECT_TRUE(shown.empty()) << "nothing runs inside the activation";
    // A second activation while they wait queues nothing more.
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_EQ(Waiting().size(), 4u);

    RunQueued();
    EXPECT_EQ(shown, (std::vector<std::string>{"balls", "talents", "daily", "pass"}));
    EXPECT_EQ(Presented(),
              (std::vector<EMetaSystemType>{EMetaSystemType::Balls, EMetaSystemType::Upgrades,
                                            EMetaSystemType::DailyRewards, EMetaSystemType::BattlePass}));
    EXPECT_NE(StoredProgress().find(R"("presentedMetaSystems":[4,3,0,5])"), std::string::npos)
        << StoredProgress();

    // Later lobbies: only what opened since.
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_TRUE(Waiting().empty());
    SetCompleted(4);
    EventBus::LobbyScreenActivated.Raise();
    RunQueued();
    EXPECT_EQ(shown.back(), "quests");
}

TEST_F(MetaSystemsTest, APresentedSystemStaysPresentedAcrossARestartAndAQueuedOneComesAgain) {
    SetCompleted(2);
    EventBus::LobbyScreenActivated.Raise();
    // Two announcements run; the game ends with the other two still queued.
    for (int i = 0; i < 2; ++i) {
        auto p = Global::LobbyScreenQueueManager().Processes().front();
        Global::LobbyScreenQueueManager().ReleaseProcess(p.get());
        p->Run();
    }
    ASSERT_EQ(Presented().size(), 2u);

    // A new run: the progress comes back from the store, the queue and the controller start empty.
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    shown.clear();
    Start();
    EXPECT_EQ(Presented(), (std::vector<EMetaSystemType>{EMetaSystemType::Balls, EMetaSystemType::Upgrades}));
    EventBus::LobbyScreenActivated.Raise();
    RunQueued();
    EXPECT_EQ(shown, (std::vector<std::string>{"daily", "pass"}));

    // Presented stays presented, even when the count goes down and up again.
    SetCompleted(0);
    EventBus::LobbyScreenActivated.Raise();
    SetCompleted(2);
    EventBus::LobbyScreenActivated.Raise();
    EXPECT_TRUE(Waiting().empty());
    EXPECT_EQ(Presented().size(), 4u);
}

} // namespace
