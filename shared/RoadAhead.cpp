/*
 * Cuts a stretch of the given length out of the sampled road as a polyline from the taxi, running
 * over the rest of the current piece and then over the following pieces until the length is used
 * up or the road ends.
 */
#include "shared/RoadAhead.h"

#include "engine/core/game_object.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "shared/TaxiState.h"

#include <algorithm>

const std::vector<engine::Vec3>& RoadAhead::from(const TaxiState& taxi, float length) {
    std::vector<engine::Vec3>& way = way_;
    way.assign(1, taxi.transform().position());
    float left = length;
    const auto walk = [&](const std::vector<engine::Vec3>& points, std::size_t first) {
        for (std::size_t i = first; i < points.size() && left > 0; ++i) {
            const engine::Vec3 at = way.back();
            const float step = engine::distance(at, points[i]);
            // With 2 left and a step of 5, the last point lands 2/5 along the segment. As left is
            // above 0 here, step is too, so the division holds.
            if (step >= left) {
                way.push_back(at + (points[i] - at) * (left / step));
                left = 0;
            } else {
                left -= step;
                way.push_back(points[i]);
            }
        }
    };
    walk(taxi.m_list, static_cast<std::size_t>(std::max(taxi.m_currentNode, 0)));
    const engine::Transform* roads = taxi.Roads.get();
    const auto pieces = static_cast<std::int32_t>(roads ? roads->childCount() : 0);
    for (std::int32_t next = std::max(taxi.nextRoad, 0); left > 0 && next < pieces; ++next) {
        const auto* piece =
            roads->getChild(static_cast<std::size_t>(next)).gameObject().getComponent<PathPoints>();
        // A piece without a path adds no points and uses up no length.
        if (FollowPath* path = piece ? piece->m_pathController.get() : nullptr) {
            walk(path->berzierPoints(), 0);
        }
    }
    return way;
}
