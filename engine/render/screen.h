#pragma once

#include "engine/render/geometry.h"

namespace engine {

/// Size of the drawing surface in pixels. The renderer keeps it current; tests and headless runs
/// may set it. Defaults to a 540 x 960 portrait screen.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    /// Height over width.
    static float aspect();
    /// The part of an output of `size` pixels that is drawn on: all of it up to `widestShape` (width
    /// over height; 0 for no limit), a centred column of that shape on anything wider.
    static Rect portraitColumn(Vec2 size, float widestShape);
};

} // namespace engine
