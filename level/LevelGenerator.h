#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <vector>

class GenerateRoad;

/// Holds the fixed table of 60 levels, picks the current level's two lists and has the road laid out.
class LevelGenerator : public engine::Component {
public:
    /// Fills `RoadTypes` with the level table.
    LevelGenerator();

    /// The road builder.
    engine::Ref<GenerateRoad> GR;
    /// Index in `RoadTypes` of the current level's road-type list: 2 x (table level - 1).
    std::int32_t LevelNumber = 0;
    /// Not used by the game.
    std::int32_t crossingsMin = 0;
    /// Not used by the game.
    std::int32_t crossingMax = 0;
    /// Road types of the current level, one per piece in driving order.
    std::vector<std::int32_t> RoadType;
    /// Crossing codes of the current level, one per piece.
    std::vector<std::int32_t> crossingIndex;
    /// The table: list 2k holds the road types of table level k + 1, list 2k + 1 its crossing codes.
    std::vector<std::vector<std::int32_t>> RoadTypes;

    /// Selects the current level's lists and has the road builder lay out the level.
    void generateRoadMap();

    /// The table level (1 to 60) that a level number plays; levels above 60 cycle through 21 to 60.
    static int tableLevel(int level);
    /// The stored current level, with anything below 1 read as level 1.
    static int currentLevel();
};
