/*
 * Index access to the two handle fields; an index other than 0 or 1 is tolerated silently, so
 * callers get no sign of a wrong one.
 */
#include "shared/NodePath.h"

engine::Vec3 NodePath::getHandlerPositionByIndex(std::int32_t index) const {
    switch (index) {
    case 0:
        return handler1;
    case 1:
        return handler2;
    default:
        return {};
    }
}

void NodePath::setHandlerByIndex(std::int32_t index, engine::Vec3 position) {
    if (index == 0) {
        handler1 = position;
    } else if (index == 1) {
        handler2 = position;
    }
}
