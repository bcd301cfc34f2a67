#pragma once

namespace engine {

/// The browser rasteriser's target: a 2D canvas of the page, by handle.
struct PaintTarget {
    int canvas;
};

} // namespace engine
