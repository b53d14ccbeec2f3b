/*
 * Answers what can be bought in the talent tree, carries out a purchase and totals the effect of
 * what was bought. GetTalentType is the base of it: it turns a position into a type or into
 * nothing, and states, purchases and totals go through it, so a saved id outside the tree drops
 * out of them. No position's state is cached; it follows from the saved purchases at each call. A
 * purchase runs its checks first, then spends, records and raises the events, and a refusal leaves
 * before anything is recorded.
 */
#include "game/talents/TalentsManager.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Talents {

namespace {
// Both indices must be -1. An id with only one of them at -1, such as (2, -1, 0), goes down the
// branch path of GetTalentType and is rejected there.
bool IsMainNode(const TalentID& id) {
    return id.BranchIndex == -1 && id.BranchNodeIndex == -1;
}
} // namespace

// Keeps pointers to the tree and the saved purchases, so both objects must outlive their use here.
// Until it has run, Parameters and Data fetch them from Global at each call.
void TalentsManager::Initialize() {
    parameters = &Global::TalentsParameters();
    data = &Global::PlayerProgress().TalentsData();
    const auto& purchased = data->PurchasedTalents();
    for (size_t i = 0; i < purchased.size(); ++i) {
        const TalentID& id = purchased[i];
        // Only reported: the id stays in the save, and the later queries skip it because
        // GetTalentType gives no type for it.
        if (!IsValid(id))
            Engine::Log::Warn(
                "progress: talentsData.purchasedTalents[{}] = ({}, {}, {}) is not a position of "
                "the talent tree; ignored",
                i, id.NodeIndex, id.BranchIndex, id.BranchNodeIndex);
    }
}

const TalentsParameters& TalentsManager::Parameters() const {
    return parameters ? *parameters : Global::TalentsParameters();
}

TalentsData& TalentsManager::Data() const {
    return data ? *data : Global::PlayerProgress().TalentsData();
}

const std::vector<TalentNode>& TalentsManager::GetNodes() const {
    return Parameters().Nodes();
}

const TalentInfo* TalentsManager::GetTalentInfo(ETalentType talent) const {
    for (const TalentInfo& info : Parameters().TalentInfos())
        if (info.Talent == talent) return &info;
    return nullptr;
}

// Looks up like GetTalentInfo but logs the first miss of each type. The list is mutable so that
// const queries can report, and it keeps queries that run often from filling the log.
const TalentInfo* TalentsManager::InfoOrReport(ETalentType talent) const {
    const TalentInfo* info = GetTalentInfo(talent);
    if (!info && std::find(reportedMissingInfo.begin(), reportedMissingInfo.end(), talent) ==
                     reportedMissingInfo.end()) {
        reportedMissingInfo.push_back(talent);
        Engine::Log::Error("{}.json: talentInfos has no entry for {}; that talent "
                           "cannot be bought and has no effect",
                           TalentsParameters::ResourcePath(), Engine::EnumName(talent));
    }
    return info;
}

std::optional<ETalentType> TalentsManager::GetTalentType(const TalentID& id) const {
    const auto& nodes = GetNodes();
    // The sign is tested before the cast, since a negative index cast to size_t would become a
    // huge number.
    if (id.NodeIndex < 0 || static_cast<size_t>(id.NodeIndex) >= nodes.size()) return std::nullopt;
    const TalentNode& node = nodes[static_cast<size_t>(id.NodeIndex)];
    if (IsMainNode(id)) return node.Talent;
    // Branches listed on a node without UseBranches do not count, so ids inside them name no
    // position.
    if (!node.UseBranches || id.BranchIndex < 0 ||
        static_cast<size_t>(id.BranchIndex) >= node.Branches.size())
        return std::nullopt;
    const TalentBranch& branch = node.Branches[static_cast<size_t>(id.BranchIndex)];
    if (id.BranchNodeIndex < 0 || static_cast<size_t>(id.BranchNodeIndex) >= branch.Talents.size())
        return std::nullopt;
    return branch.Talents[static_cast<size_t>(id.BranchNodeIndex)];
}

ETalentState TalentsManager::GetTalentState(const TalentID& id) const {
    // This check also guards the indexing below: past it, NodeIndex lies within nodes.
    if (!IsValid(id)) return ETalentState::Inactive;
    const TalentsData& saved = Data();
    if (saved.IsTalentPurchased(id)) return ETalentState::Purchased;
    const auto& nodes = GetNodes();
    if (IsMainNode(id)) {
        if (id.NodeIndex == 0) return ETalentState::Ready;
        const TalentNode& previous = nodes[static_cast<size_t>(id.NodeIndex - 1)];
        if (previous.UseBranches) {
            for (size_t b = 0; b < previous.Branches.size(); ++b) {
                const auto& talents = previous.Branches[b].Talents;
                // An empty branch has no last talent; without the skip the index below would be
                // -1.
                if (talents.empty()) continue;
                // Buying in order means the last talent stands for the whole branch. For main node
                // 3, a branch 1 of node 2 with three talents is finished once (2, 1, 2) is bought.
                const TalentID last(id.NodeIndex - 1, static_cast<int32_t>(b),
                                    static_cast<int32_t>(talents.size()) - 1);
                if (saved.IsTalentPurchased(last)) return ETalentState::Ready;
            }
            // With branches, owning the previous main node alone does not open this one.
            return ETalentState::Inactive;
        }
        return saved.IsTalentPurchased({id.NodeIndex - 1, -1, -1}) ? ETalentState::Ready
                                                                   : ETalentState::Inactive;
    }
    // A branch talent needs its own main node first; after that, index 0 is open and each later
    // index needs the one before it in the same branch.
    if (!saved.IsTalentPurchased({id.NodeIndex, -1, -1})) return ETalentState::Inactive;
    if (id.BranchNodeIndex == 0) return ETalentState::Ready;
    return saved.IsTalentPurchased({id.NodeIndex, id.BranchIndex, id.BranchNodeIndex - 1})
               ? ETalentState::Ready
               : ETalentState::Inactive;
}

