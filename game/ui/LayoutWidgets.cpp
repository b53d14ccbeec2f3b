/*
 * Positions grid children cell by cell and pins a rectangle to the device's safe area. The grid
 * works in two passes: axis 0 only fixes anchors and sizes, and the other axis computes columns,
 * rows and offsets and then places the children on both axes. The last line gets its own offset
 * along the start axis, while full lines share one block offset. The safe-area part is a single
 * conversion from screen pixels to anchor fractions.
 */
#include "game/ui/LayoutWidgets.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <climits>
#include <cmath>

ENGINE_REGISTER_COMPONENT(CenteredGridLayoutGroup);
ENGINE_REGISTER_COMPONENT(SafeAreaUI::SafeAreaUI);

namespace {
// Rounds up for a count of zero or more: 7 cells in lines of 3 give (7 + 2) / 3 = 3 lines, and 0
// cells give 0. A divisor of zero or less yields 1 instead of dividing.
int CeilDiv(int a, int b) {
    return b <= 0 ? 1 : (a + b - 1) / b;
}
} // namespace

void CenteredGridLayoutGroup::SetCellsAlongAxis(int axis) {
    using Engine::UI::RectTransform;
    const std::vector<RectTransform*>& children = RectChildren();
    const int n = static_cast<int>(children.size());
    // Positions wait for the other axis, since the number of columns and rows may depend on both
    // width and height.
    if (axis == 0) {
        for (RectTransform* child : children) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }

    const glm::vec2 size = Rect().Size();
    const int count = std::max(1, constraintCount);
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        if (n > columns) rows = CeilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        if (n > rows) columns = CeilDiv(n, rows);
    } else {
        // n cells take n * cell + (n - 1) * gap, so one extra gap on the available length makes
        // the division exact: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001
        // keeps a rounding error from losing a cell that just fits.
        auto fit = [](float available, float cell, float gap) {
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
        };
        columns = fit(size.x - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
        rows = fit(size.y - static_cast<float>(padding.Vertical()), cellSize.y, spacing.y);
    }

    const bool horizontal = startAxis == Axis::Horizontal;
    const int cellsPerLine = horizontal ? columns : rows;
    int usedColumns, usedRows;
    if (horizontal) {
        // The block covers occupied cells only: 2 children in 5 columns are aligned as a block 2
        // wide, not 5.
        usedColumns = std::clamp(columns, 1, std::max(1, n));
        usedRows = std::clamp(rows, 1, std::max(1, CeilDiv(n, cellsPerLine)));
    } else {
        usedRows = std::clamp(rows, 1, std::max(1, n));
        usedColumns = std::clamp(columns, 1, std::max(1, CeilDiv(n, cellsPerLine)));
    }

    auto blockOffset = [&](int axisIndex, int cells) {
        const float cell = cellSize[axisIndex], gap = spacing[axisIndex];
        return GetStartOffset(axisIndex,
                              static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap);
    };
    const float offsetX = blockOffset(0, usedColumns);
    const float offsetY = blockOffset(1, usedRows);
    // The incomplete last line is a block of its own cells.
    const int inLastLine = cellsPerLine > 0 && n % cellsPerLine != 0 ? n % cellsPerLine : cellsPerLine;
    const int lastLine = n > 0 ? (n - 1) / std::max(1, cellsPerLine) : 0;
    const float lastOffsetX = horizontal ? blockOffset(0, std::min(inLastLine, usedColumns)) : offsetX;
    const float lastOffsetY = horizontal ? offsetY : blockOffset(1, std::min(inLastLine, usedRows));

    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    for (int i = 0; i < n; ++i) {
        const int line = i / cellsPerLine;
        const int along = i % cellsPerLine;
        int column = horizontal ? along : line;
        int row = horizontal ? line : along;
        const bool last = line == lastLine;
        // A mirrored last line mirrors within its own cells, so it stays inside its centred block.
        const int columnsHere = horizontal && last ? std::min(inLastLine, usedColumns) : usedColumns;
        const int rowsHere = !horizontal && last ? std::min(inLastLine, usedRows) : usedRows;
        // Mirroring needs the line's own cell count: the seventh of 7 cells in 3 columns stays at
        // column 0 (1 - 1 - 0). With the full count it would become column 2, two cells away from
        // its own offset.
        if (cornerX == 1) column = columnsHere - 1 - column;
        if (cornerY == 1) row = rowsHere - 1 - row;
        const float x =
            (last ? lastOffsetX : offsetX) + (cellSize.x + spacing.x) * static_cast<float>(column);
        const float y = (last ? lastOffsetY : offsetY) + (cellSize.y + spacing.y) * static_cast<float>(row);
        RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, x, cellSize.x);
        SetChildAlongAxis(child, 1, y, cellSize.y);
    }
}

namespace SafeAreaUI {

void SafeAreaUI::Apply() {
    const float width = static_cast<float>(Engine::UI::Screen::Width());
    const float height = static_cast<float>(Engine::UI::Screen::Height());
    // Without a screen size there is nothing to divide by, so the anchors stay as they are.
    if (width <= 0 || height <= 0) return;
    const Engine::UI::Rect safe = Engine::UI::Screen::SafeArea();
    Engine::UI::RectTransform::Of(GetGameObject())
        .SetAnchors({safe.X / width, safe.Y / height}, {safe.XMax() / width, safe.YMax() / height});
}

} // namespace SafeAreaUI
