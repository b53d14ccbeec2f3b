/*
 * Draws the talent tree as rows of nodes joined by lines and keeps it in step with purchases and
 * gems. FillTree walks the manager's nodes, spawns rows and nodes and records which of them belong
 * together in pairs. CreateLines turns those pairs into lines later, because it needs node
 * positions that exist only after layout, and then scrolls. Later enables reuse the same objects
 * and only refresh and scroll. The creation order of spawnedNodes matters, since SnapToLast picks
 * its target by it.
 */
#include "game/ui/lobby/pages/LobbyTalentsPage.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/CoroutinesHolder.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/progress/Currencies.h"
#include "game/talents/TalentsManager.h"
#include "game/talents/ui/TalentNodeUI.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyTalentsPage);

namespace Orvane::UI::Lobby::Pages {

using Talents::ETalentState;
using Talents::TalentID;
using Talents::TalentNodeUI;

void LobbyTalentsPage::OnEnable() {
    // The alert marks say "you can buy this now", so they follow the gems while the page shows.
    EventBus::CurrencyAmountChanged.Subscribe(this, [this](ECurrencyType currency) {
        if (currency == ECurrencyType::Hard) RefreshNodes();
    });
    // The first enable returns without scrolling, because CreateLines does that once the nodes
    // have their places. The flag is set even if FillTree gave up early, so a later enable does
    // not add a second set of rows.
    if (!isInitialized) {
        FillTree();
        isInitialized = true;
        return;
    }
    RefreshNodes();
    SnapToLast();
}

// Undoes the subscription made in OnEnable; otherwise each new enable would add one more refresh
// per currency change.
void LobbyTalentsPage::OnDisable() {
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
}

void LobbyTalentsPage::OnDestroy() {
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
    // The nodes hold subscriptions that point at this page, so they are released here. A node that
    // is already gone yields null and is skipped.
    for (const auto& ref : spawnedNodes)
        if (TalentNodeUI* node = ref.Get()) node->Purchased.UnsubscribeAll(this);
}

Engine::UI::RectTransform* LobbyTalentsPage::CreateRow() {
    Engine::UI::RectTransform* parent = content.Get();
    Engine::GameObject* row =
        parent && rowTemplate ? Engine::Instantiate(rowTemplate, &parent->GetTransform()) : nullptr;
    if (!row) return nullptr;
    row->GetTransform().SetAsLastSibling();
    Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Of(*row);
    rows.emplace_back(&rect);
    return &rect;
}

// Returns null without leaving a stray object in the row when the template has no TalentNodeUI.
// Only a fully set up node reaches spawnedNodes.
TalentNodeUI* LobbyTalentsPage::CreateNode(Engine::UI::RectTransform& row, Talents::ETalentType talent,
                                           const TalentID& id) {
    Engine::GameObject* object =
        nodeTemplate ? Engine::Instantiate(nodeTemplate, &row.GetTransform()) : nullptr;
    TalentNodeUI* node = object ? object->GetComponent<TalentNodeUI>() : nullptr;
    if (!node) {
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    node->Init(talent, id);
    node->Purchased.Subscribe(this, &LobbyTalentsPage::RefreshNodes);
    spawnedNodes.emplace_back(node);
    return node;
}

// A row or node that cannot be made ends the build before the lines are scheduled, so the nodes
// created up to then stay without lines.
void LobbyTalentsPage::FillTree() {
    if (!content || !rowTemplate || !nodeTemplate) {
        Engine::Log::Error(
            "{}: LobbyTalentsPage needs content, rowTemplate and nodeTemplate; no tree is drawn",
            Engine::UI::ObjectPath(GetGameObject()));
        return;
    }
    const std::vector<Talents::TalentNode>& tree = Global::TalentsManager().GetNodes();
    std::vector<Engine::Ref<TalentNodeUI>> openEnds;
    pairs.clear();
    // Example: main node 0 has branches A of two talents and B of one, and main node 1 follows.
    // That makes four rows, 0, then A0 and B0, then A1, then 1, and five pairs: 0-A0, 0-B0, A0-A1,
    // 1-B0 and 1-A1. B0 comes before A1 because openEnds fills in order of depth.
    for (size_t i = 0; i < tree.size(); ++i) {
        const Talents::TalentNode& main = tree[i];
        const int nodeIndex = static_cast<int>(i);
        Engine::UI::RectTransform* row = CreateRow();
        TalentNodeUI* mainNode = row ? CreateNode(*row, main.Talent, TalentID(nodeIndex, -1, -1)) : nullptr;
        if (!mainNode) return;
        // Here the later node stands first in the pair, while the branch pairs below run from the
        // earlier node to the later, so these lines are turned the other way.
        for (const auto& end : openEnds)
            pairs.push_back({Engine::Ref<TalentNodeUI>(mainNode), end});
        openEnds.clear();
        // With UseBranches off, any branches in the data are ignored and the main node is itself
        // the open end.
        if (!main.UseBranches || main.Branches.empty()) {
            openEnds.emplace_back(mainNode);
            continue;
        }
        size_t longest = 0;
        for (const Talents::TalentBranch& branch : main.Branches)
            longest = std::max(longest, branch.Talents.size());
        // The node each branch reached at the previous depth.
        std::vector<Engine::Ref<TalentNodeUI>> previous(main.Branches.size());
        for (size_t depth = 0; depth < longest; ++depth) {
            Engine::UI::RectTransform* branchRow = CreateRow();
            if (!branchRow) return;
            for (size_t b = 0; b < main.Branches.size(); ++b) {
                const auto& talents = main.Branches[b].Talents;
                // A shorter branch adds nothing to this row, so a node's place in the row may
                // differ from its branch number. TalentID and previous therefore use b.
                if (talents.size() <= depth) continue;
                TalentNodeUI* node =
                    CreateNode(*branchRow, talents[depth],
                               TalentID(nodeIndex, static_cast<int>(b), static_cast<int>(depth)));
                if (!node) return;
                pairs.push_back({depth == 0 ? Engine::Ref<TalentNodeUI>(mainNode) : previous[b],
                                 Engine::Ref<TalentNodeUI>(node)});
                previous[b] = node;
                if (depth + 1 == talents.size()) openEnds.emplace_back(node);
            }
        }
    }
    // Lines need the places the layout gives the nodes, which the canvas pass of this frame decides.
    if (CoroutinesHolder* holder = Global::CoroutinesHolder())
        holder->InvokeAfterEndOfFrame(
            [self = Engine::Ref<LobbyTalentsPage>(this)] {
                // The page may be destroyed before the frame ends; the Ref turns null then, where
                // a plain pointer would dangle.
                if (self) self->CreateLines();
            },
            this);
    else
        CreateLines();
}

// Rebuilds the layout first, so that the corners CreateLine reads are current even when it is
// called directly, without a coroutine holder.
void LobbyTalentsPage::CreateLines() {
    if (Engine::UI::RectTransform* c = content.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    for (const TalentNodesPair& pair : pairs)
        CreateLine(pair);
    SnapToLast();
}

void LobbyTalentsPage::CreateLine(const TalentNodesPair& nodes) {
    Engine::UI::RectTransform* parent = content.Get();
    const TalentNodeUI* a = nodes.Node1.Get();
    const TalentNodeUI* b = nodes.Node2.Get();
    if (!parent || !a || !b || !lineTemplate) return;
    Engine::GameObject* object = Engine::Instantiate(lineTemplate, &parent->GetTransform());
    if (!object) return;
    object->GetTransform().SetAsFirstSibling();
    Engine::UI::RectTransform& line = Engine::UI::RectTransform::Of(*object);
    // Both centres in the content's own space, whose origin is the content's pivot.
    auto centreOf = [&](const TalentNodeUI& node) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        const auto corners = Engine::UI::RectTransform::Of(node.GetGameObject()).GetWorldCorners();
        return glm::vec2(parent->GetTransform().InverseTransformPoint((corners[0] + corners[2]) * 0.5f));
    };
    const glm::vec2 from = centreOf(*a);
    const glm::vec2 to = centreOf(*b);
    const glm::vec2 delta = to - from;
    // centreOf measures from the content's pivot, so the line is anchored at that same point; any
    // other anchor would shift every line by a constant offset.
    line.SetAnchors(parent->Pivot(), parent->Pivot());
    line.SetPivot({0.5f, 0.5f});
    line.SetAnchoredPosition((from + to) * 0.5f);
    // From (0, 0) to (30, -40) the line is 50 long, sits at (15, -20) and is turned by about -53
    // degrees. Its thickness stays that of the template.
    line.SetSizeDelta({glm::length(delta), line.SizeDelta().y});
    object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(delta.y, delta.x))});
    lines.emplace_back(&line);
}

