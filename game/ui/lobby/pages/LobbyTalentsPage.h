#pragma once
// The lobby's talents page: the talent tree bought with gems, drawn in a scroll view.
//
//   first enable   FillTree, once: one row per main node (its node), then one row per depth of its
//                  branches (the node of every branch long enough, in branch order); each node is
//                  Init-ed with its type and position, refreshes the whole tree when bought, and is
//                  kept in SpawnedNodes in creation order. A branch's first node is joined to its main
//                  node, every later one to the one before it; the next main node is joined to the
//                  last node of every branch of the node before it (any finished branch opens it), or
//                  to that node itself when it has no branches. Once the frame has ended and the layout
//                  has placed every node, the lines are made (in the order the pairs were recorded)
//                  and the view scrolls (SnapToLast).
//   later enables  RefreshNodes, then SnapToLast.
//   while enabled  a change of gems refreshes the nodes (their alert marks follow what can be bought).
//   CreateLine     a line from lineTemplate under the content, behind every row (first child): at the
//                  midpoint of the two nodes, as long as the distance between them and turned by the
//                  angle of the vector from the first to the second (degrees), all in the content's
//                  own units, so the tree looks the same at every canvas scale.
//   SnapToLast     scrolls to the first Ready node, or to the last node when none is Ready.
//   ScrollToNode   centres a node in the view as far as the content allows; nothing for no node.
// The page follows the lobby's page contract (game/ui/lobby/LobbyTabs.h): its tree is built once and
// lives as long as its lobby. Main thread only.
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Validation.h"
#include "game/progress/TalentsData.h"
#include "game/talents/TalentsParameters.h"
#include "game/ui/lobby/LobbyTabs.h"

#include <vector>

namespace Orvane::Talents {
class TalentNodeUI;
}

namespace Orvane::UI::Lobby::Pages {

class LobbyTalentsPage : public LobbyPageBase, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LobbyTalentsPage)
public:
    /// Two nodes to be joined by a line.
    struct TalentNodesPair {
        Engine::Ref<Talents::TalentNodeUI> Node1;
        Engine::Ref<Talents::TalentNodeUI> Node2;
    };

    static void Describe(Engine::Fields<LobbyTalentsPage>& f) {
        f.Field("rowTemplate", &LobbyTalentsPage::rowTemplate)
            .Field("nodeTemplate", &LobbyTalentsPage::nodeTemplate)
            .Field("content", &LobbyTalentsPage::content)
            .Field("lineTemplate", &LobbyTalentsPage::lineTemplate)
            .Field("scrollView", &LobbyTalentsPage::scrollView);
    }

    /// Every node, in creation order.
    const std::vector<Engine::Ref<Talents::TalentNodeUI>>& SpawnedNodes() const { return spawnedNodes; }
    /// The lines made so far, in the order their pairs were recorded.
    const std::vector<Engine::Ref<Engine::UI::RectTransform>>& Lines() const { return lines; }
    /// The rows under the content, top first.
    const std::vector<Engine::Ref<Engine::UI::RectTransform>>& Rows() const { return rows; }
    Engine::UI::ScrollRect* ScrollView() const { return scrollView.Get(); }
    Engine::UI::RectTransform* Content() const { return content.Get(); }
    bool IsInitialized() const { return isInitialized; }

    void FillTree();
    void RefreshNodes();
    void SnapToLast();
    void ScrollToNode(Talents::TalentNodeUI* node);
    void CreateLine(const TalentNodesPair& nodes);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::UI::RectTransform* CreateRow();
    Talents::TalentNodeUI* CreateNode(Engine::UI::RectTransform& row, Talents::ETalentType talent,
                                      const Talents::TalentID& id);
    void CreateLines();

    Engine::Asset<Engine::Template> rowTemplate;
    Engine::Asset<Engine::Template> nodeTemplate;
    Engine::Ref<Engine::UI::RectTransform> content;
    Engine::Asset<Engine::Template> lineTemplate;
    Engine::Ref<Engine::UI::ScrollRect> scrollView;
    bool isInitialized = false;
    std::vector<Engine::Ref<Talents::TalentNodeUI>> spawnedNodes;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> rows;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> lines;
    std::vector<TalentNodesPair> pairs;
};

} // namespace Orvane::UI::Lobby::Pages
