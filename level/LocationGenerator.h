#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

/// Names every location marker of the level (its children) with the level city's places, shuffled.
class LocationGenerator : public engine::Component {
public:
    /// Marker sprites.
    std::vector<engine::Sprite> locationSprite = std::vector<engine::Sprite>(8);
    /// Place names per city.
    std::vector<std::string> Paris_Locations;
    std::vector<std::string> NewYorkLocations;
    std::vector<std::string> LondonLocations;
    std::vector<std::string> CairoLocations;
    std::vector<std::string> PisaLocations;
    std::vector<std::string> MoscowLocations;
    std::vector<std::string> AgraLocations;
    std::vector<std::string> BrazilLocations;
    std::vector<std::string> SanFranciscoLocqtions;
    std::vector<std::string> SydneyLocations;
    /// For the name at position k of a city list: its index in `locationSprite`.
    std::vector<std::int32_t> Location_Index;

    /// Names the markers, after the road build.
    void start() override;
    /// Shuffles the names and their sprite indices together.
    void ReshuffleLocation(std::vector<std::string>& names, std::vector<std::int32_t>& indices);
    /// The place names of a city index (0 to 9 in `CityName` order).
    const std::vector<std::string>& locationsOf(int city) const;
};
