#pragma once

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
};

} // namespace engine
