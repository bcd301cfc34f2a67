/*
 * Places children by overwriting their anchors, size and anchored position on each call, so values
 * set there by hand do not last; pivots are respected. The first pass counts the cells to fix
 * columns, rows and the centring offset, and the second positions them. Both use the same test for
 * what a cell is, so the count and the indices agree.
 */
#include "engine/ui/grid_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayout::apply() {
    auto* self = gameObject().getComponent<RectTransform>();
    if (!self) {
        return;
    }
    // The active children with a RectTransform, counted first and laid out in a second pass (no list, so
    // that laying out allocates nothing).
    const auto cellOf = [](const Transform* child) -> RectTransform* {
        GameObject& object = child->gameObject();
        // Inactive children take no cell, so the ones after them close the gap.
        return object.activeSelf() ? object.getComponent<RectTransform>() : nullptr;
    };
    std::size_t cellCount = 0;
    for (const Transform* child : transform().children()) {
        cellCount += cellOf(child) ? 1 : 0;
    }
    if (cellCount == 0) {
        return;
    }
    const Rect area = self->rect();
    const float innerWidth = area.width - paddingLeft - paddingRight;
    int columns = columnCount;
    if (columns <= 0) {
        // A row of n cells has n - 1 gaps, so one extra gap is added to the width before dividing:
        // 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The lower bound keeps the
        // divisor positive.
        columns =
            static_cast<int>(std::floor((innerWidth + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x)));
    }
    // Limiting columns to the cell count centres a short row by its real width. The early return
    // for no cells keeps the upper limit at 1 or more.
    columns = std::clamp(columns, 1, static_cast<int>(cellCount));
    // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows.
    const int rows = (static_cast<int>(cellCount) + columns - 1) / columns;
    const float gridWidth =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float gridHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float left = paddingLeft, top = paddingTop;
    if (centered) {
        left += (innerWidth - gridWidth) / 2;
        top += (area.height - paddingTop - paddingBottom - gridHeight) / 2;
    }
    std::size_t i = 0;
    for (const Transform* child : transform().children()) {
        RectTransform* found = cellOf(child);
        if (!found) {
            continue;
        }
        RectTransform& cell = *found;
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Cells hang from the upper left corner; their pivot lands inside the cell accordingly.
        cell.setAnchors({0, 1});
        cell.sizeDelta = cellSize;
        const float x = left + static_cast<float>(col) * (cellSize.x + spacing.x);
        const float y = top + static_cast<float>(row) * (cellSize.y + spacing.y);
        // y is negated because it runs up from the top anchor. In row 1 with height 100, gap 10,
        // no top offset and a centred pivot, y is 110 and the pivot lands at -160.
        cell.anchoredPosition = {x + cell.pivot.x * cellSize.x, -(y + (1 - cell.pivot.y) * cellSize.y)};
        ++i;
    }
}

} // namespace engine
