#pragma once

#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/render/renderable.h"
#include "engine/render/renderer.h"

#include <deque>
#include <vector>

namespace engine {

/// A ribbon left behind a moving object. Points are kept in world space with their birth time, so a
/// trail stays where it was laid (also after its object is unparented) and fades over `time` seconds:
/// the gradient runs from the newest point (0) to the oldest (1).
class TrailRenderer : public Renderable {
public:
    /// Seconds a point lives.
    float time = 1;
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    Gradient colorGradient;
    /// A new point is laid once the object has moved this far from the last one.
    float minVertexDistance = 0.05f;
    /// While false, no new points are laid; the old ones still fade.
    bool emitting = true;

    struct Point {
        Vec3 position;
        double born;
    };
    const std::deque<Point>& points() const { return points_; }
    /// Removes every point.
    void clear() { points_.clear(); }

    void lateUpdate() override;
    void render(Renderer& renderer) override;

private:
    void dropExpired(double now);
    std::deque<Point> points_; // oldest first
    // Working storage of render(), kept so that drawing a trail allocates nothing in the steady state.
    std::vector<Point> line_;
    std::vector<Vec2> screen_;
    std::vector<ScreenVertex> left_, right_, triangles_;
};

} // namespace engine
