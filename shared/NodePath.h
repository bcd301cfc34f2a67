#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <cstdint>

/// The two Bezier handles of a path node, relative to the position of the path's object.
class NodePath : public engine::Component {
public:
    /// In-handle.
    engine::Vec3 handler1;
    /// Out-handle.
    engine::Vec3 handler2;

    /// `handler1` for 0, `handler2` for 1, zero otherwise.
    engine::Vec3 getHandlerPositionByIndex(std::int32_t index) const;
    /// Sets `handler1` for 0, `handler2` for 1; other indices change nothing.
    void setHandlerByIndex(std::int32_t index, engine::Vec3 position);
};
