#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>

class IndexControl;

/// Root of a pick-up point: knows its number and where the passenger waits.
class PickUpLineControl : public engine::Component {
public:
    /// Where the passenger stands.
    engine::Ref<IndexControl> IC;
    /// Number of the point among the level's pick-up points.
    std::int32_t IndexNumber = 0;

    /// Hands the point's number to its stand point.
    void setIndex();
};
