/*
 * Lays points along a moving object's path and draws them as a ribbon of triangles in screen
 * space. Each late update drops the points that have outlived the trail and may add one at the
 * current position. Rendering copies the points, adds the object's present position as a temporary
 * head, and builds a left and a right edge whose width and colour follow each point's age.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

namespace {

/// The shortest frame a trail's storage is sized for (a paused step is 0 long).
constexpr float kShortestFrame = 1.0f / 240;

} // namespace

// Points are stored oldest first, so the loop can stop at the first one still alive. With a time
// of 1, a point born at 3.0 goes at 4.0.
void TrailRenderer::dropExpired(double now) {
    while (!points_.empty() && now - points_.front().born >= time) {
        points_.pop_front();
    }
}

void TrailRenderer::lateUpdate() {
    const double now = world().time().time;
    // Runs before the emitting test, so a trail that has stopped emitting still runs out.
    dropExpired(now);
    if (!emitting) {
        return;
    }
    const Vec3 p = transform().position();
    if (points_.empty() || distance(points_.back().position, p) >= minVertexDistance) {
        points_.push_back({p, now});
    }
}

void TrailRenderer::render(Renderer& renderer) {
    const double now = world().time().time;
    // Room for as many points as the trail can hold (one a frame for `time` seconds, and the head),
    // made at once: a trail that grows longer than before does not grow the storage on its frames.
    const float frame = std::max(world().time().deltaTime, kShortestFrame);
    // A trail of 1 second at a paused step of 0 is sized for about 242 points.
    const auto most = static_cast<std::size_t>(std::max(time, 0.0f) / frame) + 2;
    if (line_.capacity() < most) {
        line_.reserve(most);
        screen_.reserve(most);
        left_.reserve(most);
        right_.reserve(most);
        triangles_.reserve(6 * most);
    }
    std::vector<Point>& line = line_;
    // Works on a copy, so the head added below does not become a laid point.
    line.assign(points_.begin(), points_.end());
    if (emitting && isActiveAndEnabled()) {
        const Vec3 head = transform().position();
        if (line.empty() || distance(line.back().position, head) > 1e-4f) {
            line.push_back({head, now});
        }
    }
    // Also keeps the age below from being divided by a time of zero.
    if (line.size() < 2 || time <= 0) {
        return;
    }
    const Affine2& toScreen = renderer.worldToScreen();
    std::vector<Vec2>& screen = screen_;
    screen.clear();
    for (const Point& p : line) {
        screen.push_back(toScreen.apply({p.position.x, p.position.y}));
    }
    const float ppu = renderer.pixelsPerUnit();
    std::vector<ScreenVertex>& left = left_;
    std::vector<ScreenVertex>& right = right_;
    left.clear();
    right.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths
        // corners; an end point stands in for its own missing neighbour.
        const Vec2 a = screen[i > 0 ? i - 1 : i];
        const Vec2 b = screen[i + 1 < line.size() ? i + 1 : i];
        Vec2 dir = b - a;
        const float len = dir.length();
        // Points that coincide on screen give no direction, so a fixed one avoids dividing by
        // zero.
        dir = len > 1e-5f ? dir / len : Vec2{1, 0};
        const Vec2 normal{-dir.y, dir.x};
        const float age = std::clamp(static_cast<float>((now - line[i].born) / time), 0.0f, 1.0f);
        // Half the width goes to each side: 0.2 tapering to 0 at age 0.5, with 100 pixels per
        // unit, gives 5 pixels.
        const float half = lerp(startWidth, endWidth, age) * ppu / 2;
        const Color c = colorGradient.evaluate(age);
        left.push_back({screen[i] + normal * half, c, {}});
        right.push_back({screen[i] - normal * half, c, {}});
    }
    std::vector<ScreenVertex>& triangles = triangles_;
    triangles.clear();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        // Two triangles fill each stretch between neighbouring points and share the diagonal from
        // right[i] to left[i + 1].
        triangles.insert(triangles.end(),
                         {left[i], right[i], left[i + 1], right[i], right[i + 1], left[i + 1]});
    }
    renderer.drawTriangles(triangles);
}

} // namespace engine
