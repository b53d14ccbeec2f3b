/*
 * Pins down the behaviour of three containers: a resizable grid, a per-type registry of object
 * pointers and a list whose elements never move. The grid is stored as columns but walked row by
 * row, and its height is taken from the first column, so columns of unequal length need care in
 * walking and in loading. The registry and the list are checked for what a caller may hold on to
 * while they change: a reference to the whole list, and a reference to one element.
 */
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "game/core/Matrix.h"
#include "game/core/ObjectPool.h"
#include "game/core/StableList.h"

#include <gmock/gmock.h>

#include <tuple>
#include <vector>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

using Cell = std::tuple<int, int, int>; // value, x, y

// Flattens a walk into (value, x, y) tuples, so one assertion checks contents and visiting order
// together.
std::vector<Cell> Walk(const Matrix<int>& m) {
    std::vector<Cell> cells;
    for (MatrixElement<int> e : m)
        cells.emplace_back(e.Value(), e.X(), e.Y());
    return cells;
}

TEST(Matrix, ANewMatrixIsEmptyAndResizeWalksRowMajor) {
    Matrix<int> m;
    EXPECT_EQ(m.Width(), 0);
    EXPECT_EQ(m.Height(), 0);
    EXPECT_TRUE(Walk(m).empty());
    m.Resize(3, 2);
    m(2, 0) = 5;
    m(0, 1) = 7;
    EXPECT_THAT(Walk(m), ElementsAre(Cell{0, 0, 0}, Cell{0, 1, 0}, Cell{5, 2, 0}, Cell{7, 0, 1},
                                     Cell{0, 1, 1}, Cell{0, 2, 1}));
}

TEST(Matrix, ResizeKeepsTheOverlapAndFillsWithDefaults) {
    Matrix<int> m(3, 2);
    int v = 1;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            m(x, y) = v++;
    // Cells keep their coordinates rather than their place in the walk: 4 stays at (0, 1) although
    // the wider first row now puts a new 0 before it.
    m.Resize(4, 3);
    EXPECT_THAT(Walk(m), ElementsAre(Cell{1, 0, 0}, Cell{2, 1, 0}, Cell{3, 2, 0}, Cell{0, 3, 0},
                                     Cell{4, 0, 1}, Cell{5, 1, 1}, Cell{6, 2, 1}, Cell{0, 3, 1},
                                     Cell{0, 0, 2}, Cell{0, 1, 2}, Cell{0, 2, 2}, Cell{0, 3, 2}));
    m.Resize(2, 1);
    EXPECT_THAT(Walk(m), ElementsAre(Cell{1, 0, 0}, Cell{2, 1, 0}));
    m.Resize(0, 5);
    // With no columns there is no column 0 to measure, so the requested height of 5 is lost.
    EXPECT_EQ(m.Height(), 0);
    EXPECT_TRUE(Walk(m).empty());
}

TEST(Matrix, HeightIsColumnZerosAndAWalkFollowsAResizeMadeDuringIt) {
    Matrix<int> ragged(2, 2);
    // Column 1 now has one cell while column 0 still has two, so (1, 1) lies within the bounds but
    // does not exist.
    ragged.Columns()[1].Resize(1);
    EXPECT_EQ(ragged.Height(), 2);
    EXPECT_THAT(Walk(ragged),
                ElementsAre(Cell{0, 0, 0}, Cell{0, 1, 0}, Cell{0, 0, 1})); // the missing cell is skipped

    Matrix<int> m(2, 2);
    std::vector<std::pair<int, int>> visited;
    for (MatrixElement<int> e : m) {
        visited.emplace_back(e.X(), e.Y());
        // Growing from 2x2 to 3x2 after the first cell gives 6 visits instead of 4, so the walk
        // must not rely on a size or cell address taken at its start.
        if (visited.size() == 1) m.Resize(3, 2);
    }
    EXPECT_EQ(visited.size(), 6u);
}

TEST(Matrix, StoredAsColumnsOfCellsAndReadBackDistrustingItsInput) {
    Matrix<int> m(2, 3);
    m(0, 0) = 1;
    m(1, 2) = 4;
    const std::string text = Engine::ToJsonText(m);
    // Each inner array is one column from top to bottom, so the 4 at (1, 2) is the third cell of
    // the second column.
    EXPECT_EQ(text, R"({"columns":[{"cells":[1,0,0]},{"cells":[0,0,4]}]})");
    Matrix<int> back;
    Engine::ReadContext ctx("board");
    ASSERT_TRUE(Engine::FromJsonText(text, back, ctx));
    EXPECT_EQ(back, m);

    Engine::Log::Capture capture;
    Matrix<int> fixed;
    // Column 0 sets the height to 2. The short column is padded to 3, 0 and the long one is cut to
    // 4, 5, while the load still succeeds.
    ASSERT_TRUE(
        Engine::FromJsonText(R"({"columns":[{"cells":[1,2]},{"cells":[3]},{"cells":[4,5,6]}]})", fixed, ctx));
    EXPECT_EQ(fixed.Width(), 3);
    EXPECT_THAT(fixed.Columns()[1].Cells(), ElementsAre(3, 0));
    EXPECT_THAT(fixed.Columns()[2].Cells(), ElementsAre(4, 5));
    EXPECT_TRUE(capture.Contains("board: /columns/1: column has 1 cells, column 0 has 2"));
}

struct Cube {};

TEST(ObjectPool, TheListIsALiveViewInOrderOfAddition) {
    Cube a, b, c;
    // Taken before the first Add, so the later checks prove that this same reference follows each
    // change.
    const std::vector<Cube*>& list = ObjectPool<Cube>::GetList();
    ObjectPool<Cube>::Add(&a);
    ObjectPool<Cube>::Add(&b);
    ObjectPool<Cube>::Add(&a);
    ObjectPool<Cube>::Remove(&c); // absent: nothing
    ObjectPool<Cube>::Remove(&a); // the first occurrence only
    // The list was a, b, a. Removing the first a leaves b, a, so duplicates are kept and removed
    // one at a time.
    EXPECT_THAT(list, ElementsAre(&b, &a));
    // The pool is static and would otherwise keep pointers to these locals after the test returns.
    ObjectPool<Cube>::Remove(&b);
    ObjectPool<Cube>::Remove(&a);
    EXPECT_TRUE(list.empty());
}

TEST(StableList, ElementsKeepTheirAddressWhileTheListGrows) {
    StableList<int> list;
    // This reference is held across 100 further insertions, which a std::vector would not allow,
    // since reallocation invalidates references. The write through it must show up in the list.
    int& first = list.push_back(1);
    for (int i = 0; i < 100; ++i)
        list.push_back(i);
    first = 42;
    EXPECT_EQ(list[0], 42);
    EXPECT_EQ(Engine::ToJsonText(list).substr(0, 6), "[42,0,");
}

} // namespace
