#pragma once
// Saved list of bought talent positions (PlayerProgress.talentsData), in order of purchase.
#include "engine/scene/Reflect.h"

#include <cstdint>
#include <vector>

namespace Orvane::Talents {

/// One position in the talent tree; branch fields are -1 for a main node.
struct TalentID {
    int32_t NodeIndex = 0;
    int32_t BranchIndex = 0;
    int32_t BranchNodeIndex = 0;

    TalentID() = default;
    TalentID(int32_t nodeIndex, int32_t branchIndex, int32_t branchNodeIndex)
        : NodeIndex(nodeIndex), BranchIndex(branchIndex), BranchNodeIndex(branchNodeIndex) {}
    /// All three fields equal.
    bool IsSame(const TalentID& o) const {
        return NodeIndex == o.NodeIndex && BranchIndex == o.BranchIndex &&
               BranchNodeIndex == o.BranchNodeIndex;
    }

    template <class F> static void Describe(F& f) {
        f.Field("NodeIndex", &TalentID::NodeIndex)
            .Field("BranchIndex", &TalentID::BranchIndex)
            .Field("BranchNodeIndex", &TalentID::BranchNodeIndex);
    }
};

class TalentsData {
public:
    const std::vector<TalentID>& PurchasedTalents() const { return purchasedTalents; }
    /// True when some stored id is the same position.
    bool IsTalentPurchased(const TalentID& id) const;
    /// Appends the id (no duplicate check); saves.
    void PurchaseTalent(const TalentID& id);

    template <class F> static void Describe(F& f) {
        f.Field("purchasedTalents", &TalentsData::purchasedTalents);
    }

private:
    std::vector<TalentID> purchasedTalents;
};

} // namespace Orvane::Talents
