#pragma once
// The talent tree's rules: which positions can be bought, buying them with hard currency, and the
// summed effect of every bought position of a type (read by the ball, level, cannon, coin and board
// rules when they need it, so a talent bought in the lobby acts from the next level on).
//
// A position's state is worked out from the saved purchases on every query: bought; else node 0, a
// main node whose predecessor is bought (or, for a predecessor with branches, one of whose branches is
// bought to its end), the first talent of a bought node's branch and a branch talent whose
// predecessor is bought are Ready; everything else is Inactive.
//
// Purhase spends first and records only a paid purchase: a position that is not Ready, whose type has
// no price entry, or that the player cannot pay for is refused (false, nothing changes, a log line).
// The first main node is free. Saved ids that name no position of the tree (the tree changed since)
// and types without a price entry are skipped with a log line, never used. Main thread only.
#include "game/core/Event.h"
#include "game/progress/TalentsData.h"
#include "game/talents/TalentsParameters.h"

#include <optional>
#include <vector>

namespace Orvane::Talents {

class TalentsManager {
public:
    /// Raised by a purchase after it is recorded and before TalentPurchased, with the bought type. The
    /// ball board listens here to grow for ExpandInventory, so the board is larger by the time the
    /// purchase is announced and the talents need nothing of the balls.
    static inline Event<ETalentType> TalentBought;

    /// Takes the tree and the saved purchases; reports saved ids that the tree no longer has.
    void Initialize();

    /// The main chain of the tree.
    const std::vector<TalentNode>& GetNodes() const;
    /// The first info entry of the type, or nullptr.
    const TalentInfo* GetTalentInfo(ETalentType talent) const;
    /// The type at a position; none for a position the tree does not have.
    std::optional<ETalentType> GetTalentType(const TalentID& id) const;
    /// True when the position exists in the tree.
    bool IsValid(const TalentID& id) const { return GetTalentType(id).has_value(); }
    /// Inactive, Ready or Purchased (Inactive for a position the tree does not have).
    ETalentState GetTalentState(const TalentID& id) const;
    /// Ready and affordable (the first main node always counts as affordable).
    bool CanPurhase(const TalentID& id) const;
    /// Buys a Ready position: spends its price (not for the first main node), records it, raises
    /// TalentBought (the ball board grows for ExpandInventory) then TalentPurchased; false and no change
    /// when refused.
    bool Purhase(ETalentType talent, const TalentID& id);
    /// Number of bought positions of the type x its value (0 with none).
    float GetTotalValueSum(ETalentType talent) const;
    /// value^k, or (1 - value)^k when inverted, k = bought positions of the type (1 with none).
    float GetTotalValueMultiplier(ETalentType talent, bool inverted) const;
    /// Number of bought positions of the type that exist in the tree.
    int CountPurchased(ETalentType talent) const;
    /// Whether any position can be bought now.
    bool CanPurchaseAnyTalent() const;

    /// The position of the first main node, which is free.
    static TalentID FirstNode() { return {0, -1, -1}; }

private:
    const TalentsParameters& Parameters() const;
    TalentsData& Data() const;
    /// The info of a type, with one log line per type that has none.
    const TalentInfo* InfoOrReport(ETalentType talent) const;

    const TalentsParameters* parameters = nullptr;
    TalentsData* data = nullptr;
    mutable std::vector<ETalentType> reportedMissingInfo;
};

} // namespace Orvane::Talents
