/*
 * Checks how road pieces, points, crossings, decorations and side markers come out of two parallel
 * lists, one of road types and one of codes. The first tests call static rules of GenerateRoad;
 * the rest build a whole road in the LevelScene fixture, mostly from lists given in the test, then
 * read the build record, the scene's containers and the segment lists. Where a build picks at
 * random, it is repeated over several seeds and the set of outcomes is compared. Preferences that
 * steer the ending have to be set before buildLists, which does the building.
 */
#include "level_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using level_test::LevelScene;
using level_test::numberOf;

namespace {

using List = std::vector<std::int32_t>;

} // namespace

// The cases sit on both sides of the city borders: levels 1 to 5 are city 0, 6 to 12 city 1, 13 to
// 20 city 2, then ten levels each. After level 90 the cities restart at 0 with ten levels each, so
// 100 closes city 0. The last-destination index is 1 only on a city's closing level.
TEST(CityRules, CityAndLastDestinationKindFollowTheLevelNumber) {
    struct Case {
        int level, city, last;
    };
    const Case cases[] = {{1, 0, 0},   {5, 0, 1},   {6, 1, 0},   {10, 1, 0}, {12, 1, 1}, {13, 2, 0},
                          {20, 2, 1},  {21, 3, 0},  {30, 3, 1},  {31, 4, 0}, {90, 9, 1}, {91, 0, 0},
                          {100, 0, 1}, {101, 1, 0}, {110, 1, 1}, {111, 2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GenerateRoad::cityIndexForLevel(c.level), c.city) << c.level;
        EXPECT_EQ(GenerateRoad::lastLocationIndexForLevel(c.level), c.last) << c.level;
    }
}

// The two templates of a code face opposite ways, and opposite road types swap them: code 1 gives
// -90 and 90 on type 0 but 90 and -90 on type 1. Types 8, 9 and 10 follow 0, 1 and 2. A type the
// code has no rule for gives 0.
TEST(CrossingRules, SignAnglesByTemplateAndRoadType) {
    struct Case {
        int code, templateIndex, roadType;
        float angle;
    };
    const Case cases[] = {{1, 0, 0, -90}, {1, 1, 0, 90},   {1, 0, 1, 90},  {1, 1, 1, -90}, {1, 0, 2, 0},
                          {1, 1, 7, 0},   {1, 0, 8, -90},  {1, 1, 8, 90},  {1, 0, 9, 90},  {1, 1, 9, -90},
                          {1, 0, 10, 0},  {1, 1, 48, 0},   {2, 2, 2, -90}, {2, 3, 2, 90},  {2, 2, 10, -90},
                          {2, 2, 3, 90},  {2, 3, 11, -90}, {2, 2, 0, 0},   {2, 3, 12, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GenerateRoad::crossingAngle(c.code, c.templateIndex, c.roadType), c.angle)
            << c.code << " " << c.templateIndex << " " << c.roadType;
    }
}

// The three arrays run in parallel, so a new type needs an entry in each. The -1 for type 0 does
// not mean "no point": the build tests below get pick-ups on type 0 pieces.
TEST(PointRules, PickUpAndDropOffTemplatesByRoadType) {
    const int types[] = {0, 1, 2, 3, 4, 12, 46};
    const int pickUps[] = {-1, 4, 3, 2, 0, 0, 0};
    const int drops[] = {-1, 3, 2, 4, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(types); ++i) {
        EXPECT_EQ(GenerateRoad::pickUpTemplateFor(types[i]), pickUps[i]) << types[i];
        EXPECT_EQ(GenerateRoad::dropOffTemplateFor(types[i]), drops[i]) << types[i];
    }
}

class DrawRoadTest : public LevelScene {};

