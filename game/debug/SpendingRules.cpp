#include "game/debug/SpendingRules.h"

#include "game/balls/BallsManager.h"
#include "game/core/Global.h"
#include "game/progress/Currencies.h"
#include "game/talents/TalentsManager.h"

#include <algorithm>
#include <climits>

namespace Orvane::Debug {

std::optional<BallMerge> SpendingRules::PairToMerge() {
    const Matrix<int32_t>& board = Global::BallsManager().GetMatrix();
    std::optional<BallMerge> best;
    int32_t bestLevel = INT32_MAX;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) {
            const int32_t level = board(x, y);
            if (level <= 0 || level >= bestLevel) continue;
            // The earliest later cell of the same level, row-major.
            for (int i = y * board.Width() + x + 1; i < board.Width() * board.Height(); ++i) {
                const int ox = i % board.Width(), oy = i / board.Width();
                if (board(ox, oy) == level) {
                    best = BallMerge{{ox, oy}, {x, y}};
                    bestLevel = level;
                    break;
                }
            }
        }
    return best;
}

bool SpendingRules::CanBuyBall() {
    const Balls::BallsManager& balls = Global::BallsManager();
    return balls.IsExistEmptyField() && CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft) >= balls.GetCurrentPrice();
}

BallsAction SpendingRules::NextBallsAction() {
    if (PairToMerge()) return BallsAction::Merge;
    if (CanBuyBall()) return BallsAction::Buy;
    return BallsAction::Nothing;
}

std::optional<Talents::TalentID> SpendingRules::TalentToBuy() {
    const Talents::TalentsManager& talents = Global::TalentsManager();
    const auto& nodes = talents.GetNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Talents::TalentID main(static_cast<int32_t>(i), -1, -1);
        if (talents.CanPurhase(main)) return main;
        if (talents.GetTalentState(main) == Talents::ETalentState::Inactive) return std::nullopt;
        const Talents::TalentNode& node = nodes[i];
        if (!node.UseBranches) continue;
        size_t depth = 0;
        for (const Talents::TalentBranch& b : node.Branches)
            depth = std::max(depth, b.Talents.size());
        for (size_t j = 0; j < depth; ++j)
            for (size_t b = 0; b < node.Branches.size(); ++b) {
                if (node.Branches[b].Talents.size() <= j) continue;
                const Talents::TalentID id(static_cast<int32_t>(i), static_cast<int32_t>(b), static_cast<int32_t>(j));
                if (talents.CanPurhase(id)) return id;
            }
    }
    return std::nullopt;
}

} // namespace Orvane::Debug
