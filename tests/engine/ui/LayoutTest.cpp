// Layout groups, layout elements and content size fitters, checked numerically.
#include "UITest.h"

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

class LayoutTest : public UITest {
protected:
    /// Left and top edges of a child, measured from its group's top-left corner (y down).
    static glm::vec2 TopLeftIn(GameObject* group, GameObject* child) {
        Rect g = RectTransform::Of(*group).GetRect();
        RectTransform& c = RectTransform::Of(*child);
        glm::vec2 local = glm::vec2(child->GetTransform().LocalPosition());
        Rect r = c.GetRect();
        return {local.x + r.X - g.X, g.YMax() - (local.y + r.YMax())};
    }
    static glm::vec2 SizeOf(GameObject* o) { return RectTransform::Of(*o).Size(); }
    GameObject* Element(GameObject* parent, const std::string& name, float prefW, float prefH,
                        float flexW = -1, float flexH = -1, float minH = -1) {
        GameObject* o = Make(name, parent);
        auto* e = o->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleWidth(flexW);
        e->SetFlexibleHeight(flexH);
        e->SetMinHeight(minH);
        return o;
    }
};

void ExpectNear2(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(LayoutTest, HorizontalGroupPadsSpacesAndAlignsFixedSizeChildren) {
    GameObject* row = Make("Row", nullptr, {300, 200});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({10, 20, 30, 40});
    h->SetSpacing(5);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    h->SetChildControlSize(false, false);
    h->SetChildForceExpand(false, false);
    GameObject* a = Make("A", row, {50, 40});
    GameObject* b = Make("B", row, {60, 20});
    GameObject* c = Make("C", row, {30, 30});
    GameObject* hidden = Make("Hidden", row, {500, 500});
    hidden->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*row));
    // Content 50 + 5 + 60 + 5 + 30 = 150 wide, centred in the 270 between the paddings; each child centred
    // vertically in the 130 between top 30 and bottom 40.
    ExpectNear2(TopLeftIn(row, a), {70, 75});
    ExpectNear2(TopLeftIn(row, b), {125, 85});
    ExpectNear2(TopLeftIn(row, c), {190, 80});
    ExpectNear2(SizeOf(a), {50, 40});
    EXPECT_NEAR(h->PreferredWidth(), 180, 1e-4f);
    EXPECT_NEAR(h->PreferredHeight(), 110, 1e-4f);
}

TEST_F(LayoutTest, VerticalGroupSharesSurplusByFlexibleSize) {
    GameObject* col = Make("Column", nullptr, {400, 500});
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->SetPadding({10, 10, 10, 10});
    v->SetSpacing(10);
    v->SetChildForceExpand(true, false);
    GameObject* a = Element(col, "A", -1, 100);
    GameObject* b = Element(col, "B", -1, 50, -1, 1);
    GameObject* c = Element(col, "C", -1, 60, -1, 2, 30);
    GameObject* free = Element(col, "Free", -1, 999);
    free->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform::Of(*free).SetSizeDelta({77, 77});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*col));
    // 250 preferred in 500: the 250 surplus goes 1:2 to B and C.
    ExpectNear2(SizeOf(a), {380, 100});
    ExpectNear2(SizeOf(b), {380, 50 + 250.0f / 3});
    ExpectNear2(SizeOf(c), {380, 60 + 500.0f / 3});
    ExpectNear2(TopLeftIn(col, a), {10, 10});
    ExpectNear2(TopLeftIn(col, b), {10, 120});
    ExpectNear2(TopLeftIn(col, c), {10, 130 + 50 + 250.0f / 3});
    EXPECT_EQ(SizeOf(free), glm::vec2(77, 77)); // ignored by the group
    EXPECT_NEAR(v->MinHeight(), 70, 1e-4f);
    EXPECT_NEAR(v->PreferredHeight(), 250, 1e-4f);

    // Too little room: sizes go from preferred towards minimum.
    RectTransform::Of(*col).SetSizeDelta({400, 160});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*col));
    float t = (160.0f - 70) / (250 - 70);
    EXPECT_NEAR(SizeOf(a).y, 100 * t, 1e-3f);
    EXPECT_NEAR(SizeOf(c).y, 30 + 30 * t, 1e-3f);
}