// The table types 0, 0, 0, 4, 5, 0 gain connector 8 before the turn 4, while 5 gets none because
// it follows another turn. That makes seven pieces, so index 7 is the first of the ending.
TEST_F(DrawRoadTest, LevelOneGetsOneConnectorAndAStraightEnd) {
    startLevel(1);
    // City 0's placement is 0 in the fixture: three straight pieces after the table's.
    EXPECT_EQ(pieceTypes(), (std::vector<int>{0, 0, 0, 8, 4, 5, 0, 0, 0, 0}));
    using Kind = GenerateRoad::BuildRecord::PieceKind;
    EXPECT_EQ(road().record().pieces[3].kind, Kind::Connector);
    EXPECT_EQ(road().record().pieces[7].kind, Kind::Last);
    EXPECT_EQ(world_->find("Initial Road 1")->transform().parent(), nullptr);
    EXPECT_EQ(world_->find("Initial Road 2")->transform().position(), (engine::Vec3{0, -8.32f, 0}));
}

// The fixture's pieces have their joints one unit apart in y whatever their type, so each child
// must stand exactly one unit above the one before. After the build previousRoad is left on the
// last piece, ending included.
TEST_F(DrawRoadTest, PiecesChainJointToJointAndTheFirstIsLifted) {
    buildLists({0, 0, 2}, {3, 0, 0});
    const auto& children = road().transform().children();
    EXPECT_EQ(children[0]->position(), (engine::Vec3{0, 6.5f, 0}));
    for (std::size_t i = 1; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->position(), children[i - 1]->position() + engine::Vec3(0, 1, 0)) << i;
    }
    EXPECT_EQ(road().previousRoad.get(), &children.back()->gameObject());
}

// A connector goes in front of a turn that does not follow another turn, and its type depends on
// that turn. The piece before is not checked for being a connector type already: 0, 8, 4 still
// becomes 0, 8, 8, 4.
TEST_F(DrawRoadTest, ConnectorRuleLooksOnlyAtTurnTypes) {
    struct Case {
        List types;
        std::vector<int> pieces;
    };
    const Case cases[] = {
        {{0, 8, 4}, {0, 8, 8, 4}},  {{0, 5, 16}, {0, 10, 5, 16}},  {{0, 6}, {0, 11, 6}},
        {{0, 27}, {0, 11, 27}},     {{0, 19, 21}, {0, 9, 19, 21}}, {{0, 7, 12, 4}, {0, 8, 7, 12, 8, 4}},
        {{0, 14, 42}, {0, 14, 42}},
    };
    for (const Case& c : cases) {
        List codes(c.types.size(), 0);
        codes[0] = 3;
        buildLists(c.types, codes);
        std::vector<int> pieces = pieceTypes();
        pieces.resize(pieces.size() - 3); // the straight ending
        EXPECT_EQ(pieces, c.pieces);
    }
}

TEST_F(DrawRoadTest, EndingsFollowThePlacementType) {
    // Fixture placement by "NormalLocationCount": 0 straight, 1 -> 2 (turn right), 2 -> 3 (turn left), 3 -> 2
    // or 3.
    struct Case {
        int count;
        std::vector<std::vector<int>> endings;
    };
    const Case cases[] = {
        {0, {{0, 0, 0}}}, {1, {{4, 2, 2, 2}}}, {2, {{7, 3, 3, 3}}}, {3, {{4, 2, 2, 2}, {7, 3, 3, 3}}}};
    for (const Case& c : cases) {
        // Comparing whole sets proves two things at once: no seed gives an ending outside the
        // list, and for count 3 both turns really come up within the twelve seeds.
        std::set<std::vector<int>> seen;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            engine::prefs().setInt("NormalLocationCount", c.count);
            buildLists({0, 0}, {3, 0}, seed);
            std::vector<int> pieces = pieceTypes();
            // The two table pieces are straights without connectors, so everything from index 2 on
            // is the ending. No connector is put before the ending's own turn.
            seen.insert(std::vector<int>(pieces.begin() + 2, pieces.end()));
        }
        EXPECT_EQ(seen, std::set<std::vector<int>>(c.endings.begin(), c.endings.end())) << c.count;
    }
}

