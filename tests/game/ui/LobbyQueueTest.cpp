// The lobby's popup queue over small test screens (0.1 s animations): the highest priority first, one
// process per frame, only while the lobby is the top-most screen, a popup holding the next process, a
// process that does not complete on start blocking the queue, and cancelling a waiting process.
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/ui/LobbyScreenQueueManager.h"

#include <gtest/gtest.h>

#include <map>

using namespace Orvane;
using namespace Orvane::UI;
using Lobby::LobbyScreenQueueManager;

namespace {

class QueueLobbyScreen : public ScreenBase {
    ENGINE_COMPONENT(QueueLobbyScreen)
public:
    bool IsLobbyScreen() const override { return true; }
};

class QueuePopup : public PopupBase {
    ENGINE_COMPONENT(QueuePopup)
public:
    static void Describe(Engine::Fields<QueuePopup>& f) { f.Base<PopupBase>(); }
};

} // namespace

ENGINE_REGISTER_COMPONENT(QueueLobbyScreen);
ENGINE_REGISTER_COMPONENT(QueuePopup);

namespace {

std::string ScreenTemplate(const std::string& name, const std::string& type) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup"}, {"type": "Image"},
        {"type": "UIAnimator", "states": [
          {"name": "Show", "tracks": [{"property": "Alpha", "from": 0, "to": 1, "duration": 0.1}]},
          {"name": "Hide", "tracks": [{"property": "Alpha", "to": 0, "duration": 0.1}]}]},
        {"type": ")" +
           type + "\"}]}";
}

class LobbyQueueTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        UseOwnAssets();
        WriteAsset("Screens/QueueLobbyScreen.json", ScreenTemplate("Lobby", "QueueLobbyScreen"));
        WriteAsset("Screens/QueuePopup.json", ScreenTemplate("Popup", "QueuePopup"));
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
        queue().Initialize();
    }
    static LobbyScreenQueueManager& queue() { return Global::LobbyScreenQueueManager(); }
    /// A process that records its name when it runs.
    LobbyScreenQueueManager::Process Enqueue(std::string name, int priority, bool completeOnStart = true) {
        return queue().EnqueueProcess(
            [this, name] {
                ran.push_back(name);
                frames[name] = Engine::Time::FrameCount();
            },
            priority, completeOnStart);
    }
    void ShowLobby() {
        ui->ShowScreen<QueueLobbyScreen>();
        Step(8);
        ASSERT_TRUE(ui->IsLobbyScreenActive());
    }

    UIController* ui = nullptr;
    std::vector<std::string> ran;
    std::map<std::string, int64_t> frames;
};

TEST_F(LobbyQueueTest, TheHighestPriorityRunsFirstOnePerFrameAndEqualsInTheirOrder) {
    ShowLobby();
    Enqueue("first 0", 0);
    Enqueue("1500", 1500);
    Enqueue("1000", 1000);
    Enqueue("second 0", 0);
    EXPECT_TRUE(ran.empty()) << "enqueueing never runs";
    const std::vector<std::vector<std::string>> frames = {
        {"1500"}, {"1500", "1000"}, {"1500", "1000", "first 0"}, {"1500", "1000", "first 0", "second 0"}};
    for (const auto& expected : frames) {
        Step(1);
        EXPECT_EQ(ran, expected);
    }
    EXPECT_TRUE(queue().IsIdle());
}

TEST_F(LobbyQueueTest, NothingRunsWhileTheLobbyIsNotOnTopAndAPopupHoldsTheNextProcess) {
    Enqueue("early", 0);
    Step(5);
    EXPECT_TRUE(ran.empty()) << "no lobby yet";

    ShowLobby();
    EXPECT_EQ(ran, std::vector<std::string>{"early"});
    // A process that shows a popup; the next one waits for the popup's hide animation to end.
    queue().EnqueueProcess(
        [this] {
            ran.push_back("popup");
            ui->ShowScreen<QueuePopup>();
        },
        1500, true);
    Enqueue("after the popup", 0);
    Step(1);
    ASSERT_EQ(ran.back(), "popup");
    EXPECT_FALSE(ui->IsLobbyScreenActive());
    Step(20);
    EXPECT_EQ(ran.back(), "popup") << "the popup still covers the lobby";
    // One enqueued while the popup is up waits as well, and then competes by priority.
    Enqueue("late 1000", 1000);
    int64_t lobbyBack = -1;
    EventBus::LobbyScreenActivated.Subscribe(this, [&] { lobbyBack = Engine::Time::FrameCount(); });
    ui->HideScreen<QueuePopup>();
    Step(3);
    EXPECT_EQ(ran.back(), "popup") << "not while the popup animates out";
    Step(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "popup", "late 1000", "after the popup"}));
    ASSERT_GE(lobbyBack, 0);
    EXPECT_GE(frames["late 1000"], lobbyBack) << "only once the lobby is on top again";
    EXPECT_EQ(frames["after the popup"], frames["late 1000"] + 1) << "one process per frame";
    EventBus::LobbyScreenActivated.UnsubscribeAll(this);
}

TEST_F(LobbyQueueTest, AProcessThatDoesNotCompleteOnStartBlocksTheQueueUntilItIsReleased) {
    ShowLobby();
    const auto tutorial = Enqueue("tutorial", 1000, false);
    Step(1);
    ASSERT_EQ(ran, std::vector<std::string>{"tutorial"});
    EXPECT_EQ(queue().CurrentProcess(), tutorial);
    Enqueue("announcement", 1500);
    // Screens may come and go meanwhile: the queue stays blocked.
    ui->ShowScreen<QueuePopup>();
    Step(8);
    ui->HideScreen<QueuePopup>();
    Step(30);
    EXPECT_EQ(ran, std::vector<std::string>{"tutorial"});
    tutorial->Release();
    EXPECT_EQ(ran, std::vector<std::string>{"tutorial"}) << "the release runs nothing itself";
    Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"tutorial", "announcement"}));
}

TEST_F(LobbyQueueTest, ReleasingAWaitingProcessCancelsItAndReleasingAnyOtherDoesNothing) {
    const auto kept = Enqueue("kept", 0);
    const auto cancelled = Enqueue("cancelled", 1500);
    cancelled->Release();
    EXPECT_EQ(queue().Processes().size(), 1u);
    ShowLobby();
    Step(5);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
    // Neither current nor waiting any more: both releases are harmless.
    kept->Release();
    cancelled->Release();
    Enqueue("next", 0);
    Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept", "next"}));
}

} // namespace
