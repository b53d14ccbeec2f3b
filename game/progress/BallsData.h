#pragma once
// The saved ball board (PlayerProgress.ballsData): one ball level per cell, 0 = empty; x is the column,
// y the row; cells are visited row-major. Every change saves the whole progress at once.
//
// CreateMatrix makes a new game's board: the first configured size with one level-1 ball at (0, 0).
// Initialize runs at every load: in creative mode the game then plays on a board of its own (the
// largest size, filled from the creative parameters) that is never saved, so the document keeps the
// player's real board as it was, whatever is bought, merged or sold meanwhile. Then a board without a
// single ball (missing from the stored document, unreadable, or emptied) gets the new-game ball back at
// (0, 0), sized to the first configured size when it has no cells, with a log line, and is saved
// (never in creative mode). A missing or empty size list falls back to a 1 x 1 board with an error
// line, so the board always holds its first ball.
#include "engine/scene/Reflect.h"
#include "game/core/Matrix.h"

#include <cstdint>
#include <optional>

namespace Orvane::Progress {

class BallsData {
public:
    /// The board being played (the creative one in creative mode).
    Matrix<int32_t>& Balls() { return creativeBalls ? *creativeBalls : balls; }
    const Matrix<int32_t>& Balls() const { return creativeBalls ? *creativeBalls : balls; }
    /// The board the document keeps.
    const Matrix<int32_t>& SavedBalls() const { return balls; }
    int32_t InventoryUpgradeLevel() const { return inventoryUpgradeLevel; }

    /// A new game's board: first configured size, a level-1 ball at (0, 0); saves.
    void CreateMatrix();
    /// Puts the creative board in play when that mode is on; gives an empty board its first ball back.
    void Initialize();
    /// Sets one cell (ignored outside the board); saves.
    void SetLevel(int x, int y, int32_t level);
    /// Puts a level-1 ball into the first empty cell (row-major), raises BallChanged for it, saves;
    /// nothing when the board is full.
    void Purchase();
    /// Empties a cell, raises BallChanged for it, saves.
    void Sell(int x, int y);
    /// One more inventory upgrade bought; saves.
    void UpgradeInventoryLevel();

    template <class F> static void Describe(F& f) {
        f.Field("balls", &BallsData::balls).Field("inventoryUpgradeLevel", &BallsData::inventoryUpgradeLevel);
    }

private:
    Matrix<int32_t> balls;
    int32_t inventoryUpgradeLevel = 0;
    std::optional<Matrix<int32_t>> creativeBalls; // never in the document
};

} // namespace Orvane::Progress