TEST_F(DrawRoadTest, FinishMarkerStandsOnTheSecondEndingPiece) {
    struct Case {
        int count;
        engine::Vec3 shift;
    };
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {-5.5f, 0, 0}}, Case{2, {5.5f, 0, 0}}}) {
        engine::prefs().setInt("NormalLocationCount", c.count);
        buildLists({0, 0}, {3, 0});
        const auto& children = road().transform().children();
        // Counted from the back, this is the middle one of the last three pieces. With a turned
        // ending such as 4, 2, 2, 2 it is therefore the second piece after the turn.
        const engine::Transform& second = *children[children.size() - 2];
        EXPECT_EQ(finish->transform().position(), second.position() + c.shift) << c.count;
    }
}

// Each of these codes flips one shared flag, whose first state is random. In one state code 1
// takes template 0 and code 2 takes 2; in the other they take 1 and 3. Code 5 takes template 4 in
// both but still flips, so the codes 1, 5, 1, 2, 2 give 0, 4, 0, 3, 2 or 1, 4, 1, 2, 3. With
// separate flags the second code 1 would differ from the first.
TEST_F(DrawRoadTest, CodesOneTwoAndFiveShareTheAlternationFlag) {
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        buildLists({0, 0, 0, 0, 0, 0}, {3, 1, 5, 1, 2, 2}, seed);
        std::vector<int> used;
        for (engine::GameObject* crossing : childrenOf("Crossings")) {
            used.push_back(numberOf(*crossing));
        }
        seen.insert(used);
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 4, 0, 3, 2}, {1, 4, 1, 2, 3}}));
}

TEST_F(DrawRoadTest, CrossingsAreTurnedAndShiftedForTheirPiece) {
    buildLists({0, 12, 13, 1, 2}, {3, 5, 5, 1, 2});
    const auto& placed = road().record().crossings;
    ASSERT_EQ(placed.size(), 4u);
    const auto& children = road().transform().children();
    // Pieces: 0, 12, 13, 1, 2 (no connectors); the code-5 crossings sit 0.7 left of 12 and right of 13.
    EXPECT_EQ(placed[0].object->transform().position(), children[1]->position() + engine::Vec3(-0.7f, 0, 0));
    EXPECT_EQ(placed[1].object->transform().position(), children[2]->position() + engine::Vec3(0.7f, 0, 0));
    for (std::size_t k = 2; k < 4; ++k) {
        const CrossingControl* control = placed[k].object->getComponent<CrossingControl>();
        // The template is random, so the expected angle is worked out from the recorded one. The
        // check against 0 below makes sure that a real rule was used: code 1 on type 1 and code 2
        // on type 2 both turn the sign by 90 one way or the other.
        const float expected =
            GenerateRoad::crossingAngle(placed[k].code, placed[k].templateIndex, k == 2 ? 1 : 2);
        EXPECT_EQ(control->Sign->transform().localRotation(), expected);
        EXPECT_NE(expected, 0.0f);
        EXPECT_EQ(control->enemyCarsContainer(), world_->find("Enemy Cars"));
        EXPECT_EQ(control->car(), manager->Car.get());
    }
}

// Codes 6 and 38 name their template directly, while 39 picks 39 or 40 and 40 picks 41 or 42. The
// twelve seeds must show both members of each pair.
TEST_F(DrawRoadTest, CodeTemplatesIncludingTheRandomPairs) {
    std::set<int> seen39, seen40;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        buildLists({0, 0, 0, 0, 0, 0}, {3, 6, 38, 39, 40, 77}, seed);
        auto crossings = childrenOf("Crossings");
        ASSERT_EQ(crossings.size(), 4u); // code 77 names no template of the fixture: nothing placed
        EXPECT_EQ(numberOf(*crossings[0]), 6);
        EXPECT_EQ(numberOf(*crossings[1]), 38);
        seen39.insert(numberOf(*crossings[2]));
        seen40.insert(numberOf(*crossings[3]));
    }
    EXPECT_EQ(seen39, (std::set<int>{39, 40}));
    EXPECT_EQ(seen40, (std::set<int>{41, 42}));
}

