/*
 * Describes how a road template's entry fills PathPointsData, and gives a piece its marker offsets
 * and the means to drop its path. The field table pairs each JSON key with a member, so loading
 * and the schema document work from the same rows.
 */
#include "shared/PathPoints.h"

#include "engine/core/world.h"
#include "shared/ContentFields.h"
#include "shared/FollowPath.h"

const FieldTable<PathPointsData>& PathPointsData::fields() {
    using D = PathPointsData;
    // Built on the first call and kept for the whole run. FieldTable's `object`, `list` and
    // `inlined` hold a nested table by reference, so the one returned here must outlive the tables
    // that use it.
    static const auto table =
        FieldTable<D>("PathPoints")
            .position("placeGap", &D::placeGap,
                      "`PathPoints` joint: position(new) = position(previous) + `nextPlaceGap`(previous) + "
                      "`placeGap`(new)")
            .position("nextPlaceGap", &D::nextPlaceGap, "offset from the piece's origin to the next joint")
            .position(
                "PointerPositionLeft", &D::PointerPositionLeft,
                "location marker offset from the piece's origin, left of the road (where the marker's origin "
                "goes; its badge is drawn 0.95 right of it)")
            .position("PointerPositionRight", &D::PointerPositionRight, "the same, right of the road")
            .position("PointerPositionLeftCrossing", &D::PointerPositionLeftCrossing,
                      "the same, left, on a piece with a crossing code")
            .position("PointerPositionRightCrossing", &D::PointerPositionRightCrossing,
                      "the same, right, on a piece with a crossing code")
            .boolean("FixedLocationPointters", &D::FixedLocationPointters,
                     "the markers stand at `FixedPoints` (turns, hairpins and 46 to 48 have one)")
            .positions("FixedPoints", &D::FixedPoints, "fixed marker offsets from the piece's origin")
            .integers("FixedPointTypeIndex", &D::FixedPointTypeIndex, 0, 1,
                      "per fixed point: 1 for a right-aligned text; as long as `FixedPoints`");
    return table;
}

// Picks among the four side offsets without looking at `FixedLocationPointters`; a caller has to
// test that flag itself to use `FixedPoints`. The result is relative to the piece's origin.
engine::Vec3 PathPoints::ReturnPointerPositioin(bool Left, bool Crossing) const {
    if (Left) {
        return Crossing ? PointerPositionLeftCrossing : PointerPositionLeft;
    }
    return Crossing ? PointerPositionRightCrossing : PointerPositionRight;
}

// Destroys the game object that carries the path, not this piece's own. With no path set, nothing
// happens.
void PathPoints::DestroyTheFollowPath() {
    if (FollowPath* followPath = m_pathController.get()) {
        world().destroy(followPath->gameObject());
    }
}
