#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <map>
#include <vector>

class TaxiState;

/// The taxi's way ahead: the rest of the road piece it drives and the pieces after it, each piece's
/// points sampled once.
class RoadAhead {
public:
    /// The way from the taxi's position to `length` further along it (shorter at the road's end): the
    /// taxi's position, the path points in between and the point `length` on.
    std::vector<engine::Vec3> from(const TaxiState& taxi, float length);

private:
    const std::vector<engine::Vec3>& piece(const TaxiState& taxi, std::int32_t index);

    std::map<std::int32_t, std::vector<engine::Vec3>> pieces_;
};