TEST_F(DrawRoadTest, DecorationsOnlyWhereTheRoadTypeAllows) {
    buildLists({0, 1, 2, 3, 4, 0, 2, 12}, {3, 80, 80, 80, 80, 81, 81, 81});
    auto decos = childrenOf("Decos");
    ASSERT_EQ(decos.size(), 4u); // 80 on 1, 2, 3 and 81 on 0; nothing on 4, 2 (81) or 12 (81)
    // One set per decoration of code 80, in road order: type 1 first, then types 2 and 3. Template
    // and rotation are both random, so membership is all that can be asked.
    const std::set<int> along[] = {{0, 1}, {2, 3}, {2, 3}};
    const std::set<float> turns[] = {{0, 180}, {-90, 90}, {-90, 90}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(along[k].count(numberOf(*decos[k]))) << k;
        EXPECT_TRUE(turns[k].count(decos[k]->transform().rotation())) << k;
    }
    EXPECT_EQ(numberOf(*decos[3]), 4);
    // The piece that code 81 places is also a crossing. Only a pick-up comes before it and no
    // drop-off, so it joins segment 0.
    ASSERT_EQ(road().FirstCrossings.size(), 1u);
    EXPECT_EQ(&road().FirstCrossings[0]->gameObject(), decos[3]);
}

// Pick-up 1 stands on type 2 and takes template 3; the drop-offs on types 1 and 3 take templates 3
// and 4, as in the table of PickUpAndDropOffTemplatesByRoadType. Index numbers count up in road
// order and must agree on the point and its nested parts, and the last pick-up is paired with the
// drop-off at the destination.
TEST_F(DrawRoadTest, PointsGetTheirTemplatesNumbersAndPassengers) {
    buildLists({0, 1, 2, 3, 0, 3, 4}, {3, 4, 3, 4, 3, 0, 0});
    auto pickUps = childrenOf("Pick Up Points");
    auto drops = childrenOf("Drop Off Points");
    ASSERT_EQ(pickUps.size(), 3u);
    ASSERT_EQ(drops.size(), 3u); // two from the list, one at the last destination
    EXPECT_EQ(numberOf(*pickUps[1]), 3);
    EXPECT_EQ(numberOf(*drops[0]), 3);
    EXPECT_EQ(numberOf(*drops[1]), 4);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(manager->MS->PickUpPoints[k]->IndexNumber, static_cast<int>(k));
        EXPECT_EQ(manager->MS->PickUpPoints[k]->IC->IndexNumber, static_cast<int>(k));
        EXPECT_EQ(manager->MS->DropOffPoints[k]->IG->IndexNumber, static_cast<int>(k));
    }
    const DropLineControl& last = *manager->MS->DropOffPoints[2];
    EXPECT_FALSE(last.Shade->activeSelf());
    EXPECT_FALSE(last.Platfrom->activeSelf());
    EXPECT_EQ(manager->LDC->lastDropPosition, last.DropPoint->transform().position());
    EXPECT_TRUE(manager->LDC->gameObject().activeSelf());
    EXPECT_TRUE(manager->LDC->set);
    ASSERT_EQ(manager->Car->MenToPickUpList.size(), 3u);
    EXPECT_TRUE(canvas->permitTouching);
}

