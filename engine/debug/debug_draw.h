#pragma once

#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/render/renderable.h"

#include <string>
#include <vector>

namespace engine {

/// Where the coordinates of a debug shape live: world units seen through the camera, or screen
/// pixels (origin top left, y down).
enum class DebugSpace { World, Screen };

/// A layer of debug lines, circles, labels and panels drawn over everything else (canvases
/// included). Shapes stay until `clear()`: a debug view clears and refills it once per frame.
/// Line widths and label sizes are in screen pixels in both spaces.
class DebugDraw : public Renderable {
public:
    struct Line {
        Vec2 a, b;
        Color color;
        DebugSpace space = DebugSpace::World;
        float width = 2;
    };
    struct Circle {
        Vec2 center;
        /// World units or pixels, as `space` says (always pixels for a dot).
        float radius = 0;
        Color color;
        DebugSpace space = DebugSpace::World;
        /// 0: a filled dot whose radius is in pixels.
        float width = 2;
    };
    struct Label {
        std::string text;
        Vec2 position;
        Color color;
        DebugSpace space = DebugSpace::World;
        float pixelSize = 14;
        /// The point of the text (fractions, y down) placed at `position`.
        Vec2 pivot{0.5f, 0.5f};
    };
    struct Panel {
        Rect screenRect;
        Color color;
    };

    DebugDraw();

    /// A straight line from `a` to `b`.
    void line(Vec2 a, Vec2 b, Color color, DebugSpace space = DebugSpace::World, float width = 2);
    /// Lines through `points` in order, back to the first when `closed`.
    void polyline(const std::vector<Vec2>& points, Color color, bool closed,
                  DebugSpace space = DebugSpace::World, float width = 2);
    /// The outline of a rectangle of half extents `half` about `center`, turned `angle` degrees
    /// counter-clockwise as seen on the screen, in either space.
    void box(Vec2 center, Vec2 half, float angle, Color color, DebugSpace space = DebugSpace::World,
             float width = 2);
    /// A circle outline.
    void circle(Vec2 center, float radius, Color color, DebugSpace space = DebugSpace::World,
                float width = 2);
    /// A filled dot `pixels` in radius at a point, the same size at any zoom.
    void dot(Vec2 center, float pixels, Color color, DebugSpace space = DebugSpace::World);
    /// A text with a dark outline, so that it reads over any background.
    void label(std::string text, Vec2 position, Color color, DebugSpace space = DebugSpace::World,
               float pixelSize = 14, Vec2 pivot = {0.5f, 0.5f});
    /// A filled screen rectangle (top-left origin), drawn under the lines and labels.
    void panel(Rect screenRect, Color color);
    /// Forgets every shape.
    void clear();

    /// The shapes now held, in the order they were added.
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Circle>& circles() const { return circles_; }
    const std::vector<Label>& labels() const { return labels_; }
    const std::vector<Panel>& panels() const { return panels_; }

    bool overlay() const override { return true; }
    /// Panels first, then lines and circles, then labels.
    void render(Renderer& renderer) override;

private:
    std::vector<Line> lines_;
    std::vector<Circle> circles_;
    std::vector<Label> labels_;
    std::vector<Panel> panels_;
};

} // namespace engine
