// The shipped balls page in the shipped lobby, played through the pointer: drops between cells (merge,
// move, swap, on itself, off every target) with their sounds and the visual that follows the finger and
// snaps back, the trash, the buy button, merge-all in passes with the lobby deaf until it ends, the
// power popping, and leaving the page in the middle of a drag or a merge-all.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "game/audio/AudioManager.h"
#include "game/balls/BallsManager.h"
#include "game/balls/ui/BallMatrix.h"
#include "game/balls/ui/BallsAlertIndicator.h"
#include "game/core/Global.h"
#include "game/progress/BallsData.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace Orvane;
using namespace Orvane::UI;
using Lobby::Pages::LobbyBallsPage;

namespace {

/// Counts the sound objects the audio manager makes, by name, as frames go by.
class SoundLog {
public:
    // Keeps a plain pointer, so Collect must not run after the audio manager has been destroyed.
    explicit SoundLog(Audio::AudioManager* manager) : audio(manager) {}
    // Counts a child the first time it is met, so repeated calls do not count it twice. A sound
    // that comes and goes between two calls is not seen, which is why the fixture collects after
    // single frames and single pointer moves.
    void Collect() {
        for (Engine::Transform* child : audio->GetTransform().Children()) {
            Engine::GameObject* o = &child->GetGameObject();
            // Compares objects, not names: two sounds with the same name are two objects and count
            // as 2.
            if (std::none_of(seen.begin(), seen.end(), [&](const auto& r) { return r.Get() == o; })) {
                seen.emplace_back(o);
                ++counts[o->Name()];
            }
        }
    }
    // Uses find instead of the index operator, so asking for a sound that was not played gives 0
    // and adds no entry.
    int Count(const std::string& name) const {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }

private:
    Audio::AudioManager* audio;
    std::vector<Engine::Ref<Engine::GameObject>> seen;
    std::map<std::string, int> counts;
};

// Fixture for the tests below: they lay a board, open the page and act through the pointer, then
// read the board back from the balls manager rather than from the screen. Lay usually comes before
// OpenPage. On a page that is already open, the new levels reach the widgets only through an event
// or FillMatrix, because Lay writes to the matrix alone.
class BallBoardTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
        Engine::Localization::SetLanguage("English");
        Global::BallsManager().Initialize();
        Global::TalentsManager().Initialize();
        audio = Engine::GameObject::Create("AudioManager")->AddComponent<Audio::AudioManager>();
        // Needs the audio manager created just above.
        sounds = std::make_unique<SoundLog>(audio);
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
    }
    // Steps one frame at a time and collects after each, so a short sound is not missed within a
    // longer wait.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            sounds->Collect();
        }
    }
    /// The board in row-major order (the first row first).
    void Lay(std::vector<int> levels) {
        // The matrix is addressed as column, row. On a board 4 wide, index 5 becomes column 5 % 4
        // = 1 and row 5 / 4 = 1. Cells beyond the given levels are set to 0, which means empty.
        Matrix<int32_t>& m = Global::BallsManager().GetMatrix();
        for (int i = 0; i < m.Width() * m.Height(); ++i)
            m(i % m.Width(), i / m.Width()) =
                i < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(i)] : 0;
    }
    // Reads in the same order as Lay writes, but returns the full board: after laying {1, 2} on 4
    // by 2 cells it has eight entries.
    std::vector<int> Board() const {
        const Matrix<int32_t>& m = Global::BallsManager().GetMatrix();
        std::vector<int> levels;
        for (int i = 0; i < m.Width() * m.Height(); ++i)
            levels.push_back(m(i % m.Width(), i / m.Width()));
        return levels;
    }
    /// The lobby with the balls tab selected.
    LobbyBallsPage* OpenPage() {
        lobby = ui->ShowScreen<LobbyScreen>(std::make_shared<LobbyScreen::Parameters>());
        // Lets the lobby finish appearing before the tab is tapped.
        Frames(40);
        Tap(lobby->BallsTab()->GetGameObject());
        Frames(3);
        return lobby->GetBallsPage();
    }
    // Uses the same index as Lay. It is looked up on each call because the grid is rebuilt when
    // the board grows; the index must be below the number of spawned cells, as nothing checks it
    // here.
    BallElement* Cell(int index) const {
        const auto& cells = lobby->GetBallsPage()->Matrix()->SpawnedElements();
        return cells[static_cast<size_t>(index)].Get();
    }
    // Centre of the part that travels with the finger. It leaves the cell during a drag, so it
    // differs from CellCentre until the ball is home.
    static glm::vec2 VisualCentre(const BallElement& cell) {
        return cell.RectTransform()->ScreenRect().Center();
    }
    // Centre of the cell object itself, which stays in the grid and serves as a drop target.
    static glm::vec2 CellCentre(const BallElement& cell) { return CentreOf(cell.GetGameObject()); }
    /// Presses at `from`, moves in eight steps to `to` (checking the visual after each), releases.
    /// A drop back on the cell it came from goes out sideways first (no drag without a move).
    void DragBall(BallElement& cell, glm::vec2 to) {
        const glm::vec2 from = VisualCentre(cell);
        const glm::vec2 away = from + glm::vec2(60.0f, 0.0f);
        // Under one pixel counts as the same place. A straight path would then have no length, and
        // no drag would begin.
        const bool home = glm::distance(from, to) < 1.0f;
        Press(from);
        sounds->Collect();
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8.0f;
            // On the way home the first four steps go out and the last four come back. Step 4 has
            // t = 0.5 and reaches the full 60 pixels; step 6 has t = 0.75, a return factor of 0.5,
            // so the finger is 30 pixels out.
            const glm::vec2 finger =
                home ? (i <= 4 ? from + (away - from) * (t * 2.0f) : away + (to - away) * (t * 2.0f - 1.0f))
                     : from + (to - from) * t;
            MoveTo(finger);
            sounds->Collect();
            // The first moves may not have started the drag yet, so the position is compared only
            // once it has.
            if (cell.IsDragging()) {
                const glm::vec2 at = VisualCentre(cell);
                EXPECT_NEAR(at.x, finger.x, 0.75f) << "the ball stays under the finger";
                EXPECT_NEAR(at.y, finger.y, 0.75f) << "the ball stays under the finger";
            }
        }
        // Without this check a drag that did not start would skip the comparisons above and pass
        // unnoticed.
        EXPECT_TRUE(cell.IsDragging());
        Release(to);
        Frames(2);
    }

    Audio::AudioManager* audio = nullptr;
    std::unique_ptr<SoundLog> sounds;
    UIController* ui = nullptr;
    LobbyScreen* lobby = nullptr;
};

