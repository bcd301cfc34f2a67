/*
 * Labels the child markers with the current city's place names in random order. At start it copies
 * that city's name list and the sprite indices, shuffles both copies in step, and deals the pairs
 * out to the children in turn. The lists and sprites must be filled before start runs, because
 * they are read once there.
 */
#include "level/LocationGenerator.h"

#include "engine/core/world.h"
#include "level/LocationControl.h"
#include "screens/GameCanvasControl.h"

#include <utility>

const std::vector<std::string>& LocationGenerator::locationsOf(int city) const {
    switch (static_cast<CityName>(city)) {
    case CityName::NewYorkCity:
        return NewYorkLocations;
    case CityName::London:
        return LondonLocations;
    case CityName::Egypt:
        return CairoLocations;
    case CityName::Italy:
        return PisaLocations;
    case CityName::Paris:
        return Paris_Locations;
    case CityName::Sydney:
        return SydneyLocations;
    case CityName::Moscow:
        return MoscowLocations;
    case CityName::India:
        return AgraLocations;
    case CityName::SanFrancisco:
        return SanFranciscoLocqtions;
    case CityName::Brazil:
        return BrazilLocations;
    }
    return NewYorkLocations;
}

void LocationGenerator::ReshuffleLocation(std::vector<std::string>& names,
                                          std::vector<std::int32_t>& indices) {
    const int n = static_cast<int>(names.size());
    for (int i = 0; i < n; ++i) {
        // Drawing j from position i onwards leaves earlier picks settled. Both lists swap the same
        // positions, so each name keeps its sprite index.
        const int j = world().random().range(i, n);
        std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(j)]);
        std::swap(indices[static_cast<std::size_t>(i)], indices[static_cast<std::size_t>(j)]);
    }
}

void LocationGenerator::start() {
    const GameCanvasControl* canvas = GameCanvasControl::Instance;
    const int city = canvas ? static_cast<int>(canvas->City) : 0;
    std::vector<std::string> names = locationsOf(city);
    std::vector<std::int32_t> indices = Location_Index;
    // Each name needs its sprite index; the content check makes the lists match.
    indices.resize(names.size(), 0);
    ReshuffleLocation(names, indices);
    // The wrap at the end of the loop divides by the name count, so an empty list has to leave
    // here.
    if (names.empty()) {
        return;
    }
    std::size_t k = 0;
    for (engine::Transform* child : transform().children()) {
        if (LocationControl* marker = child->gameObject().getComponent<LocationControl>()) {
            // A negative index becomes a huge unsigned value, so the bounds test below gives that
            // marker an empty sprite.
            const auto sprite = static_cast<std::size_t>(indices[k]);
            marker->setSpriteAndName(
                sprite < locationSprite.size() ? locationSprite[sprite] : engine::Sprite{}, names[k]);
        }
        // Advances for children without a LocationControl too, and wraps: with 8 names, the ninth
        // child gets name 0 again.
        k = (k + 1) % names.size();
    }
}