bool TalentsManager::CanPurhase(const TalentID& id) const {
    if (GetTalentState(id) != ETalentState::Ready) return false;
    if (id.IsSame(FirstNode())) return true;
    // The type can be dereferenced unchecked because Ready is given only to positions that exist
    // in the tree.
    const TalentInfo* info = InfoOrReport(*GetTalentType(id));
    if (!info) return false;
    return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) >= info->Price;
}

// Each refusal comes before PurchaseTalent, and Spend is the last step that can refuse, so gems
// are not taken for a purchase that is then turned down.
bool TalentsManager::Purhase(ETalentType talent, const TalentID& id) {
    const std::optional<ETalentType> type = GetTalentType(id);
    if (!type) {
        Engine::Log::Warn("talents: ({}, {}, {}) is not a position of the tree; nothing bought", id.NodeIndex,
                          id.BranchIndex, id.BranchNodeIndex);
        return false;
    }
    // The caller names the type it believes it is buying; a mismatch with the tree is refused
    // rather than charged at another type's price.
    if (*type != talent) {
        Engine::Log::Warn("talents: ({}, {}, {}) is {}, not {}; nothing bought", id.NodeIndex, id.BranchIndex,
                          id.BranchNodeIndex, Engine::EnumName(*type), Engine::EnumName(talent));
        return false;
    }
    const ETalentState state = GetTalentState(id);
    if (state != ETalentState::Ready) {
        Engine::Log::Warn("talents: ({}, {}, {}) is {}, not Ready; nothing bought", id.NodeIndex,
                          id.BranchIndex, id.BranchNodeIndex, Engine::EnumName(state));
        return false;
    }
    const TalentInfo* info = InfoOrReport(talent);
    if (!info) return false;
    // The test for the first node comes first, so Spend is not called for it at all.
    if (!id.IsSame(FirstNode()) && !CurrencyTypeExtensions::Spend(ECurrencyType::Hard, info->Price)) {
        Engine::Log::Info("talents: {} costs {} gems, the player has {}; nothing bought",
                          Engine::EnumName(talent), info->Price,
                          CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard));
        return false;
    }
    // Recorded before the events, so a listener that asks for states or totals already sees this
    // purchase.
    Data().PurchaseTalent(id);
    TalentBought.Raise(talent);
    EventBus::TalentPurchased.Raise();
    return true;
}

// Counts saved entries, so an id listed twice would count twice.
int TalentsManager::CountPurchased(ETalentType talent) const {
    int count = 0;
    for (const TalentID& id : Data().PurchasedTalents()) {
        const std::optional<ETalentType> type = GetTalentType(id);
        if (type && *type == talent) ++count;
    }
    return count;
}

float TalentsManager::GetTotalValueSum(ETalentType talent) const {
    float sum = 0.0f;
    const TalentInfo* info = nullptr;
    for (const TalentID& id : Data().PurchasedTalents()) {
        const std::optional<ETalentType> type = GetTalentType(id);
        if (!type || *type != talent) continue;
        // Looked up only at the first match, so a type that was never bought logs nothing here.
        if (!info) info = InfoOrReport(talent);
        if (!info) return 0.0f;
        sum += info->Value;
    }
    return sum;
}

// Multiplies the effect once per purchase. With Value 0.1, inverted and two bought, the base is
// 0.9 and the result 0.81; with none bought the power is 0 and the result 1.
float TalentsManager::GetTotalValueMultiplier(ETalentType talent, bool inverted) const {
    const TalentInfo* info = InfoOrReport(talent);
    if (!info) return 1.0f;
    const int k = CountPurchased(talent);
    const float base = inverted ? 1.0f - info->Value : info->Value;
    return std::pow(base, static_cast<float>(k));
}

bool TalentsManager::CanPurchaseAnyTalent() const {
    const auto& nodes = GetNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TalentID main(static_cast<int32_t>(i), -1, -1);
        if (CanPurhase(main)) return true;
        // The chain is bought in order, so an Inactive main node ends the search. A Ready one the
        // player cannot pay for does not stop here, but its branches are still Inactive and so is
        // the next main node, which ends the loop.
        if (GetTalentState(main) == ETalentState::Inactive) return false;
        const TalentNode& node = nodes[i];
        if (!node.UseBranches) continue;
        // The longest branch sets how many levels are tried. Branches of 3 and 1 talents give
        // three levels, and the size test below skips the short branch from level 1 on.
        size_t depth = 0;
        for (const TalentBranch& b : node.Branches)
            depth = std::max(depth, b.Talents.size());
        for (size_t j = 0; j < depth; ++j)
            for (size_t b = 0; b < node.Branches.size(); ++b)
                if (node.Branches[b].Talents.size() > j &&
                    CanPurhase({static_cast<int32_t>(i), static_cast<int32_t>(b), static_cast<int32_t>(j)}))
                    return true;
    }
    return false;
}

} // namespace Orvane::Talents
