#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <optional>
#include <vector>

/// How `BezierPath::GetDrawingPoints` samples its curves.
enum class BezierInterpolationMode : std::int32_t { Mode0 = 0, Mode1 = 1, Mode2 = 2 };

/// A chain of cubic Bezier curves (node, out-handle, in-handle, node, ...) sampled into points.
/// Evaluation is in 32-bit floats.
class BezierPath {
public:
    /// Samples per curve; every `FollowPath::GetBerzierPoints` call overwrites it.
    std::int32_t SEGMENTS_PER_CURVE = 10;
    /// Control points: node, out-handle, in-handle, node, ...
    std::vector<engine::Vec3> controlPoints;
    /// Number of whole curves: (control points - 1) / 3.
    std::int32_t curveCount = 0;

    /// Adaptive sampling: spans shorter than this (squared) are not split.
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
    /// Adaptive sampling: a span is split while its bend is sharper than this cosine.
    static constexpr float DIVISION_THRESHOLD = -0.99f;

    /// Replaces the control points.
    void SetControlPoints(const std::vector<engine::Vec3>& newControlPoints);
    /// The control points themselves.
    std::vector<engine::Vec3>& GetControlPoints() { return controlPoints; }
    /// A new sampled point list for a known mode, none for any other value.
    std::optional<std::vector<engine::Vec3>> GetDrawingPoints(BezierInterpolationMode _mode) const;
    /// Curve `curveIndex` (control points 3i to 3i + 3) at parameter t.
    engine::Vec3 CalculateBezierPoint(std::int32_t curveIndex, float t) const;
    /// One cubic Bezier curve at parameter t.
    static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                             engine::Vec3 p3);

private:
    std::vector<engine::Vec3> drawingPointsByCurve() const;
    std::vector<engine::Vec3> drawingPointsByControlPoints() const;
    std::vector<engine::Vec3> drawingPointsAdaptive() const;
    int subdivide(std::int32_t curveIndex, float t0, float t1, std::vector<engine::Vec3>& points,
                  std::size_t insertionIndex) const;
};
