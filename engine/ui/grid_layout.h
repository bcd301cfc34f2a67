#pragma once

#include "engine/core/component.h"
#include "engine/render/geometry.h"

namespace engine {

/// Lays out the active children of its element in a grid of equal cells, row by row from the upper
/// left corner, then centres the grid in the rectangle when `centered` is set.
class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    /// Columns per row; 0 fits as many as the width holds (at least one).
    int columnCount = 0;
    bool centered = true;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    /// Places the children now (the canvas does this before each draw and pointer event).
    void apply();
};

} // namespace engine