// One row of the drop table. `before` may be shorter than the board, since Lay fills up with
// zeros, but `after` has to list all eight cells because it is compared with Board().
struct DropCase {
    const char* name;
    std::vector<int> before;
    int source;
    /// Index of the target cell; -1 drops above the board, off every cell.
    int target;
    std::vector<int> after;
    // Exact counts for the whole drag. A merge expects both sounds, a move or swap only the drop
    // sound, and a miss neither.
    int mergeSounds, dropSounds;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class Drops : public BallBoardTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, ADropMergesMovesOrSwapsWithItsSoundsAndTheBallSnapsHome) {
    const DropCase& c = GetParam();
    Lay(c.before);
    ASSERT_NE(OpenPage(), nullptr);
    BallElement* source = Cell(c.source);
    // Taken before the drag, to compare with where the ball rests afterwards.
    const glm::vec2 home = VisualCentre(*source);
    int changes = 0;
    EventBus::BallChanged.Subscribe(this, [&](int, int) { ++changes; });
    // The ribbon in the page header stands in for a place off every cell.
    const glm::vec2 to =
        c.target >= 0 ? CellCentre(*Cell(c.target))
                      : CentreOf(*lobby->GetBallsPage()->GetGameObject().Find("SafeArea/Header/Ribbon"));
    DragBall(*source, to);

    EXPECT_EQ(Board(), c.after);
    EXPECT_EQ(sounds->Count("BallsMerge"), c.mergeSounds);
    EXPECT_EQ(sounds->Count("BallDrop"), c.dropSounds);
    // Dragging an empty cell is allowed and can pull a ball over, but it makes no pick-up sound.
    EXPECT_EQ(sounds->Count("BallPickUp"), c.before[static_cast<size_t>(c.source)] > 0 ? 1 : 0);
    std::vector<int> before = c.before;
    // Pads the short list so that it can be compared with `after`: {2, 1} becomes {2, 1, 0, 0, 0,
    // 0, 0, 0}, which equals the result of a drop onto itself, so no change event is expected.
    before.resize(c.after.size(), 0);
    EXPECT_EQ(changes, before == c.after ? 0 : 2) << "target then source, only when something moved";
    // Home again, in its own cell, showing that cell's new content.
    EXPECT_FALSE(source->IsLifted());
    // The visual has to be a child of its own cell again; a matching position alone would not show
    // that.
    EXPECT_EQ(&source->RectTransform()->GetTransform().Parent()->GetGameObject(), &source->GetGameObject());
    EXPECT_NEAR(VisualCentre(*source).x, home.x, 0.5f);
    EXPECT_NEAR(VisualCentre(*source).y, home.y, 0.5f);
    // The source cell shows a ball only if the drop left one there, as a swap does and a merge
    // does not.
    EXPECT_EQ(source->BallImage()->GetGameObject().ActiveSelf(), c.after[static_cast<size_t>(c.source)] > 0);
    if (c.target >= 0 && c.after[static_cast<size_t>(c.target)] > 0) {
        EXPECT_EQ(Cell(c.target)->LevelText()->GetText(),
                  std::to_string(c.after[static_cast<size_t>(c.target)]));
    }
}

