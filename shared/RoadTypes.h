#pragma once

/// Number of road types the road builder and the level table use: a road type is an index into the
/// builder's road templates, 0 to kRoadTypes - 1.
inline constexpr int kRoadTypes = 49;
