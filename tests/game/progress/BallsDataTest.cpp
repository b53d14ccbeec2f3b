/*
 * Checks the ball board through the live player progress: which cell a purchase fills, what a sale
 * clears, which changes are announced and what reaches the store. The first access to
 * Global::PlayerProgress creates the new game with its board, so a test that needs other board
 * sizes writes its asset before calling Data. Saving is shown by comparing the stored text with
 * ToJson or with an earlier copy.
 */
#include "ProgressFixture.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

class Board : public ProgressTest {
protected:
    Progress::BallsData& Data() { return Global::PlayerProgress().BallsData(); }
    std::vector<std::pair<int, int>> changed;
    void Listen() {
        EventBus::BallChanged.Subscribe(this, [this](int x, int y) { changed.emplace_back(x, y); });
    }
};

TEST_F(Board, PurchasesFillTheFirstEmptyCellRowMajorUntilTheBoardIsFull) {
    Listen();
    auto& d = Data();
    ASSERT_EQ(d.Balls().Width(), 3);
    ASSERT_EQ(d.Balls().Height(), 2);
    // A new game already has a ball at (0, 0), so five purchases fill the rest and the sixth finds
    // no empty cell: it raises no event, which leaves five pairs for six calls.
    for (int i = 0; i < 6; ++i)
        d.Purchase();
    EXPECT_THAT(changed, ElementsAre(std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 1}, std::pair{1, 1},
                                     std::pair{2, 1}));
    const std::string full = StoredProgress();
    // The document keeps the board by columns, so 3 x 2 becomes three lists of two cells, though
    // purchases go row by row.
    EXPECT_NE(full.find(R"({"columns":[{"cells":[1,1]},{"cells":[1,1]},{"cells":[1,1]}]})"),
              std::string::npos);
    EXPECT_EQ(full, Global::PlayerProgress().ToJson());
}

TEST_F(Board, SellEmptiesTheCellAnnouncesItAndSaves) {
    auto& d = Data();
    d.SetLevel(2, 1, 4);
    Listen();
    d.Sell(2, 1);
    EXPECT_EQ(d.Balls()(2, 1), 0);
    EXPECT_THAT(changed, ElementsAre(std::pair{2, 1}));
    EXPECT_EQ(StoredProgress(), Global::PlayerProgress().ToJson());
    Engine::Log::Capture capture;
    d.SetLevel(5, 0, 1); // outside the board: refused, logged
    EXPECT_TRUE(capture.Contains("outside the 3 x 2 board"));
}

TEST_F(Board, CreativeModeLaysTheLargestBoardFromTheParametersWithoutSaving) {
    WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": true, "balls": [5, 4, 3, 0, 2]})");
    auto& d = Data();
    const std::string stored = StoredProgress();
    d.Initialize();
    EXPECT_EQ(d.Balls().Width(), 4);
    EXPECT_EQ(d.Balls().Height(), 3);
    std::vector<int> cells;
    for (auto e : d.Balls())
        cells.push_back(e.Value());
    // The parameter list is laid row by row on 4 x 3: 5, 4, 3, 0 make row 0, 2 lands at (0, 1) and
    // the rest stay empty.
    EXPECT_THAT(cells, ElementsAre(5, 4, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(StoredProgress(), stored);
}

TEST_F(Board, CreativePlayNeverReachesTheStoredBoard) {
    WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": true, "balls": [5, 4, 3, 0, 2]})");
    auto& progress = Global::PlayerProgress();
    const std::string board =
        R"("ballsData":{"balls":{"columns":[{"cells":[1,0]},{"cells":[0,0]},{"cells":[0,0]}]},)";
    ASSERT_NE(StoredProgress().find(board), std::string::npos);
    progress.Initialize();
    auto& d = Data();
    d.Purchase();                   // fills the creative board's first empty cell
    d.Sell(0, 0);                   // and sells from it
    progress.SetCompletedLevels(3); // any other save writes the whole document
    // (3, 0) held the list's 0, the first empty cell when Purchase ran; the sale came later, so
    // (0, 0) did not get the ball.
    EXPECT_EQ(d.Balls()(3, 0), 1);
    EXPECT_EQ(d.Balls()(0, 0), 0);
    EXPECT_NE(StoredProgress().find(R"("completedLevels":3)"), std::string::npos);
    EXPECT_NE(StoredProgress().find(board), std::string::npos) << StoredProgress();
}

TEST_F(Board, WithoutBoardSizesANewGameStillGetsItsFirstBall) {
    WriteAsset("Parameters/BallsParameters.json", R"({"inventorySizes": []})");
    Engine::Log::Capture capture;
    auto& d = Data();
    EXPECT_EQ(d.Balls().Width(), 1);
    EXPECT_EQ(d.Balls().Height(), 1);
    EXPECT_EQ(d.Balls()(0, 0), 1);
    EXPECT_TRUE(capture.Contains("inventorySizes has no usable first entry"));
}

} // namespace
