/*
 * Collects debug shapes in four lists and turns them into triangles and texts at render time. The
 * drawing calls only store coordinates in their own space; rendering converts them to pixels, so
 * world shapes follow the camera as it stands then. Rendering leaves the lists untouched, so a
 * caller that refills them each frame must clear them first or the shapes pile up.
 */
#include "engine/debug/debug_draw.h"

#include "engine/render/renderer.h"
#include "engine/render/text_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Vec2 toScreen(const Renderer& renderer, Vec2 p, DebugSpace space) {
    return space == DebugSpace::World ? renderer.worldToScreen().apply(p) : p;
}

float toPixels(const Renderer& renderer, float length, DebugSpace space) {
    return space == DebugSpace::World ? length * renderer.pixelsPerUnit() : length;
}

// Splits the quad along its a-c diagonal, so the corners must be given in order around the
// outline; a crossed order would draw a folded shape.
void addQuad(std::vector<ScreenVertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    for (Vec2 p : {a, b, c, a, c, d}) {
        out.push_back({p, color, {}});
    }
}

/// A segment `width` pixels wide, as two triangles.
void addSegment(std::vector<ScreenVertex>& out, Vec2 a, Vec2 b, Color color, float width) {
    const Vec2 along = b - a;
    const float length = along.length();
    // Points arrive here in pixels. A segment this short has no usable direction, and the division
    // by its length below would blow up.
    if (length < 1e-3f) {
        return;
    }
    // The normal scaled to half the width: from (0, 0) to (10, 0) at width 2 it is (0, 1), so the
    // quad reaches one pixel to each side.
    const Vec2 n = Vec2{-along.y, along.x} * (width * 0.5f / length);
    addQuad(out, a + n, b + n, b - n, a - n, color);
}

// Larger circles get more segments, within limits: radius 50 gives 30, radius 10 gives 6 raised to
// 12, and radius 200 gives 120 cut to 64.
int circleSegments(float pixelRadius) {
    return std::clamp(static_cast<int>(pixelRadius * 0.6f), 12, 64);
}

} // namespace

DebugDraw::DebugDraw() {
    setSortingOrder(std::numeric_limits<int>::max());
}

void DebugDraw::line(Vec2 a, Vec2 b, Color color, DebugSpace space, float width) {
    lines_.push_back({a, b, color, space, width});
}

void DebugDraw::polyline(const std::vector<Vec2>& points, Color color, bool closed, DebugSpace space,
                         float width) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        line(points[i - 1], points[i], color, space, width);
    }
    // With two points the closing line would only draw the same segment again.
    if (closed && points.size() > 2) {
        line(points.back(), points.front(), color, space, width);
    }
}

// Kept as four separate lines, so a box shows up in the line list and is drawn with the lines.
void DebugDraw::box(Vec2 center, Vec2 half, float angle, Color color, DebugSpace space, float width) {
    // Screen space runs y down, so a turn there goes the other way round.
    const Affine2 turn = Affine2::rotation(space == DebugSpace::World ? angle : -angle);
    std::vector<Vec2> corners;
    for (Vec2 c :
         {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
        corners.push_back(center + turn.apply(c));
    }
    polyline(corners, color, true, space, width);
}

void DebugDraw::circle(Vec2 center, float radius, Color color, DebugSpace space, float width) {
    // Width 0 marks a filled dot when rendering, so an outline is held to at least half a pixel;
    // otherwise its radius would be read as pixels.
    circles_.push_back({center, radius, color, space, std::max(width, 0.5f)});
}

void DebugDraw::dot(Vec2 center, float pixels, Color color, DebugSpace space) {
    circles_.push_back({center, pixels, color, space, 0});
}

void DebugDraw::label(std::string text, Vec2 position, Color color, DebugSpace space, float pixelSize,
                      Vec2 pivot) {
    labels_.push_back({std::move(text), position, color, space, pixelSize, pivot});
}

void DebugDraw::panel(Rect screenRect, Color color) {
    panels_.push_back({screenRect, color});
}

void DebugDraw::clear() {
    lines_.clear();
    circles_.clear();
    labels_.clear();
    panels_.clear();
}

void DebugDraw::render(Renderer& renderer) {
    std::vector<ScreenVertex> mesh;
    for (const Panel& p : panels_) {
        const Rect& r = p.screenRect;
        addQuad(mesh, {r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}, p.color);
    }
    for (const Line& l : lines_) {
        addSegment(mesh, toScreen(renderer, l.a, l.space), toScreen(renderer, l.b, l.space), l.color,
                   l.width);
    }
    for (const Circle& c : circles_) {
        const Vec2 centre = toScreen(renderer, c.center, c.space);
        // A dot skips the unit conversion and keeps its pixel size at any zoom, though its centre
        // still follows the camera.
        const float radius = c.width <= 0 ? c.radius : toPixels(renderer, c.radius, c.space);
        const int segments = circleSegments(radius);
        // Point i on the circle at distance r; i equal to the segment count lands back on the
        // start, which closes the ring.
        auto at = [&](int i, float r) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            return centre + Vec2{std::cos(a), std::sin(a)} * r;
        };
        for (int i = 0; i < segments; ++i) {
            if (c.width <= 0) {
                mesh.push_back({centre, c.color, {}});
                mesh.push_back({at(i, radius), c.color, {}});
                mesh.push_back({at(i + 1, radius), c.color, {}});
            } else {
                // The ring straddles the radius, half the width on each side. The inner edge stops
                // at the centre: radius 1 with width 4 spans 0 to 3 instead of turning inside out.
                const float outer = radius + c.width * 0.5f, inner = std::max(0.0f, radius - c.width * 0.5f);
                addQuad(mesh, at(i, inner), at(i, outer), at(i + 1, outer), at(i + 1, inner), c.color);
            }
        }
    }
    // Submitted before the texts so that labels lie over the shapes.
    renderer.drawTriangles(mesh);
    for (const Label& l : labels_) {
        TextRequest request;
        request.text = l.text;
        request.pixelSize = l.pixelSize;
        request.color = l.color;
        request.align = HorizontalAlign::Left;
        request.outline = Color{0, 0, 0, 0.85f};
        request.outlineWidth = 0.18f;
        renderer.drawText(request, toScreen(renderer, l.position, l.space), l.pivot, 0, 1);
    }
}

} // namespace engine
