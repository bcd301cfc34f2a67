#include "engine/ui/grid_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void GridLayout::apply() {
    auto* self = gameObject().getComponent<RectTransform>();
    if (!self) {
        return;
    }
    std::vector<RectTransform*> cells;
    for (Transform* child : transform().children()) {
        if (child->gameObject().activeSelf()) {
            if (auto* rt = child->gameObject().getComponent<RectTransform>()) {
                cells.push_back(rt);
            }
        }
    }
    if (cells.empty()) {
        return;
    }
    const Rect area = self->rect();
    const float innerWidth = area.width - paddingLeft - paddingRight;
    int columns = columnCount;
    if (columns <= 0) {
        columns =
            static_cast<int>(std::floor((innerWidth + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x)));
    }
    columns = std::clamp(columns, 1, static_cast<int>(cells.size()));
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const float gridWidth =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float gridHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float left = paddingLeft, top = paddingTop;
    if (centered) {
        left += (innerWidth - gridWidth) / 2;
        top += (area.height - paddingTop - paddingBottom - gridHeight) / 2;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        RectTransform& cell = *cells[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Cells hang from the upper left corner; their pivot lands inside the cell accordingly.
        cell.setAnchors({0, 1});
        cell.sizeDelta = cellSize;
        const float x = left + static_cast<float>(col) * (cellSize.x + spacing.x);
        const float y = top + static_cast<float>(row) * (cellSize.y + spacing.y);
        cell.anchoredPosition = {x + cell.pivot.x * cellSize.x, -(y + (1 - cell.pivot.y) * cellSize.y)};
    }
}

} // namespace engine