void LobbyTalentsPage::RefreshNodes() {
    for (const auto& ref : spawnedNodes)
        if (TalentNodeUI* node = ref.Get()) node->UpdateState();
}

void LobbyTalentsPage::SnapToLast() {
    TalentNodeUI* target = nullptr;
    for (const auto& ref : spawnedNodes)
        if (TalentNodeUI* node = ref.Get(); node && node->State() == ETalentState::Ready) {
            target = node;
            break;
        }
    // With no nodes at all the target stays null, which ScrollToNode ignores.
    if (!target && !spawnedNodes.empty()) target = spawnedNodes.back().Get();
    ScrollToNode(target);
}

void LobbyTalentsPage::ScrollToNode(TalentNodeUI* node) {
    Engine::UI::ScrollRect* view = scrollView.Get();
    if (!node || !view) return;
    // Without this, movement left from a drag could carry the view away from the node.
    view->StopMovement();
    view->SetNormalizedPosition(
        Extensions::CalculateNormalizedPosition(*view, Engine::UI::RectTransform::Of(node->GetGameObject())));
}

void LobbyTalentsPage::Validate(Engine::UI::ValidationReport& report) const {
    if (!rowTemplate) report.Problem("rowTemplate", "not set; no tree is drawn");
    if (!nodeTemplate) report.Problem("nodeTemplate", "not set; no tree is drawn");
    if (!content) report.Problem("content", "not set; no tree is drawn");
    if (!lineTemplate) report.Problem("lineTemplate", "not set; the nodes are not joined");
    if (!scrollView) report.Problem("scrollView", "not set; the tree cannot scroll to its ready node");
}

} // namespace Orvane::UI::Lobby::Pages