// Each code 4 moves the build on by one segment. Code 6 comes before any drop-off and lands in the
// first list, code 7 after two and lands in the third; type 46 and code 8 come after four and
// share the fifth. Only the first segment spawns straight after the build.
TEST_F(DrawRoadTest, CrossingsJoinTheSegmentOfTheirPlace) {
    // Four drop-offs: crossings after the fourth belong to segment 4.
    buildLists({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 46, 0}, {3, 6, 4, 3, 4, 7, 3, 4, 3, 4, 3, 0, 8});
    EXPECT_EQ(road().RoadSegment, 4);
    EXPECT_EQ(road().FirstCrossings.size(), 1u);
    EXPECT_EQ(road().SeccondCrossings.size(), 0u);
    EXPECT_EQ(road().ThirdCrossings.size(), 1u);
    EXPECT_EQ(road().FourthCrossings.size(), 0u);
    ASSERT_EQ(road().FifthCrossings.size(), 2u);
    EXPECT_EQ(numberOf(road().FifthCrossings[0]->gameObject()), 46); // carried by road piece 46
    EXPECT_TRUE(road().FirstCrossings[0]->spawning());
    EXPECT_FALSE(road().ThirdCrossings[0]->spawning());
}

TEST_F(DrawRoadTest, SegmentSwitchingFollowsThePickUps) {
    buildLists({0, 0, 0, 0, 0, 0, 0}, {3, 6, 4, 7, 3, 4, 3});
    CrossingControl& first = *road().FirstCrossings.at(0);
    CrossingControl& second = *road().SeccondCrossings.at(0);
    EXPECT_TRUE(first.spawning());
    EXPECT_FALSE(second.spawning());
    // First pick-up: segment 1 on, nothing behind. Second: segment 2 on (empty), segment 0 off.
    road().SpawnCarForSegment(1);
    EXPECT_TRUE(second.spawning());
    road().SpawnCarForSegment(2);
    road().StopSpawnCarForSegment(0);
    EXPECT_FALSE(first.spawning());
    EXPECT_TRUE(second.spawning());
    EXPECT_EQ(first.startCount(), 1);
    // Segment numbers outside the five lists must be ignored: neither a crash nor a second start
    // of a crossing that already runs.
    road().SpawnCarForSegment(7);
    road().StopSpawnCarForSegment(-1);
    road().StopSpawnCarForSegment(5);
    EXPECT_TRUE(second.spawning());
    EXPECT_EQ(second.startCount(), 1);
}

TEST_F(DrawRoadTest, SideMarkersAlternateAndStepAside) {
    // Straight pieces with code 0 only: every one gets a side marker, sides alternating.
    buildLists({0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0});
    auto placed = markers();
    // Initial marker (maybe), six side markers, the final marker.
    ASSERT_GE(placed.size(), 7u);
    // The final marker is left out of this check, since its side need not alternate with the one
    // before.
    for (std::size_t k = 1; k + 1 < placed.size(); ++k) {
        EXPECT_NE(placed[k]->textAllignMent, placed[k - 1]->textAllignMent) << k;
    }
    for (LocationControl* marker : placed) {
        const auto a = marker->textAllignMent;
        EXPECT_TRUE(a == TextAllignMent::Left || a == TextAllignMent::Right);
    }
}

