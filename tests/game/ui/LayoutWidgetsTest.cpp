// Layout results of the centred grid (full lines as the engine's grid lays them, the incomplete last
// line centred on its own) and of the safe-area container.
#include "UIFixture.h"

#include "game/ui/LayoutWidgets.h"

#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::UI::GridLayoutGroup;
using Engine::UI::RectTransform;

namespace {

class LayoutWidgetsTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::UI::Canvas>();
        Engine::UI::Canvas::UpdateCanvases();
    }
    /// A 700 x 700 grid of 100 x 100 cells, 20 apart, 10 of padding, with `n` children.
    template <class G> G* MakeGrid(int n, GameObject*& object) {
        object = Engine::UI::CreateUIObject("Grid", &canvasObject->GetTransform());
        RectTransform::Of(*object).SetSizeDelta({700, 700});
        G* grid = object->AddComponent<G>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({20, 20});
        grid->SetPadding({10, 10, 10, 10});
        grid->SetChildAlignment(Engine::UI::TextAnchor::UpperCenter);
        for (int i = 0; i < n; ++i)
            Engine::UI::CreateUIObject("Cell" + std::to_string(i), &object->GetTransform());
        return grid;
    }
    /// Top-left corners of the children, in UI units from the grid's top-left corner (y down).
    static std::vector<glm::vec2> Corners(GameObject* grid) {
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(*grid));
        std::vector<glm::vec2> out;
        for (Engine::Transform* t : grid->GetTransform().Children()) {
            const RectTransform& c = RectTransform::Of(t->GetGameObject());
            EXPECT_EQ(c.AnchorMin(), glm::vec2(0, 1));
            EXPECT_EQ(c.SizeDelta(), glm::vec2(100, 100));
            const glm::vec2 pos = c.AnchoredPosition(), size = c.SizeDelta(), pivot = c.Pivot();
            out.push_back({pos.x - size.x * pivot.x, -pos.y - size.y * (1.0f - pivot.y)});
        }
        return out;
    }

    GameObject* canvasObject = nullptr;
};

TEST_F(LayoutWidgetsTest, SevenCellsInThreeCentredColumnsPutTheLastOneUnderTheMiddleColumn) {
    GameObject* object = nullptr;
    auto* grid = MakeGrid<CenteredGridLayoutGroup>(7, object);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    std::vector<glm::vec2> cells = Corners(object);
    ASSERT_EQ(cells.size(), 7u);
    // Three columns of 100 with 20 between them are 340 wide, centred in 700: x = 180, 300, 420.
    const std::vector<glm::vec2> expected = {{180, 10},  {300, 10},  {420, 10}, {180, 130},
                                             {300, 130}, {420, 130}, {300, 250}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(cells[i].x, expected[i].x, 1e-3f) << "cell " << i;
        EXPECT_NEAR(cells[i].y, expected[i].y, 1e-3f) << "cell " << i;
    }

    // The full rows are where the engine's grid puts them; only its last row differs.
    GameObject* plainObject = nullptr;
    auto* plain = MakeGrid<GridLayoutGroup>(7, plainObject);
    plain->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    plain->SetConstraintCount(3);
    std::vector<glm::vec2> plainCells = Corners(plainObject);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(plainCells[i], cells[i]) << "cell " << i;
    EXPECT_NEAR(plainCells[6].x, 180, 1e-3f);
}

TEST_F(LayoutWidgetsTest, AVerticalStartAxisCentresTheLastColumnAndAStartCornerMirrors) {
    GameObject* object = nullptr;
    auto* grid = MakeGrid<CenteredGridLayoutGroup>(5, object);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(2);
    grid->SetStartAxis(GridLayoutGroup::Axis::Vertical);
    grid->SetChildAlignment(Engine::UI::TextAnchor::MiddleCenter);
    std::vector<glm::vec2> cells = Corners(object);
    ASSERT_EQ(cells.size(), 5u);
    // Columns of two, three columns (340 wide) centred: x = 180, 300, 420; two rows (220 high) centred
    // in 700: y = 240, 360; the fifth cell alone in its column sits in the middle: y = 300.
    const std::vector<glm::vec2> expected = {{180, 240}, {180, 360}, {300, 240}, {300, 360}, {420, 300}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(cells[i].x, expected[i].x, 1e-3f) << "cell " << i;
        EXPECT_NEAR(cells[i].y, expected[i].y, 1e-3f) << "cell " << i;
    }

    // Starting at the upper right corner mirrors the columns (horizontal axis, 3 columns, 4 cells).
    GameObject* mirroredObject = nullptr;
    auto* mirrored = MakeGrid<CenteredGridLayoutGroup>(4, mirroredObject);
    mirrored->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    mirrored->SetConstraintCount(3);
    mirrored->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    std::vector<glm::vec2> m = Corners(mirroredObject);
    EXPECT_NEAR(m[0].x, 420, 1e-3f);
    EXPECT_NEAR(m[2].x, 180, 1e-3f);
    EXPECT_NEAR(m[3].x, 300, 1e-3f); // the lone cell of the last row is still centred
    EXPECT_NEAR(m[3].y, 130, 1e-3f);
}

TEST_F(LayoutWidgetsTest, AFlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    GameObject* object = nullptr;
    MakeGrid<CenteredGridLayoutGroup>(7, object); // flexible: (700 - 20 + 20) / 120 = 5 columns
    std::vector<glm::vec2> cells = Corners(object);
    // Five columns are 580 wide, centred: x from 60; the two cells of the second row are centred too.
    EXPECT_NEAR(cells[0].x, 60, 1e-3f);
    EXPECT_NEAR(cells[4].x, 540, 1e-3f);
    EXPECT_NEAR(cells[5].x, 240, 1e-3f);
    EXPECT_NEAR(cells[6].x, 360, 1e-3f);
    EXPECT_NEAR(cells[6].y, 130, 1e-3f);
}

TEST_F(LayoutWidgetsTest, TheSafeAreaContainerTakesTheSafeAreaOnceBeforeItsFirstFrame) {
    Engine::UI::Screen::SetSafeAreaInsets({0, 34, 0, 88}); // a notch and a home bar, pixels
    GameObject* area = Engine::UI::CreateUIObject("SafeArea", &canvasObject->GetTransform());
    RectTransform& rect = RectTransform::Of(*area);
    rect.SetSizeDelta({0, 0});
    area->AddComponent<SafeAreaUI::SafeAreaUI>();
    Step();
    EXPECT_NEAR(rect.AnchorMin().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rect.AnchorMin().y, 34.0f / 960.0f, 1e-5f);
    EXPECT_NEAR(rect.AnchorMax().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rect.AnchorMax().y, (960.0f - 88.0f) / 960.0f, 1e-5f);
    const Engine::UI::Rect screen = rect.ScreenRect();
    EXPECT_NEAR(screen.Y, 34.0f, 0.01f);
    EXPECT_NEAR(screen.YMax(), 872.0f, 0.01f);

    // A later change of the safe area is not followed.
    Engine::UI::Screen::SetSafeAreaInsets({});
    Step(3);
    EXPECT_NEAR(rect.AnchorMin().y, 34.0f / 960.0f, 1e-5f);
}

} // namespace