class RecordingGrid : public GridLayoutGroup {
    ENGINE_COMPONENT(RecordingGrid)
public:
    std::vector<int> axes;

protected:
    void SetCellsAlongAxis(int axis) override {
        axes.push_back(axis);
        GridLayoutGroup::SetCellsAlongAxis(axis);
    }
};

TEST_F(LayoutTest, GridFillsRowsOfAFixedColumnCount) {
    GameObject* grid = Make("Grid", nullptr, {400, 400});
    auto* g = grid->AddComponent<RecordingGrid>();
    g->SetCellSize({100, 80});
    g->SetSpacing({10, 20});
    g->SetPadding({5, 5, 5, 5});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    g->SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(Make("Cell" + std::to_string(i), grid, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*grid));
    // Three columns of 100 with 10 between = 320, centred in 390: starts at 5 + 35.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ExpectNear2(TopLeftIn(grid, cells[i]), {40 + 110.0f * (i % 3), 5 + 100.0f * (i / 3)});
        ExpectNear2(SizeOf(cells[i]), {100, 80});
    }
    EXPECT_EQ(g->axes, (std::vector<int>{0, 1})); // horizontal pass first, then vertical
    EXPECT_NEAR(g->PreferredHeight(), 10 + 3 * 80 + 2 * 20, 1e-4f);

    // Starting in the lower-right corner mirrors both axes.
    g->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*grid));
    ExpectNear2(TopLeftIn(grid, cells[0]), {40 + 220, 5 + 200});
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
    GameObject* list = Make("List", nullptr, {300, 10});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->SetPadding({0, 0, 10, 10});
    v->SetSpacing(5);
    v->SetChildForceExpand(true, false);
    auto* fit = list->AddComponent<ContentSizeFitter>();
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i)
        Element(list, "Item" + std::to_string(i), -1, 40);
    Step(); // the frame pass rebuilds layout roots by itself
    EXPECT_NEAR(SizeOf(list).y, 10 + 3 * 40 + 2 * 5 + 10, 1e-4f);
    EXPECT_NEAR(SizeOf(list).x, 300, 1e-4f); // horizontal fit unconstrained

    // A new child is placed by the next frame.
    GameObject* late = Element(list, "Late", -1, 60);
    Step();
    EXPECT_NEAR(SizeOf(list).y, 150 + 5 + 60, 1e-4f);
    ExpectNear2(TopLeftIn(list, late), {0, 10 + 3 * 45});
}

TEST_F(LayoutTest, WrappedLabelsGrowTheirRowInAFittedColumn) {
    GameObject* col = Make("Column", nullptr, {320, 10});
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpand(true, false);
    v->SetSpacing(0);
    col->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject* shortOne = Make("Short", col);
    shortOne->AddComponent<Label>()->SetText("One line");
    GameObject* longOne = Make("Long", col);
    auto* label = longOne->AddComponent<Label>();
    label->SetText("This sentence is far too long to fit on a single line of a narrow column");
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*col));
    float line = SizeOf(shortOne).y;
    EXPECT_GT(line, 30);
    EXPECT_GE(SizeOf(longOne).y, 3 * line - 1);
    EXPECT_NEAR(SizeOf(col).y, SizeOf(shortOne).y + SizeOf(longOne).y, 1e-3f);
    // Every glyph stays inside the column: wrapped at spaces, nothing cut.
    auto laid = label->Layout();
    for (const auto& q : laid.layout->Quads)
        EXPECT_LE((q.X + q.W) / laid.scale, 320 + 1);
}

