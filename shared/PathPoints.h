#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <vector>

class FollowPath;

template <class T> class FieldTable;

/// Joining and marker data of a road piece, as its template gives it.
struct PathPointsData {
    /// Offset from the previous piece's joint to this piece's origin.
    engine::Vec3 placeGap;
    /// Offset from this piece's origin to the joint of the next piece.
    engine::Vec3 nextPlaceGap;
    /// Marker offsets from the origin, left and right, plain and with a crossing code.
    engine::Vec3 PointerPositionLeft;
    engine::Vec3 PointerPositionRight;
    engine::Vec3 PointerPositionLeftCrossing;
    engine::Vec3 PointerPositionRightCrossing;
    /// The piece uses `FixedPoints` instead of the side offsets.
    bool FixedLocationPointters = false;
    /// Marker offsets from the origin.
    std::vector<engine::Vec3> FixedPoints = std::vector<engine::Vec3>(2);
    /// Per fixed point: non-zero for a right-aligned text.
    std::vector<std::int32_t> FixedPointTypeIndex = std::vector<std::int32_t>(2);

    /// How a road template's entry gives these fields.
    static const FieldTable<PathPointsData>& fields();
};

/// Joining and marker data of a road piece, and its path.
class PathPoints : public engine::Component, public PathPointsData {
public:
    /// The piece's path, an object of its own.
    engine::Ref<FollowPath> m_pathController;

    /// The marker offset for a side and whether the piece carries a crossing code.
    engine::Vec3 ReturnPointerPositioin(bool Left, bool Crossing) const;
    /// Destroys the path object.
    void DestroyTheFollowPath();
};