// The shipped board starts 4 wide, 2 high: cells 0-3 are the first row.
INSTANTIATE_TEST_SUITE_P(
    Table, Drops,
    ::testing::Values(DropCase{"EqualBallsMerge", {2, 2, 1}, 1, 0, {3, 0, 1, 0, 0, 0, 0, 0}, 1, 1},
                      DropCase{"DifferentLevelsSwap", {3, 2}, 1, 0, {2, 3, 0, 0, 0, 0, 0, 0}, 0, 1},
                      DropCase{"BallOntoAnEmptyCellMoves", {2, 1}, 0, 5, {0, 1, 0, 0, 0, 2, 0, 0}, 0, 1},
                      DropCase{
                          "EmptyCellOntoABallPullsItOver", {0, 0, 2}, 0, 2, {2, 0, 0, 0, 0, 0, 0, 0}, 0, 1},
                      DropCase{"OntoItself", {2, 1}, 0, 0, {2, 1, 0, 0, 0, 0, 0, 0}, 0, 1},
                      DropCase{"OffEveryTargetSnapsBack", {2, 2}, 1, -1, {2, 2, 0, 0, 0, 0, 0, 0}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenSize {
    int x, y;
};

void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << s.x << "x" << s.y;
}

class FingerFollow : public BallBoardTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(FingerFollow, TheDraggedBallStaysUnderTheFingerAtEveryCanvasScale) {
    // Set before the page opens, so the lobby is laid out at this size from the start.
    Engine::Input::SetScreenSize(GetParam().x, GetParam().y);
    Lay({1, 1});
    ASSERT_NE(OpenPage(), nullptr);
    // Grabbed off its centre: the ball keeps that offset from the finger for the whole drag.
    BallElement* source = Cell(1);
    // The finger starts 10 to the right of the centre and 6 below it in y, so the ball's centre is
    // expected at finger.x - 10 and finger.y + 6 throughout.
    const glm::vec2 grab = VisualCentre(*source) + glm::vec2(10.0f, -6.0f);
    Press(grab);
    for (int i = 1; i <= 6; ++i) {
        const glm::vec2 finger =
            grab + glm::vec2(-15.0f * static_cast<float>(i), 9.0f * static_cast<float>(i));
        MoveTo(finger);
        // Until the drag begins the ball rests in its cell and the offset does not hold.
        if (!source->IsDragging()) continue;
        EXPECT_NEAR(VisualCentre(*source).x, finger.x - 10.0f, 0.75f);
        EXPECT_NEAR(VisualCentre(*source).y, finger.y + 6.0f, 0.75f);
    }
    EXPECT_TRUE(source->IsDragging());
    // The same point as the sixth move: 6 * -15 = -90 and 6 * 9 = 54.
    Release(grab + glm::vec2(-90.0f, 54.0f));
    Frames(2);
    EXPECT_FALSE(source->IsLifted());
    // Where the finger ends relative to the cells depends on the screen size, so the drop may
    // merge or not. Two balls of level 1 and one of level 2 are both worth 2, so the check holds
    // either way.
    EXPECT_EQ(Global::BallsManager().GetWorth(), 2) << "whatever the drop did, no ball was lost or made";
}

INSTANTIATE_TEST_SUITE_P(Screens, FingerFollow,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{360, 640},
                                           ScreenSize{450, 1050}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so the size is written as 540x960.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST_F(BallBoardTest, TheTrashSellsABallButNeverTheLastOne) {
    Lay({1, 2});
    ASSERT_NE(OpenPage(), nullptr);
    const int coins = CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft);
    // Asked for before the sale, while the ball is still there; column 1, row 0 is the cell that
    // Cell(1) returns.
    const int refund = Global::BallsManager().GetSellPrice(1, 0);
    ASSERT_GT(refund, 0);
    const glm::vec2 trash = CentreOf(lobby->GetBallsPage()->Trash()->GetGameObject());
    DragBall(*Cell(1), trash);
    EXPECT_EQ(Board(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), coins + refund);
    EXPECT_EQ(sounds->Count("BallSell"), 1);

    // The last ball stays; no sale is announced for it, it only goes back.
    DragBall(*Cell(0), trash);
    EXPECT_EQ(Board(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft), coins + refund);
    EXPECT_EQ(sounds->Count("BallSell"), 1);
    // The counts add up over both drags: one sale sound and one drop sound in total.
    EXPECT_EQ(sounds->Count("BallDrop"), 1);
    EXPECT_FALSE(Cell(0)->IsLifted());
}

TEST_F(BallBoardTest, TheBuyButtonNeedsAFreeCellAndTheCoinsAndFollowsBoth) {
    LobbyBallsPage* page = OpenPage();
    // No board is laid here, so the test starts from a new game's single ball of level 1.
    ASSERT_NE(page, nullptr);
    Balls::BallsManager& balls = Global::BallsManager();
    ButtonUI* buy = page->BuyButton();
    EXPECT_FALSE(buy->Interactable()) << "a new game has no coins";
    EXPECT_EQ(page->PriceText()->GetText(), std::to_string(balls.GetCurrentPrice()));

    CurrencyTypeExtensions::Add(ECurrencyType::Soft, balls.GetCurrentPrice() - 1);
    // No frame is stepped after the coins change, so the button has to react to the change itself.
    EXPECT_FALSE(buy->Interactable()) << "one coin short";
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 1);
    EXPECT_TRUE(buy->Interactable()) << "enabled as soon as the coins cover the price";

    // Kept because buying raises the price; the label has to follow the new value.
    const int price = balls.GetCurrentPrice();
    Tap(buy->GetGameObject());
    Frames(2);
    // The new ball has level 1 and takes the first free cell.
    EXPECT_EQ(Board(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sounds->Count("BallPurchase"), 1);
    EXPECT_EQ(Cell(1)->LevelText()->GetText(), "1") << "the cell shows the new ball";
    EXPECT_GT(balls.GetCurrentPrice(), price);
    EXPECT_EQ(page->PriceText()->GetText(), std::to_string(balls.GetCurrentPrice()));

    // A full board: no buying, however rich.
    Lay({1, 2, 3, 4, 5, 6, 7, 8});
    // Far more than the price, so only the missing free cell can keep the button off. The coin
    // change also makes the page look at the board that Lay replaced silently.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 1000000);
    EXPECT_FALSE(buy->Interactable());
    // Sends the check through the board event as well, with the same answer expected.
    EventBus::BallChanged.Raise(0, 0);
    EXPECT_FALSE(buy->Interactable());
}

TEST_F(BallBoardTest, MergeAllPairsFromTheEndInPassesWithTheLobbyDeafUntilItEnds) {
    Lay({1, 1, 1, 1});
    // Raises only the stored level. The matrix keeps its 4 by 2 cells, so the expected boards
    // below still have eight entries.
    Global::BallsManager().Data().UpgradeInventoryLevel(); // merge-all shows once the board has grown
    LobbyBallsPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->MergeAllButton()->GetGameObject().ActiveSelf());
    std::vector<std::vector<int>> boards;
    // Takes a copy of the board at each merge, so the order of the merges can be checked and not
    // just the outcome.
    EventBus::BallsMerged.Subscribe(this, [&] { boards.push_back(Board()); });

    Tap(page->MergeAllButton()->GetGameObject());
    // Already running when the tap returns, and input is blocked from that moment.
    EXPECT_TRUE(page->Matrix()->IsAutoMerging());
    EXPECT_FALSE(lobby->GetCanvasGroup()->BlocksRaycasts()) << "the whole lobby ignores input";
    Tap(lobby->BattleTab()->GetGameObject());
    EXPECT_FALSE(lobby->BattleTab()->IsSelected()) << "a tab cannot be chosen meanwhile";
    // The limit of 120 frames turns a merge that does not end into a failed check below instead of
    // a test that hangs.
    for (int i = 0; i < 120 && page->Matrix()->IsAutoMerging(); ++i)
        Frames(1);

    EXPECT_FALSE(page->Matrix()->IsAutoMerging());
    // Pass 1: cell 3 onto 2, then 1 onto 0; pass 2: cell 2 onto 0.
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0], (std::vector<int>{1, 1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(boards[1], (std::vector<int>{2, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(boards[2], (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0}));
    // Three merges but two sounds: the two merges of the first pass share one.
    EXPECT_EQ(sounds->Count("BallsMerge"), 2) << "once per pass that merged";
    EXPECT_TRUE(lobby->GetCanvasGroup()->BlocksRaycasts());
    EXPECT_EQ(Cell(0)->LevelText()->GetText(), "3");
    EXPECT_FALSE(Cell(2)->BallImage()->GetGameObject().ActiveSelf());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(Cell(i)->IsLifted());
    EXPECT_EQ(page->CurrentPower(), Global::BallsManager().GetCommonPower());
}

TEST_F(BallBoardTest, MergeAllCallsBackInOrderAndFinishesAtOnceWithNothingToPair) {
    // Three different levels, so no pair exists.
    Lay({1, 2, 3});
    ASSERT_NE(OpenPage(), nullptr);
    BallMatrix* matrix = lobby->GetBallsPage()->Matrix();
    std::vector<std::string> calls;
    // The finish callback is the first argument and the merge callback the second.
    matrix->AnimateAutoMerge([&] { calls.push_back("finish"); }, [&] { calls.push_back("merge"); });
    EXPECT_EQ(calls, std::vector<std::string>{"finish"})
        << "no pair: finished within the call, no merge call";
    EXPECT_FALSE(matrix->IsAutoMerging());
    Frames(30);
    EXPECT_EQ(sounds->Count("BallsMerge"), 0);

    Lay({1, 1, 1, 1});
    // Lay changed only the matrix; the open page's cells have to be filled again before they take
    // part in a merge.
    matrix->FillMatrix();
    calls.clear();
    // Writes down cell 0 at the moment of each call. It holds 2 after the first pass joins 1 and
    // 1, and 3 after the second joins 2 and 2, so the text shows when each callback ran.
    matrix->AnimateAutoMerge([&] { calls.push_back("finish " + std::to_string(Board()[0])); },
                             [&] { calls.push_back("merge " + std::to_string(Board()[0])); });
    Frames(120);
    EXPECT_EQ(calls, (std::vector<std::string>{"merge 2", "finish 3"}))
        << "onMerge once after the first pass";
}

TEST_F(BallBoardTest, LeavingThePageMidDragOrMidMergeTouchesNothingDead) {
    Lay({1, 1, 1, 1});
    Global::BallsManager().Data().UpgradeInventoryLevel();
    LobbyBallsPage* page = OpenPage();
    ASSERT_NE(page, nullptr);

    // A drag cut short by the page going away: the ball is home, the release does nothing.
    BallElement* cell = Cell(1);
    const glm::vec2 from = VisualCentre(*cell);
    Press(from);
    MoveTo(from + glm::vec2(-60.0f, 0.0f));
    // Moved in two steps, so that the drag is under way and the ball has left its cell before the
    // page goes.
    MoveTo(from + glm::vec2(-120.0f, 0.0f));
    ASSERT_TRUE(cell->IsLifted());
    // Selected directly, because the pointer is still held down by the drag.
    lobby->Tabs()->SelectTab(lobby->BattleTab());
    // No frame has passed, so the ball has to be put back while the page is being hidden.
    EXPECT_FALSE(cell->IsLifted());
    EXPECT_EQ(&cell->RectTransform()->GetTransform().Parent()->GetGameObject(), &cell->GetGameObject());
    // The press that began on the page ends after it is gone; the board must not take this as a
    // drop.
    Release(from + glm::vec2(-120.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(Board(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));

    // Merge-all cut short by the page going away: no half merge, the lobby listens again.
    lobby->Tabs()->SelectTab(lobby->BallsTab());
    Frames(2);
    Tap(page->MergeAllButton()->GetGameObject());
    // A few frames in, the balls are in flight but the first merge has not landed; the check below
    // confirms that it is still running.
    Frames(5);
    ASSERT_TRUE(page->Matrix()->IsAutoMerging());
    lobby->Tabs()->SelectTab(lobby->BattleTab());
    EXPECT_FALSE(page->Matrix()->IsAutoMerging());
    // Input has to come back at once, otherwise the player would be left in a lobby that takes no
    // touch.
    EXPECT_TRUE(lobby->GetCanvasGroup()->BlocksRaycasts());
    // Gives a flight that was not stopped time to land and change the board.
    Frames(60);
    EXPECT_EQ(Board(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}))
        << "the flights were killed before landing";

    // And the whole lobby destroyed in the middle of one (a scene reload): nothing is touched after.
    lobby->Tabs()->SelectTab(lobby->BallsTab());
    Frames(2);
    Tap(page->MergeAllButton()->GetGameObject());
    Frames(5);
    // `lobby` and `page` must not be used after this line; the check below reads the board from
    // the balls manager, which outlives the screen.
    ui->DestroyScreen(lobby);
    Frames(60);
    EXPECT_EQ(Board(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
}

TEST_F(BallBoardTest, ThePowerPopsOnlyWhenItChangesAndMergeAllShowsAfterTheFirstUpgrade) {
    Lay({2, 1});
    LobbyBallsPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->MergeAllButton()->GetGameObject().ActiveSelf()) << "hidden until the board has grown";
    Engine::Transform& text = page->PowerValueText()->GetTransform();
    // The power here is the sum of the levels, 2 + 1 = 3.
    EXPECT_EQ(page->PowerValueText()->GetText(), "3");
    EXPECT_FLOAT_EQ(text.LocalScale().x, 1.0f) << "shown as it stands when the page opens";

    // The page hears the event, finds the same power and has to leave the text at its full size.
    EventBus::BallChanged.Raise(0, 0); // nothing changed
    Frames(1);
    EXPECT_FLOAT_EQ(text.LocalScale().x, 1.0f);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 10000);
    Tap(page->BuyButton()->GetGameObject());
    Frames(1);
    // The bought ball of level 1 brings the power from 3 to 4.
    EXPECT_EQ(page->PowerValueText()->GetText(), "4");
    EXPECT_LT(text.LocalScale().x, 1.0f) << "popping in";
    // Restarting while the text is still small must not take that small size as the one to return
    // to.
    Tap(page->BuyButton()->GetGameObject()); // a second pop while the first runs
    Frames(30);
    EXPECT_FLOAT_EQ(text.LocalScale().x, 1.0f) << "a pop cut short never leaves the text small";

    Global::BallsManager().Expand();
    // Leaving and coming back shows the page anew, which is when it picks up the larger board.
    lobby->Tabs()->SelectTab(lobby->BattleTab());
    lobby->Tabs()->SelectTab(lobby->BallsTab());
    Frames(2);
    EXPECT_TRUE(page->MergeAllButton()->GetGameObject().ActiveSelf());
    // Compared with the matrix's own size rather than fixed numbers, so the test does not depend
    // on how far Expand grows it.
    EXPECT_EQ(page->Matrix()->SpawnedElements().size(),
              static_cast<size_t>(Global::BallsManager().GetMatrix().Width() *
                                  Global::BallsManager().GetMatrix().Height()))
        << "the grid is rebuilt at the board's new size";
}

TEST_F(BallBoardTest, TheBallsBadgeShowsForAPairOrForABallThePlayerCanBuy) {
    Lay({1, 2});
    ASSERT_NE(OpenPage(), nullptr);
    auto* badge =
        lobby->BallsTab()->GetGameObject().GetComponentInChildren<DailyQuests::BallsAlertIndicator>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->IsShown()) << "no pair, no coins";
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, Global::BallsManager().GetCurrentPrice());
    // The coin change alone makes the badge check again.
    EXPECT_TRUE(badge->IsShown()) << "a ball can be bought";
    Lay({1, 2, 3, 4, 5, 6, 7, 8});
    // Raised by hand because Lay tells nobody about the new board. The coins would still pay for a
    // ball, but there is no free cell to put it in.
    EventBus::BallPurchased.Raise();
    EXPECT_FALSE(badge->IsShown()) << "a full board without a pair";
    Lay({1, 1, 3, 4, 5, 6, 7, 8});
    // Takes every coin, so the pair is the only reason left for the badge to show.
    CurrencyTypeExtensions::Spend(ECurrencyType::Soft,
                                  CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft));
    EventBus::BallsMerged.Raise();
    EXPECT_TRUE(badge->IsShown()) << "a pair shows, whatever the coins";
    // A bigger board frees cells: the badge looks again after the talent that grew it.
    Lay({1, 2, 3, 4, 5, 6, 7, 8});
    // Makes the badge look at the new board, which is full and has no pair, so the coins do not
    // help.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 100000);
    EXPECT_FALSE(badge->IsShown());
    // Ten cells for eight balls leave two free, so a ball can now be bought. Resizing raises no
    // event, and the badge keeps its old state until TalentPurchased.
    Global::BallsManager().GetMatrix().Resize(5, 2); // as an inventory talent does, before it is announced
    EXPECT_FALSE(badge->IsShown());
    EventBus::TalentPurchased.Raise();
    EXPECT_TRUE(badge->IsShown());
}

} // namespace
