#pragma once

#include "engine/core/component.h"

#include <cstdint>

/// Marks where a passenger stands at a pick-up point or walks to at a drop-off point.
class IndexControl : public engine::Component {
public:
    /// The drop-off pop-up stands on the right of the point.
    bool right = false;
    /// The drop-off pop-up stands in the middle of the point.
    bool middle = false;
    /// Number of the point in its list.
    std::int32_t IndexNumber = 0;
};
