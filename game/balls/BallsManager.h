#pragma once
// The rules and numbers of the ball board: buying level-1 balls, merging two balls of one level into
// one of the next, moving and swapping, selling, enlarging the board, and the board's worth and power.
//
// A ball of level L is worth 2^(L-1) level-1 balls; the board's worth W is the sum over its balls.
// The next ball costs ceil(m x (initialPrice + priceStep x W)), m being the talent discount; selling a
// ball worth n refunds what the last n level-1 balls of a board of the present worth cost at today's
// discount. Worth, prices and refunds are worked out in 64 bits and saturate (a price or refund above
// the 32-bit currency range is that range's limit), so no ball level overflows them.
//
// Purchase looks for a free cell before it spends: on a full board it buys nothing and keeps the
// coins. Selling an empty cell or the last ball does nothing. The board always holds a ball. Every
// change is saved at once (BallsData). Main thread only.
#include "engine/scene/Template.h"
#include "game/balls/BallsParameters.h"
#include "game/core/Matrix.h"

#include <cstdint>
#include <vector>

namespace Orvane::Progress {
class BallsData;
}

namespace Orvane::Balls {

class BallsManager {
public:
    BallsManager() = default;
    ~BallsManager();
    BallsManager(const BallsManager&) = delete;
    BallsManager& operator=(const BallsManager&) = delete;

    /// Takes the saved board and the parameters (start-up), and listens for talents that grow the board.
    void Initialize();

    Progress::BallsData& Data() const;
    const BallsParameters& Parameters() const;

    /// The board itself.
    Matrix<int32_t>& GetMatrix() const;
    /// Level at a cell; 0 when empty or outside the board.
    int32_t GetLevel(int x, int y) const;
    /// Levels of the non-empty cells, row-major.
    std::vector<int32_t> GetBallLevels() const;
    /// The look of a level: entry (level - 1) mod count; nullptr for level <= 0 or no entries.
    const BallInfo* GetBallInfo(int32_t level) const;
    /// The template the cannon fires for a level (none when the look has none).
    Engine::Asset<Engine::Template> GetBallByLevel(int32_t level) const;
    bool IsExistEmptyField() const;
    /// Two non-empty cells hold the same level.
    bool CanMerge() const;
    /// Price of the next ball in soft currency (saturates at the 32-bit limit).
    int32_t GetCurrentPrice() const;
    /// Buys a level-1 ball into the first empty cell; false (coins kept) on a full board or when the
    /// coins do not cover the price.
    bool Purchase();
    /// Sells the ball at a cell for its refund; nothing for an empty cell or the last ball.
    void Sell(int x, int y);
    /// The soft currency selling the ball at a cell would give (0 when it cannot be sold).
    int32_t GetSellPrice(int x, int y) const;
    /// Drops cell 2 onto cell 1: equal levels merge into cell 1, otherwise the two swap (a move into an
    /// empty cell). False when nothing happened (the same cell, or two empty cells).
    bool MergeItems(int x1, int y1, int x2, int y2, bool& isMerge);
    /// One inventory upgrade: the board grows to its next size, balls keep their cells.
    void Expand();
    /// ceil(W x (1 + damage talents)), shown in the lobby (saturates).
    int32_t GetCommonPower() const;
    /// Damage per hit of the weakest and the strongest ball (0 on an empty board).
    float GetMinPower() const;
    float GetMaxPower() const;
    /// Worth of a ball: 2^(level - 1); 0 for level <= 0; saturates at the 64-bit limit.
    static int64_t DecomposeBallLevel(int32_t level);
    /// The talent discount on prices and refunds.
    float GetPriceMultiplier() const;
    /// The board's worth W (saturates).
    int64_t GetWorth() const;

private:
    /// ceil(m x (initialPrice + priceStep x worth)), saturated into 32 bits.
    int64_t PriceAtWorth(int64_t worth, float multiplier) const;
    float PowerFactor() const;

    Progress::BallsData* data = nullptr;
    const BallsParameters* parameters = nullptr;
};

} // namespace Orvane::Balls
