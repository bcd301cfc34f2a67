/*
 * Checks the built-in level table and how a stored level number selects from it. The table keeps
 * two lists per level, road types and then codes, and the first tests read them directly from a
 * LevelGenerator. The fixture tests store "CurrentLevel", create the scene and call
 * generateRoadMap, in that order, then look at what was selected and written back.
 */
#include "level_fixture.h"

#include <gtest/gtest.h>

using level_test::LevelScene;

namespace {

using List = std::vector<std::int32_t>;

// The level counts from 1 and its types come just before its codes: level 17 uses lists 32 and 33.
const List& typesOf(const LevelGenerator& lg, int level) {
    return lg.RoadTypes[static_cast<std::size_t>(2 * level - 2)];
}
const List& codesOf(const LevelGenerator& lg, int level) {
    return lg.RoadTypes[static_cast<std::size_t>(2 * level - 1)];
}

} // namespace

TEST(LevelTable, HoldsSixtyLevelsThatKeepTheBuildersInvariants) {
    const LevelGenerator lg;
    ASSERT_EQ(lg.RoadTypes.size(), 120u);
    for (int level = 1; level <= 60; ++level) {
        const List& types = typesOf(lg, level);
        const List& codes = codesOf(lg, level);
        SCOPED_TRACE(level);
        ASSERT_EQ(types.size(), codes.size());
        EXPECT_EQ(types.front(), 0);
        // Codes 3 and 4 must take turns, starting and ending with 3. A level with three pick-ups
        // thus lists only two drop-offs; the last passenger leaves at the destination.
        int expect = 3, pickUps = 0, last = 0;
        for (int code : codes) {
            if (code == 3 || code == 4) {
                EXPECT_EQ(code, expect);
                expect = code == 3 ? 4 : 3;
                pickUps += code == 3;
                last = code;
            }
        }
        EXPECT_EQ(last, 3);
        EXPECT_GE(pickUps, 1);
        EXPECT_LE(pickUps, 5);
    }
    EXPECT_EQ(typesOf(lg, 1).size(), 6u);
    EXPECT_EQ(typesOf(lg, 60).size(), 75u);
}

TEST(LevelTable, RowsMatchThePrintedTable) {
    const LevelGenerator lg;
    EXPECT_EQ(typesOf(lg, 1), (List{0, 0, 0, 4, 5, 0}));
    EXPECT_EQ(codesOf(lg, 1), (List{3, 1, 1, 0, 0, 1}));
    for (auto [a, b] : {std::pair{14, 53}, {17, 54}, {20, 55}}) {
        EXPECT_EQ(typesOf(lg, a), typesOf(lg, b)) << a;
        EXPECT_EQ(codesOf(lg, a), codesOf(lg, b)) << a;
    }
    EXPECT_EQ(typesOf(lg, 17), (List{0, 0,  7, 6, 0, 0, 0,  4, 2, 29, 0, 0, 0, 0, 4, 5,
                                     4, 13, 6, 0, 0, 0, 41, 6, 8, 0,  0, 0, 0, 4, 5, 0}));
    const List& types60 = typesOf(lg, 60);
    const List& codes60 = codesOf(lg, 60);
    EXPECT_EQ(List(types60.begin(), types60.begin() + 8), (List{0, 0, 0, 0, 8, 7, 3, 32}));
    EXPECT_EQ(List(types60.end() - 8, types60.end()), (List{2, 2, 13, 3, 6, 0, 0, 0}));
    EXPECT_EQ(List(codes60.begin(), codes60.begin() + 8), (List{1, 3, 1, 1, 0, 0, 0, 22}));
    EXPECT_EQ(List(codes60.end() - 8, codes60.end()), (List{0, 0, 7, 0, 0, 1, 1, 1}));
}

// Past 60 the table level is 21 plus the remainder of (level - 21) / 40: for 140 that is 119,
// remainder 39, so 60.
TEST(LevelTable, LevelsAboveSixtyCycleThroughTwentyOneToSixty) {
    const std::pair<int, int> cases[] = {{1, 1},   {20, 20}, {60, 60},  {61, 21},  {79, 39},
                                         {80, 40}, {81, 41}, {100, 60}, {101, 21}, {140, 60}};
    for (auto [level, table] : cases) {
        EXPECT_EQ(LevelGenerator::tableLevel(level), table) << level;
    }
}

class GenerateRoadMapTest : public LevelScene {};

TEST_F(GenerateRoadMapTest, EmptyStoreStartsAtLevelOne) {
    createScene();
    manager->LG->generateRoadMap();
    EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 1);
    EXPECT_EQ(manager->LG->LevelNumber, 0);
    EXPECT_EQ(manager->LG->RoadType, (List{0, 0, 0, 4, 5, 0}));
    EXPECT_EQ(manager->MS->PickUpPoints.size(), 1u);
}

TEST_F(GenerateRoadMapTest, SelectsTheTableLevelOfTheStoredLevel) {
    // LevelNumber is the index of the types list, not a level: 61 plays table level 21, so 2 * 21
    // - 2 = 40, and the codes are the list after it.
    const std::pair<int, int> cases[] = {{60, 118}, {61, 40}, {80, 78}, {100, 118}, {101, 40}};
    for (auto [level, number] : cases) {
        engine::prefs().setInt("CurrentLevel", level);
        createScene();
        manager->LG->generateRoadMap();
        EXPECT_EQ(manager->LG->LevelNumber, number) << level;
        EXPECT_EQ(manager->LG->crossingIndex, manager->LG->RoadTypes[static_cast<std::size_t>(number) + 1]);
    }
}

// The corrected level has to be written back to the store as well, so that later readers do not
// meet the negative number.
TEST_F(GenerateRoadMapTest, NegativeStoredLevelPlaysLevelOne) {
    engine::prefs().setInt("CurrentLevel", -7);
    createScene();
    manager->LG->generateRoadMap();
    EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 1);
    EXPECT_EQ(manager->LG->LevelNumber, 0);
    EXPECT_EQ(canvas->cityInfoIndex, 0);
}