TEST_F(LayoutTest, LayoutsFollowChangesInTheNextFrame) {
    GameObject* col = Make("Column", nullptr, {300, 10});
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpand(true, false);
    col->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject* a = Element(col, "A", -1, 50);
    GameObject* b = Element(col, "B", -1, 80);
    GameObject* text = Make("Text", col);
    auto* label = text->AddComponent<Label>();
    label->SetText("short");
    Step();
    float oneLine = SizeOf(text).y;
    ExpectNear2(TopLeftIn(col, b), {0, 50});

    label->SetText("a much longer text that has to wrap onto several lines in this column");
    Step();
    EXPECT_GT(SizeOf(text).y, 2 * oneLine);
    EXPECT_NEAR(SizeOf(col).y, 130 + SizeOf(text).y, 1e-3f);

    b->GetTransform().SetAsFirstSibling(); // no setter tells the group: it checks its children itself
    Step();
    ExpectNear2(TopLeftIn(col, b), {0, 0});
    ExpectNear2(TopLeftIn(col, a), {0, 80});

    b->SetActive(false);
    Step();
    ExpectNear2(TopLeftIn(col, a), {0, 0});

    a->GetComponent<LayoutElement>()->SetPreferredHeight(10);
    Step();
    EXPECT_NEAR(SizeOf(col).y, 10 + SizeOf(text).y, 1e-3f);

    // Nothing changed: a frame leaves the layout alone (a child moved by hand stays where it was put).
    RectTransform::Of(*a).SetAnchoredPosition({5, -3});
    Step();
    ExpectNear2(RectTransform::Of(*a).AnchoredPosition(), {5, -3});
}

// A change is laid out in its own branch only: a group child moved by hand (an animation) elsewhere,
// in the same canvas or another one, stays where it was put; the branch of the change, reached up
// through nested groups, is laid out again.
TEST_F(LayoutTest, AChangeRelaysOutItsOwnBranchOnly) {
    // Branch 1: a fitted column holding a row (a group inside a group) holding a label.
    GameObject* column = Make("Column", nullptr, {400, 10});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpand(true, false);
    column->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject* row = Make("Row", column);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpand(false, false);
    Element(row, "Icon", 40, 40);
    GameObject* text = Make("Text", row);
    auto* label = text->AddComponent<Label>();
    label->SetText("short");
    GameObject* below = Element(column, "Below", -1, 30);
    // Branch 2, same canvas: a bar of two buttons. Branch 3: a panel on a second canvas.
    GameObject* bar = Make("Bar", nullptr, {300, 60}, {0, -500});
    bar->AddComponent<HorizontalLayoutGroup>();
    GameObject* left = Element(bar, "Left", 100, 60);
    GameObject* otherCanvas = GameObject::Create("OtherCanvas");
    otherCanvas->AddComponent<Canvas>()->SetSortingOrder(1);
    GameObject* panel = Make("Panel", otherCanvas, {200, 200});
    panel->AddComponent<VerticalLayoutGroup>();
    GameObject* inPanel = Element(panel, "InPanel", -1, 50);
    Step();
    const glm::vec2 leftAt = RectTransform::Of(*left).AnchoredPosition();
    const glm::vec2 inPanelAt = RectTransform::Of(*inPanel).AnchoredPosition();
    const float columnHeight = SizeOf(column).y;

    // Moved by hand, as a tween would.
    RectTransform::Of(*left).SetAnchoredPosition(leftAt + glm::vec2(7, 0));
    RectTransform::Of(*inPanel).SetAnchoredPosition(inPanelAt + glm::vec2(0, 9));
    label->SetText("a much longer text that has to wrap onto several lines of this column's row");
    Step();
    EXPECT_GT(SizeOf(column).y, columnHeight) << "the column above the row grew with the label";
    EXPECT_NEAR(TopLeftIn(column, below).y, SizeOf(row).y, 1e-3f);
    ExpectNear2(RectTransform::Of(*left).AnchoredPosition(), leftAt + glm::vec2(7, 0));
    ExpectNear2(RectTransform::Of(*inPanel).AnchoredPosition(), inPanelAt + glm::vec2(0, 9));

    // A change inside the bar lays out the bar (its moved child is placed again), and nothing else.
    RectTransform::Of(*inPanel).SetAnchoredPosition(inPanelAt + glm::vec2(0, 9));
    left->GetComponent<LayoutElement>()->SetPreferredWidth(120); // the bar still stretches it
    Step();
    ExpectNear2(RectTransform::Of(*left).AnchoredPosition(), leftAt);
    ExpectNear2(RectTransform::Of(*inPanel).AnchoredPosition(), inPanelAt + glm::vec2(0, 9));

    // A new screen size lays out every canvas again.
    SetScreen(600, 1000);
    Step();
    ExpectNear2(RectTransform::Of(*inPanel).AnchoredPosition(), inPanelAt);
}

} // namespace

ENGINE_REGISTER_COMPONENT(RecordingGrid);
