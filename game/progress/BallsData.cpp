/*
 * Creates and repairs the player's ball board and changes its cells on a purchase, a sale or a
 * direct level change. A cell holds the level of its ball, and 0 means empty. Purchase and Sell
 * raise BallChanged for the cell they touched, while SetLevel only stores and saves. In creative
 * mode Initialize builds a separate board from the creative parameters.
 */
#include "game/progress/BallsData.h"

#include "engine/core/Log.h"
#include "game/balls/BallsParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane::Progress {

namespace {
// A usable size from the configuration, or 1 x 1 with an error line.
glm::ivec2 SizeOrFallback(const std::vector<glm::ivec2>& sizes, size_t index, const char* which) {
    if (index < sizes.size() && sizes[index].x > 0 && sizes[index].y > 0) return sizes[index];
    Engine::Log::Error("{}.json: inventorySizes has no usable {} entry; using a 1 x 1 board",
                       Balls::BallsParameters::ResourcePath(), which);
    return {1, 1};
}
} // namespace

void BallsData::CreateMatrix() {
    const auto& sizes = Global::BallsParameters().InventorySizes();
    const glm::ivec2 size = SizeOrFallback(sizes, 0, "first");
    balls.Resize(size.x, size.y);
    balls(0, 0) = 1;
    SaveProgress();
}

void BallsData::Initialize() {
    const auto& creative = Global::CreativesParameters();
    const auto& sizes = Global::BallsParameters().InventorySizes();
    if (creative.CreativeMode()) {
        // With an empty list size() - 1 would wrap around, so index 0 is passed and the 1 x 1
        // fallback answers.
        const glm::ivec2 size = SizeOrFallback(sizes, sizes.empty() ? 0 : sizes.size() - 1, "last");
        Matrix<int32_t>& board = creativeBalls.emplace();
        board.Resize(size.x, size.y);
        const std::vector<int32_t>& levels = creative.Balls();
        size_t i = 0;
        for (auto cell : board) {
            // Levels are dealt out in the board's iteration order: three levels on a six-cell
            // board leave the last three cells empty, and surplus levels are not used.
            board(cell.X(), cell.Y()) = i < levels.size() ? levels[i] : 0;
            ++i;
        }
    }
    for (auto cell : Balls())
        if (cell.Value() > 0) return;
    // No ball at all (a board missing from the document, unreadable or emptied): the cannon would have
    // nothing to fire, so the new-game ball comes back.
    Matrix<int32_t>& board = Balls();
    // A board that still has cells keeps its size; one without any takes the first configured
    // size, because the write to (0, 0) needs a cell.
    if (board.Width() <= 0 || board.Height() <= 0) {
        const glm::ivec2 size = SizeOrFallback(sizes, 0, "first");
        board.Resize(size.x, size.y);
    }
    board(0, 0) = 1;
    Engine::Log::Warn(
        "saved progress: the ball board ({} x {}) held no ball; a level-1 ball was put at (0, 0)",
        board.Width(), board.Height());
    if (!creative.CreativeMode()) SaveProgress();
}

void BallsData::SetLevel(int x, int y, int32_t level) {
    if (!Balls().Contains(x, y)) {
        Engine::Log::Error("ball board: cell ({}, {}) is outside the {} x {} board", x, y, Balls().Width(),
                           Balls().Height());
        return;
    }
    Balls()(x, y) = level;
    SaveProgress();
}

void BallsData::Purchase() {
    // The first cell holding exactly 0 gets a level-1 ball. On a full board nothing is changed,
    // raised or saved, and the caller is not told.
    for (auto cell : Balls()) {
        if (cell.Value() != 0) continue;
        Balls()(cell.X(), cell.Y()) = 1;
        EventBus::BallChanged.Raise(cell.X(), cell.Y());
        SaveProgress();
        return;
    }
}

void BallsData::Sell(int x, int y) {
    // Checked here as well as in SetLevel, which returns no result: without this, BallChanged
    // would be raised for a cell that does not exist.
    if (!Balls().Contains(x, y)) {
        Engine::Log::Error("ball board: cell ({}, {}) is outside the {} x {} board", x, y, Balls().Width(),
                           Balls().Height());
        return;
    }
    SetLevel(x, y, 0);
    EventBus::BallChanged.Raise(x, y);
    SaveProgress();
}

void BallsData::UpgradeInventoryLevel() {
    inventoryUpgradeLevel = AddSaturated(inventoryUpgradeLevel, 1);
    SaveProgress();
}

} // namespace Orvane::Progress
