/*
 * Picks among four stored marker offsets, and removes the piece's path.
 */
#include "shared/PathPoints.h"

#include "engine/core/world.h"
#include "shared/FollowPath.h"

engine::Vec3 PathPoints::ReturnPointerPositioin(bool Left, bool Crossing) const {
    if (Left) {
        return Crossing ? PointerPositionLeftCrossing : PointerPositionLeft;
    }
    return Crossing ? PointerPositionRightCrossing : PointerPositionRight;
}

// The path's whole object goes, not just the component; an empty reference makes this a no-op.
void PathPoints::DestroyTheFollowPath() {
    if (FollowPath* followPath = m_pathController.get()) {
        world().destroy(followPath->gameObject());
    }
}
