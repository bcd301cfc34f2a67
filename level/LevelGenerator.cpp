#include "level/LevelGenerator.h"

#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"

namespace {

const std::vector<std::vector<std::int32_t>>& levelTable() {
    static const std::vector<std::vector<std::int32_t>> table = {
#include "level/LevelTable.inc"
    };
    return table;
}

} // namespace

LevelGenerator::LevelGenerator() : RoadTypes(levelTable()) {}

int LevelGenerator::tableLevel(int level) {
    if (level <= 60) {
        return level;
    }
    const int m = level % 40;
    return m <= 20 ? m + 40 : m;
}

int LevelGenerator::currentLevel() {
    // Only positive levels are ever written; a negative stored value has no table level and is
    // played as level 1, the same as a store that was never written.
    const int level = engine::prefs().getInt("CurrentLevel");
    return level < 1 ? 1 : level;
}

void LevelGenerator::generateRoadMap() {
    // A store that was never written reads 0; a negative value is repaired the same way, so the
    // player starts at level 1 and moves on from there.
    if (engine::prefs().getInt("CurrentLevel") < 1) {
        engine::prefs().setInt("CurrentLevel", 1);
    }
    LevelNumber = 2 * tableLevel(currentLevel()) - 2;
    RoadType = RoadTypes[static_cast<std::size_t>(LevelNumber)];
    crossingIndex = RoadTypes[static_cast<std::size_t>(LevelNumber) + 1];
    if (GenerateRoad* road = GR.get()) {
        road->DrawRoad();
    }
}
