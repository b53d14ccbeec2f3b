#pragma once
// How the bot spends between levels, as a sensible player would; every choice of its spending chores
// is made here and nowhere else.
//   coins, on the ball board:  merge a pair whenever one stands (the lowest level first, the two
//                              earliest cells of that level in row-major order), else buy a ball while
//                              a cell is free and the coins cover it, else stop
//   gems, on the talent tree:  buy the first position that can be bought now (ready and paid for, or the
//                              free first talent), walking the tree the way the talents badge does
//                              (main node, then its branches depth by depth), else stop
// The rules read the board, the tree and the purse as they stand and change nothing. Main thread only.
#include "game/progress/TalentsData.h"

#include <glm/vec2.hpp>

#include <optional>

namespace Orvane::Debug {

/// Two board cells to merge: `from` is dropped onto `onto` (cells as (x, y)).
struct BallMerge {
    glm::ivec2 from{0};
    glm::ivec2 onto{0};
};

enum class BallsAction { Merge, Buy, Nothing };

class SpendingRules {
public:
    /// What to do next on the ball board.
    static BallsAction NextBallsAction();
    /// The pair to merge next, if any.
    static std::optional<BallMerge> PairToMerge();
    /// True while a ball can be bought (a free cell, and the coins cover the price).
    static bool CanBuyBall();
    /// The talent position to buy next, if any.
    static std::optional<Talents::TalentID> TalentToBuy();
};

} // namespace Orvane::Debug
