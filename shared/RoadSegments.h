#pragma once

#include "engine/core/component.h"

#include <cstdint>

/// The traffic switching the taxi asks of the road it drives (GenerateRoad, the one implementation):
/// at a pick-up line the segment ahead comes on and the one behind goes off.
class RoadSegments : public engine::Component {
public:
    /// Switches on every crossing of a segment.
    virtual void SpawnCarForSegment(std::int32_t segmentNumber) = 0;
    /// Switches off every crossing of a segment.
    virtual void StopSpawnCarForSegment(std::int32_t segmentNumber) = 0;
};