TEST_F(DrawRoadTest, MarkerRulesTable) {
    struct Case {
        const char* what;
        List types, codes;
        std::size_t entry;
        int expected; // markers the entry gets
    };
    // Several rows work as pairs that differ in one value. With types 0, 0, 7, 5, 0, 0 entry 3
    // gets no marker, but code 76 on that entry gives it two; code 9 on the next entry suppresses
    // a marker at entry 2 but not at entry 1.
    const Case cases[] = {
        {"forbidden code", {0, 0, 0, 0, 0}, {0, 0, 37, 0, 0}, 2, 0},
        {"connector", {0, 0, 10, 0, 0}, {0, 0, 0, 0, 0}, 2, 0},
        {"busy neighbour", {0, 0, 0, 12, 0}, {0, 0, 0, 0, 0}, 2, 0},
        {"crowded by next code", {0, 0, 0, 0, 0}, {0, 0, 0, 9, 0}, 2, 0},
        {"first entries are never crowded", {0, 0, 12, 0}, {0, 0, 9, 0}, 1, 1},
        {"last entry is never crowded", {0, 0, 0, 12, 0}, {0, 0, 0, 9, 0}, 4, 1},
        {"turn after straight gets fixed points", {0, 0, 14, 0, 0}, {0, 0, 0, 0, 0}, 2, 2},
        {"turn after turn-like needs 76", {0, 0, 7, 5, 0, 0}, {0, 0, 0, 0, 0, 0}, 3, 0},
        {"code 76 allows it", {0, 0, 7, 5, 0, 0}, {0, 0, 0, 76, 0, 0}, 3, 2},
        {"always-marked type", {0, 0, 7, 14, 0, 0}, {0, 0, 0, 0, 0, 0}, 3, 2},
        {"blocked by next code 5", {0, 0, 14, 0, 0}, {0, 0, 0, 5, 0}, 2, 0},
        {"sensitive blocked by neighbour", {0, 0, 4, 46, 0}, {0, 0, 0, 0, 0}, 2, 0},
    };
    for (const Case& c : cases) {
        buildLists(c.types, c.codes);
        // No entry has a code that pushes its marker along (first codes are 0 here).
        // Count markers whose position lies within the entry's piece (the fixture's markers stand
        // within 2 units sideways of their piece's centre; pieces are 1 apart, so match by y).
        const auto& record = road().record().pieces;
        // Entries count table pieces while children include connectors, so the index has to be
        // translated. In 0, 0, 4, 46, 0 a connector stands before the 4, which makes entry 2 child
        // 3.
        std::size_t child = 0;
        for (std::size_t i = 0, entry = 0; i < record.size(); ++i) {
            if (record[i].kind == GenerateRoad::BuildRecord::PieceKind::Connector) {
                continue;
            }
            if (entry++ == c.entry) {
                child = i;
                break;
            }
        }
        const float y = road().transform().getChild(child).position().y;
        int count = 0;
        for (LocationControl* marker : markers()) {
            const float my = marker->transform().position().y;
            // The half-unit window in y belongs to one piece only, and the test on x leaves out
            // markers standing on the road's centre line.
            if (my > y - 0.5f && my < y + 0.5f && std::abs(marker->transform().position().x) > 0.5f) {
                ++count;
            }
        }
        EXPECT_EQ(count, c.expected) << c.what;
    }
}

TEST_F(DrawRoadTest, MarkerShiftsOnPiecesWithCodes) {
    // Entry 2 of each: code 3 on a straight of each direction.
    struct Case {
        int type;
        float minAlong, maxAlong; // offset along the road beyond the pointer position
        bool vertical;
    };
    const Case cases[] = {
        {0, 1.0f, 1.25f, true}, {1, -1.25f, -1.0f, true}, {2, 1.25f, 1.5f, false}, {3, -1.5f, -1.25f, false}};
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            buildLists({0, 0, c.type, 0, 0}, {3, 0, 4, 0, 3}, seed);
            // Entry 2 is child 2 (no connectors); its marker is the one created third after the initial.
            const engine::Vec3 piece = road().transform().getChild(2).position();
            bool found = false;
            for (LocationControl* marker : markers()) {
                const engine::Vec3 d = marker->transform().position() - piece;
                // Pointer offsets with a code: (+-2, 1); the shift is along y for vertical roads.
                const bool beside =
                    c.vertical ? std::abs(std::abs(d.x) - 2.0f) < 1e-4f : std::abs(d.y - 1.0f) < 1e-4f;
                // The shift is at most 1.5, less than the pointer's 2 units, so the sign of d.x
                // still tells the side. For type 2 a marker at -0.7 started at -2 and moved 1.3,
                // and one at 3.3 started at 2 and also moved 1.3.
                const float along = c.vertical ? d.y - 1.0f : d.x - (d.x > 0 ? 2.0f : -2.0f);
                if (beside && along >= c.minAlong - 1e-4f && along <= c.maxAlong + 1e-4f) {
                    found = true;
                }
            }
            EXPECT_TRUE(found) << c.type << " seed " << seed;
        }
    }
}
