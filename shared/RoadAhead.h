#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

class TaxiState;

/// The taxi's way ahead: the rest of the road piece it drives and the pieces after it, read from the
/// paths the level sampled.
class RoadAhead {
public:
    /// The way from the taxi's position to `length` further along it (shorter at the road's end): the
    /// taxi's position, the path points in between and the point `length` on. Valid until the next
    /// call; its storage is kept, so that a frame's way allocates nothing.
    const std::vector<engine::Vec3>& from(const TaxiState& taxi, float length);

private:
    std::vector<engine::Vec3> way_;
};
