/*
 * Turns a chain of cubic Bezier curves into a list of points along it. SetControlPoints stores the
 * chain and derives the curve count, GetDrawingPoints picks a sampler by mode, and the samplers
 * evaluate their points through CalculateBezierPoint. Two samplers loop over curveCount and one
 * over the list's size, so a list resized through GetControlPoints needs SetControlPoints again
 * before they agree.
 */
#include "shared/BezierPath.h"

#include <cmath>

using engine::Vec3;

void BezierPath::SetControlPoints(const std::vector<Vec3>& newControlPoints) {
    controlPoints.clear();
    controlPoints.insert(controlPoints.end(), newControlPoints.begin(), newControlPoints.end());
    // Neighbouring curves share a node, so n curves take 3n + 1 points: 7 points give 6 / 3 = 2
    // curves. The division drops trailing points that complete no curve, and an empty list gives
    // -1 / 3 = 0.
    curveCount = (static_cast<std::int32_t>(controlPoints.size()) - 1) / 3;
}

std::optional<std::vector<Vec3>> BezierPath::GetDrawingPoints(BezierInterpolationMode _mode) const {
    switch (_mode) {
    case BezierInterpolationMode::Mode0:
        return drawingPointsByCurve();
    case BezierInterpolationMode::Mode1:
        return drawingPointsByControlPoints();
    case BezierInterpolationMode::Mode2:
        return drawingPointsAdaptive();
    }
    return std::nullopt;
}

Vec3 BezierPath::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float u = 1.0f - t;
    const float tt = t * t;
    const float uu = u * u;
    const float uuu = uu * u;
    const float ttt = tt * t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    Vec3 p = uuu * p0;
    p += 3.0f * uu * t * p1;
    p += 3.0f * u * tt * p2;
    p += ttt * p3;
    return p;
}

Vec3 BezierPath::CalculateBezierPoint(std::int32_t curveIndex, float t) const {
    // Curve 1 starts at index 3, the last node of curve 0. Nothing checks the bounds, so
    // curveIndex must be below curveCount.
    const auto i = static_cast<std::size_t>(curveIndex) * 3;
    return CalculateBezierPoint(t, controlPoints[i], controlPoints[i + 1], controlPoints[i + 2],
                                controlPoints[i + 3]);
}

std::vector<Vec3> BezierPath::drawingPointsByCurve() const {
    std::vector<Vec3> points;
    for (std::int32_t curve = 0; curve < curveCount; ++curve) {
        // Later curves start where the previous one ended, so their start is left out: 2 curves of
        // 10 segments give 21 points, not 22.
        if (curve == 0) {
            points.push_back(CalculateBezierPoint(curve, 0.0f));
        }
        for (std::int32_t j = 1; j <= SEGMENTS_PER_CURVE; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(SEGMENTS_PER_CURVE);
            points.push_back(CalculateBezierPoint(curve, t));
        }
    }
    return points;
}

std::vector<Vec3> BezierPath::drawingPointsByControlPoints() const {
    std::vector<Vec3> points;
    const auto count = static_cast<std::int64_t>(controlPoints.size());
    // The count is signed so that a list of fewer than 3 points makes the limit negative and skips
    // the loop instead of wrapping round.
    for (std::int64_t i = 0; i < count - 3; i += 3) {
        const auto k = static_cast<std::size_t>(i);
        const Vec3 p0 = controlPoints[k], p1 = controlPoints[k + 1], p2 = controlPoints[k + 2],
                   p3 = controlPoints[k + 3];
        if (i == 0) {
            points.push_back(CalculateBezierPoint(0.0f, p0, p1, p2, p3));
        }
        for (std::int32_t j = 1; j <= SEGMENTS_PER_CURVE; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(SEGMENTS_PER_CURVE);
            points.push_back(CalculateBezierPoint(t, p0, p1, p2, p3));
        }
    }
    return points;
}

std::vector<Vec3> BezierPath::drawingPointsAdaptive() const {
    std::vector<Vec3> points;
    for (std::int32_t curve = 0; curve < curveCount; ++curve) {
        std::vector<Vec3> curvePoints{CalculateBezierPoint(curve, 0.0f), CalculateBezierPoint(curve, 1.0f)};
        // Index 1 lies between the two end points, so the new points land in curve order.
        subdivide(curve, 0.0f, 1.0f, curvePoints, 1);
        points.insert(points.end(), curvePoints.begin() + (curve == 0 ? 0 : 1), curvePoints.end());
    }
    return points;
}

int BezierPath::subdivide(std::int32_t curveIndex, float t0, float t1, std::vector<Vec3>& points,
                          std::size_t insertionIndex) const {
    const Vec3 left = CalculateBezierPoint(curveIndex, t0);
    const Vec3 right = CalculateBezierPoint(curveIndex, t1);
    // Spans under 0.1 units long (0.01 squared) end the recursion.
    if ((left - right).lengthSquared() < MINIMUM_SQR_DISTANCE) {
        return 0;
    }
    const float tMid = (t0 + t1) / 2.0f;
    const Vec3 mid = CalculateBezierPoint(curveIndex, tMid);
    const Vec3 leftDirection = (left - mid).normalized();
    const Vec3 rightDirection = (right - mid).normalized();
    // Seen from the middle, the two ends of a straight span lie in opposite directions and the dot
    // product is -1; above -0.99 the span bends enough to split. The second test splits the whole
    // curve (tMid = 0.5) regardless, since an S-shaped curve can have its middle on the straight
    // line between its ends.
    if (engine::dot(leftDirection, rightDirection) > DIVISION_THRESHOLD || std::fabs(tMid - 0.5f) < 0.0001f) {
        int added = subdivide(curveIndex, t0, tMid, points, insertionIndex);
        // The left half has already put its points at insertionIndex, so the middle goes after
        // them and the right half after the middle. With index 1 and 2 points added on the left,
        // the middle lands at 3 and the right half starts at 4.
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(insertionIndex) + added, mid);
        ++added;
        added += subdivide(curveIndex, tMid, t1, points, insertionIndex + static_cast<std::size_t>(added));
        return added;
    }
    return 0;
}
