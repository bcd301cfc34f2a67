/*
 * Builds a level's road from two parallel tables, piece types and crossing codes, joining each
 * piece to the end of the one before and dressing it with markers, decorations, crossings and
 * pick-up or drop-off points. DrawRoad drives the work: it copies the tables, runs the chain, then
 * adds the last destination, the bridges and the marker clean-up, which depend on the finished
 * chain. A Build value carries alternating sides and running numbers between steps, while record_
 * keeps what was placed for the later passes. RoadSegment rises at drop-offs and sorts crossings
 * into the lists whose cars are started and stopped together.
 */
#include "level/GenerateRoad.h"

#include "engine/core/world.h"
#include "engine/render/geometry.h"
#include "engine/render/sprite_renderer.h"
#include "level/BridgeDeck.h"
#include "level/DropLineControl.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "level/ManSpawner.h"
#include "level/PickUpLineControl.h"
#include "screens/GameCanvasControl.h"
#include "shared/FollowPath.h"
#include "shared/IndexControl.h"
#include "shared/PathPoints.h"
#include "taxi/TargetWalker.h"
#include "traffic/CrossingControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>

using engine::GameObject;
using engine::Template;
using engine::Vec3;

namespace {

/// Gap kept between a marker's badge and a crossing's drawing or a standing decoration.
constexpr float kMarkerClearance = 0.2f;
/// How much nearer the road's centre line a moved marker may come than where the rules put it.
constexpr float kMarkerRoadSlack = 0.05f;
/// How much further from it.
constexpr float kMarkerRoadReach = 1.5f;
/// Decoration drawings from this sorting order up stand above the ground (lawns and car parks lie below).
constexpr int kStandingDecorationOrder = 4;

bool isOneOf(int value, std::initializer_list<int> members) {
    return std::find(members.begin(), members.end(), value) != members.end();
}

// Codes 26 and 27 lie in the gap between the two ranges and do not count. placeEntryMarkers asks
// this of the previous, current and next code before it puts a side marker on a straight piece.
bool isCrossingNearCode(int code) {
    return (code >= 5 && code <= 25) || (code >= 28 && code <= 32);
}
bool isBusyType(int type) {
    return isOneOf(type, {12, 13, 17, 20, 22, 23, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 41});
}
// Asked of the piece before the current one: after such a type, placeEntryMarkers leaves out the
// fixed markers unless the current type or code 76 insists on them.
bool isTurnLikePreviousType(int type) {
    return isOneOf(type, {4, 5, 6, 7, 12, 13, 16, 17, 19, 21, 22, 23, 24, 25, 26, 27, 42, 43, 44, 45});
}
bool isAlwaysMarkedType(int type) {
    return isOneOf(type, {14, 15, 18, 20, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
}
bool isCrowdingNextCode(int code) {
    return (code >= 19 && code <= 25) || (code >= 33 && code <= 36);
}
bool isCrowdingNeighbourType(int type) {
    return isOneOf(type, {20, 33, 34, 35, 36, 37, 38, 39, 46, 47});
}
bool isSensitiveType(int type) {
    return isOneOf(type, {4, 5, 6, 7, 16, 19, 21, 27, 42, 43, 44, 45});
}

/// The template at `index`, or null when the array has no such entry.
const Template* templateAt(const std::vector<const Template*>& templates, int index) {
    // Table types and crossing codes arrive here unchecked as indexes. An index outside the array
    // gives null, as does an empty entry inside it, so callers need one null test to skip the
    // piece.
    if (index < 0 || static_cast<std::size_t>(index) >= templates.size()) {
        return nullptr;
    }
    return templates[static_cast<std::size_t>(index)];
}

/// A world-axis box around a drawn sprite.
struct Box {
    engine::Vec2 min, max;
};

/// The corners of a drawn sprite, in order around it.
using Quad = std::array<engine::Vec2, 4>;

Quad spriteQuad(const engine::SpriteRenderer& renderer) {
    const engine::Vec2 size = renderer.sprite.size();
    const engine::Vec2 pivot = renderer.sprite.pivot();
    const engine::Affine2 toWorld = engine::objectToWorld(renderer.transform());
    Quad quad;
    const engine::Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        // Corners are fractions of the sprite, so the pivot is subtracted before scaling to local
        // units. With size 2 by 1 and pivot (0.5, 0.5), corner (1, 0) becomes (1, -0.5), and the
        // transform then moves and turns it.
        quad[i] = toWorld.apply({(corners[i].x - pivot.x) * size.x, (corners[i].y - pivot.y) * size.y});
    }
    return quad;
}

/// Whether a drawing (turned any way) comes within `margin` of a box: no edge direction of either
/// separates them.
bool overlap(const Quad& art, const Box& box, float margin) {
    // The margin is added to the box and not to the drawing, because the box lies along the world
    // axes and can grow by moving its four sides. The test afterwards is a plain one without a
    // margin.
    const Quad grown{engine::Vec2{box.min.x - margin, box.min.y - margin},
                     engine::Vec2{box.max.x + margin, box.min.y - margin},
                     engine::Vec2{box.max.x + margin, box.max.y + margin},
                     engine::Vec2{box.min.x - margin, box.max.y + margin}};
    // Projects both shapes on the axis and looks for a gap between the two intervals. The axis
    // need not have unit length, since both projections are stretched by the same factor. Shapes
    // that merely touch count as separated.
    const auto separates = [&](engine::Vec2 axis) {
        float artMin = 1e9f, artMax = -1e9f, boxMin = 1e9f, boxMax = -1e9f;
        for (std::size_t i = 0; i < 4; ++i) {
            const float a = art[i].x * axis.x + art[i].y * axis.y;
            const float b = grown[i].x * axis.x + grown[i].y * axis.y;
            artMin = std::min(artMin, a);
            artMax = std::max(artMax, a);
            boxMin = std::min(boxMin, b);
            boxMax = std::max(boxMax, b);
        }
        return artMax <= boxMin || boxMax <= artMin;
    };
    if (separates({1, 0}) || separates({0, 1})) {
        return false;
    }
    // Two edges are enough, because a transformed rectangle has parallel opposite sides and so
    // just two edge directions. Each edge is turned by 90 degrees to give the axis to test; the
    // box's own directions were tested above.
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::Vec2 edge{art[i + 1].x - art[i].x, art[i + 1].y - art[i].y};
        if (separates({-edge.y, edge.x})) {
            return false;
        }
    }
    return true;
}

Box boundsOf(const Quad& quad) {
    Box box{quad[0], quad[0]};
    for (const engine::Vec2 p : quad) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

Box spriteBox(const engine::SpriteRenderer& renderer) {
    const engine::Vec2 size = renderer.sprite.size();
    const engine::Vec2 pivot = renderer.sprite.pivot();
    const engine::Affine2 toWorld = engine::objectToWorld(renderer.transform());
    // Starts inside out, so the first corner sets both min and max. For a turned sprite the result
    // is larger than the drawing itself: a unit square turned by 45 degrees gives a box about 1.41
    // wide.
    Box box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const engine::Vec2 corner :
         {engine::Vec2{0, 0}, engine::Vec2{1, 0}, engine::Vec2{0, 1}, engine::Vec2{1, 1}}) {
        const engine::Vec2 p = toWorld.apply({(corner.x - pivot.x) * size.x, (corner.y - pivot.y) * size.y});
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

/// A marker's badge: its object is scaled to the badge's size (its sprite comes only when it is named).
Box badgeBox(const engine::Transform& badge) {
    const Vec3 at = badge.position();
    const Vec3 scale = badge.lossyScale();
    // A mirrored object has a negative scale; without abs its min and max would change places and
    // the overlap tests would fail to see it.
    const float hx = std::abs(scale.x) / 2, hy = std::abs(scale.y) / 2;
    return {{at.x - hx, at.y - hy}, {at.x + hx, at.y + hy}};
}

bool overlap(const Box& a, const Box& b, float margin) {
    // The comparisons are strict, so boxes exactly margin apart do not overlap, and with margin 0
    // boxes that share an edge do not either.
    return a.min.x < b.max.x + margin && b.min.x < a.max.x + margin && a.min.y < b.max.y + margin &&
           b.min.y < a.max.y + margin;
}

using RoadLines = std::vector<std::vector<Vec3>>;

/// The point of the road's centre line nearest to `p`, the line's direction there and the distance.
struct RoadPoint {
    Vec3 at, along;
    float distance = std::numeric_limits<float>::max();
};

// Projects p on each segment and keeps the closest result; on a tie the earlier segment wins. A
// road without any usable segment returns the largest float as distance, which keepMarkersClear
// tests for.
RoadPoint nearestOnRoad(const RoadLines& road, Vec3 p) {
    RoadPoint best;
    for (const std::vector<Vec3>& line : road) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec3 a = line[i], ab = line[i + 1] - line[i];
            const float len2 = ab.lengthSquared();
            // Repeated sample points give a segment of length zero, which would divide by zero
            // below and has no direction to report.
            if (len2 <= 0) {
                continue;
            }
            // The clamp keeps the point on the segment. From (0, 0) to (0, 4) with p at (1, 5),
            // the dot product 20 over 16 gives 1.25, cut to 1, so the nearest point is the end (0,
            // 4).
            const float t = std::clamp(engine::dot(p - a, ab) / len2, 0.0f, 1.0f);
            const Vec3 at = a + ab * t;
            if (const float d = engine::distance(p, at); d < best.distance) {
                best = {at, ab.normalized(), d};
            }
        }
    }
    return best;
}

/// Which side of the road `p` stands on: the sign of the turn from the road's direction to it.
bool leftOfRoad(const RoadPoint& road, Vec3 p) {
    const Vec3 off = p - road.at;
    // This is the z part of the cross product. On a road going up, along is (0, 1), and a point
    // one unit to the left has off (-1, 0), which gives 1 and so true. A point exactly on the line
    // counts as right.
    return road.along.x * off.y - road.along.y * off.x > 0;
}

/// A crowded badge's moves: a grid of `kMoveStep` up to `kMoveSteps` steps each way.
constexpr float kMoveStep = 0.25f;
// Forty steps of 0.25 let a badge move up to 10 units along each axis, which makes 81 by 81 less
// one, or 6560, moves to try. The search radius in keepMarkersClear is worked out from the same
// two constants.
constexpr int kMoveSteps = 40;

/// Moves tried for a crowded badge, nearest first.
const std::vector<Vec3>& markerMoves() {
    // Built and sorted on the first call and shared by later ones, since the list does not depend
    // on the level or the marker.
    static const std::vector<Vec3> moves = [] {
        std::vector<Vec3> out;
        for (int x = -kMoveSteps; x <= kMoveSteps; ++x) {
            for (int y = -kMoveSteps; y <= kMoveSteps; ++y) {
                if (x != 0 || y != 0) {
                    out.emplace_back(kMoveStep * static_cast<float>(x), kMoveStep * static_cast<float>(y),
                                     0.0f);
                }
            }
        }
        // Sorting by distance lets the caller stop at the first move that fits and so shift the
        // badge as little as possible. The stable sort fixes the order of equal distances: the
        // step to the left comes before down, up and right.
        std::stable_sort(out.begin(), out.end(),
                         [](const Vec3& a, const Vec3& b) { return a.lengthSquared() < b.lengthSquared(); });
        return out;
    }();
    return moves;
}

/// Takes an object out of the scene now (its removal is only queued).
void removeNow(GameObject& object) {
    object.transform().setParent(nullptr);
    object.setActive(false);
    object.world().destroy(object);
}

/// Alignment of a side marker: right-aligned text on the left side of the road.
int sideAlignment(bool left) {
    return left ? static_cast<int>(TextAllignMent::Right) : static_cast<int>(TextAllignMent::Left);
}

} // namespace

bool GenerateRoad::isTurnType(int roadType) {
    return isOneOf(roadType, {4, 5, 6, 7, 16, 19, 21, 27});
}

// Meant for the types isTurnType accepts, since the default case answers for whatever else is
// passed in. For example, a type 16 after a type 0 makes DrawRoad put piece 10 between them.
int GenerateRoad::connectorFor(int turnType) {
    switch (turnType) {
    case 4:
    case 7:
        return 8;
    case 5:
    case 16:
        return 10;
    case 6:
    case 27:
        return 11;
    default:
        return 9; // 19 and 21
    }
}

// These are counts of null entries. placeLastDestination reads Roads up to index 7 without a
// bounds check, so Roads must not become shorter than 8, and the entries used there and for the
// start pieces have to be filled before DrawRoad runs.
GenerateRoad::GenerateRoad() : Roads(8), crossings(1), pickUpLines(4), DropLines(4), Decos(4) {}

int GenerateRoad::cityIndexForLevel(int level) {
    if (level <= 5) {
        return 0;
    }
    if (level <= 12) {
        return 1;
    }
    if (level <= 20) {
        return 2;
    }
    // From level 21 on the city changes after ten levels and the cycle repeats after a hundred.
    // Level 21 gives 20 / 10 = 2, so city 3; level 90 gives 8, so city 9; level 91 gives 9, which
    // wraps to city 0; level 101 gives 0, so city 1.
    const int c = ((level - 1) % 100) / 10;
    return c < 9 ? c + 1 : 0;
}

int GenerateRoad::lastLocationIndexForLevel(int level) {
    // Gives 1 for levels 5, 12, 20, 30 and further multiples of ten, which are the last levels
    // before cityIndexForLevel changes its answer. Level 10 gives 0, because its city runs on to
    // level 12.
    return level == 5 || level == 12 || (level > 10 && level % 10 == 0) ? 1 : 0;
}

int GenerateRoad::GetCityInfoIndex() const {
    return cityIndexForLevel(LevelGenerator::currentLevel());
}

int GenerateRoad::GetLastLoctionIndex() const {
    return lastLocationIndexForLevel(LevelGenerator::currentLevel());
}

// Code 1 goes with templates 0 and 1, and code 2 with templates 2 and 3; the two templates of a
// pair get opposite angles. Code 1 on type 0 gives -90 for template 0 and 90 for template 1. Road
// types not listed for the code keep angle 0.
float GenerateRoad::crossingAngle(int code, int templateIndex, int roadType) {
    float angle = 0;
    if (code == 1) {
        if (roadType == 0 || roadType == 8) {
            angle = -90;
        } else if (roadType == 1 || roadType == 9) {
            angle = 90;
        }
        return templateIndex == 0 ? angle : -angle;
    }
    if (roadType == 2 || roadType == 10) {
        angle = -90;
    } else if (roadType == 3 || roadType == 11) {
        angle = 90;
    }
    return templateIndex == 2 ? angle : -angle;
}

// The answer -1 tells placePickUp to draw template 0 or 1 at random, which happens on type 0.
// Types 1 to 3 have one fixed template each, and other types use template 0.
int GenerateRoad::pickUpTemplateFor(int roadType) {
    switch (roadType) {
    case 0:
        return -1;
    case 1:
        return 4;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// Numbered differently from the pick-up templates, so the two tables cannot be merged: type 1
// takes template 3 here but 4 there, and type 3 takes 4 here but 2 there. As there, -1 asks for a
// random 0 or 1.
int GenerateRoad::dropOffTemplateFor(int roadType) {
    switch (roadType) {
    case 0:
        return -1;
    case 1:
        return 3;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 0;
    }
}

// The pointer leads to a member list, so appending through it changes the generator itself. A
// number outside 0 to 4 gives null, and the callers then do nothing.
std::vector<engine::Ref<CrossingControl>>* GenerateRoad::segmentList(std::int32_t segmentNumber) {
    switch (segmentNumber) {
    case 0:
        return &FirstCrossings;
    case 1:
        return &SeccondCrossings;
    case 2:
        return &ThirdCrossings;
    case 3:
        return &FourthCrossings;
    case 4:
        return &FifthCrossings;
    default:
        return nullptr;
    }
}

void GenerateRoad::AssignCrosssings(GameObject& crossing) {
    // The crossing is filed under the value RoadSegment has at this moment, so it has to be
    // assigned before a drop-off on the same piece raises the number.
    auto* list = segmentList(RoadSegment);
    CrossingControl* control = crossing.getComponentInChildren<CrossingControl>(true);
    if (list && control) {
        list->emplace_back(*control);
    }
}

void GenerateRoad::SpawnCarForSegment(std::int32_t segmentNumber) {
    if (auto* list = segmentList(segmentNumber)) {
        for (const auto& crossing : *list) {
            // The lists hold references and not the crossings themselves, so one that no longer
            // resolves is passed over.
            if (CrossingControl* control = crossing.get()) {
                control->StartSpawningCar();
            }
        }
    }
}

void GenerateRoad::StopSpawnCarForSegment(std::int32_t segmentNumber) {
    if (auto* list = segmentList(segmentNumber)) {
        for (const auto& crossing : *list) {
            if (CrossingControl* control = crossing.get()) {
                control->StopSpawningCar();
            }
        }
    }
}

// Adds a piece under this transform and joins it to previousRoad: its position is the previous
// position plus that piece's nextPlaceGap plus its own placeGap. With the previous piece at y 10
// and both gaps 4, the new one stands at y 18. It does not update previousRoad; the caller must do
// so before chaining again, or the next piece lands on the same joint.
GameObject& GenerateRoad::chainPiece(const Template& road, int type, BuildRecord::PieceKind kind) {
    GameObject& piece = world().instantiate(road, &transform());
    record_.pieces.push_back({type, kind});
    previousPlaceGap = {};
    if (GameObject* previous = previousRoad.get()) {
        const PathPoints* points = previous->getComponent<PathPoints>();
        previousPlaceGap = previous->transform().position() + (points ? points->nextPlaceGap : Vec3{});
    }
    const PathPoints* points = piece.getComponent<PathPoints>();
    currentRoadPlaceGap = points ? points->placeGap : Vec3{};
    piece.transform().setPosition(previousPlaceGap + currentRoadPlaceGap);
    return piece;
}

// Shared by crossings made from the crossings array and by pieces or decorations that carry a
// crossing of their own; the latter pass templateIndex -1. The segment stored in the record is the
// one AssignCrosssings has just used.
void GenerateRoad::placeCrossing(GameObject& crossing, int templateIndex, int code, float angle) {
    if (CrossingControl* control = crossing.getComponentInChildren<CrossingControl>(true)) {
        control->setCrossingParameters(EnemyCarsContainer, Car);
    }
    AssignCrosssings(crossing);
    record_.crossings.push_back({crossing, templateIndex, code, RoadSegment, angle});
}

GameObject& GenerateRoad::newMarker() {
    // Without LoGe the marker is created with no parent, and keepMarkersClear, which walks the
    // children of LoGe, leaves it alone. Callers must have checked LocationPoint, as it is
    // dereferenced here.
    engine::Transform* parent = LoGe ? &LoGe->transform() : nullptr;
    GameObject& marker = world().instantiate(*LocationPoint, parent);
    record_.markers.emplace_back(marker);
    return marker;
}

GameObject& GenerateRoad::createMarker(Vec3 position, int alignment) {
    GameObject& marker = newMarker();
    marker.transform().setPosition(position);
    if (LocationControl* control = marker.getComponent<LocationControl>()) {
        control->textAllignMent = static_cast<TextAllignMent>(alignment);
    }
    return marker;
}

void GenerateRoad::placeInitialMarker(Build& build, GameObject& startPiece) {
    engine::Random& random = world().random();
    // One start in three gets no marker. The draw comes first in the condition, so a random number
    // is used up even when LocationPoint is null.
    if (random.range(0, 3) == 0 || !LocationPoint) {
        return;
    }
    const PathPoints* points = startPiece.getComponent<PathPoints>();
    GameObject& marker = newMarker();
    if (points && !points->FixedLocationPointters) {
        marker.transform().setPosition(startPiece.transform().position() +
                                       points->ReturnPointerPositioin(build.markerLeft, false) +
                                       Vec3{0, random.range(-0.5f, 0.5f), 0});
    }
    if (LocationControl* control = marker.getComponent<LocationControl>()) {
        control->textAllignMent = static_cast<TextAllignMent>(sideAlignment(build.markerLeft));
    }
    // The side flips only after a marker has really been created, so consecutive side markers
    // alternate even when pieces between them get none.
    build.markerLeft = !build.markerLeft;
}

// Has two separate outcomes. Straight types 0 to 3 get one marker on the alternating side if their
// surroundings are free, while types from 4 up get the fixed points stored in their PathPoints,
// unless a neighbour or code forbids it.
void GenerateRoad::placeEntryMarkers(Build& build, std::size_t i, GameObject& piece) {
    if (!LocationPoint) {
        return;
    }
    const int L = RoadTypes[i];
    const int code = crossingIndex[i];
    const std::size_t n = RoadTypes.size();
    if (isOneOf(code, {37, 38, 75, 80, 81}) || isOneOf(L, {8, 9, 10, 11})) {
        return;
    }
    const PathPoints* points = piece.getComponent<PathPoints>();
    if (!points) {
        return;
    }
    engine::Random& random = world().random();
    bool crowded = false;
    bool sideAllowed = true;
    // The first two pieces and the last one skip the neighbour test and count as free. The second
    // half of the condition keeps i + 1 inside RoadTypes: with 10 entries, i = 8 still reads entry
    // 9 but i = 9 is left out.
    if (i >= 2 && i + 2 <= n) {
        crowded = isCrossingNearCode(crossingIndex[i - 1]) || isCrossingNearCode(code) ||
                  isCrossingNearCode(crossingIndex[i + 1]);
        sideAllowed = !isBusyType(RoadTypes[i + 1]) && !isBusyType(RoadTypes[i - 1]);
    }
    if (sideAllowed && L >= 0 && L <= 3 && !crowded) {
        GameObject& marker = newMarker();
        if (!points->FixedLocationPointters) {
            Vec3 shift;
            // On a piece with code 0 the marker may slide both ways along the road. With any other
            // code it is pushed one way only, by at least 0.25 on types 0 and 1 and at least 0.5
            // on types 2 and 3.
            const bool busy = code != 0;
            switch (L) {
            case 0:
                shift = {0, busy ? random.range(0.25f, 0.5f) : random.range(-0.5f, 0.5f), 0};
                break;
            case 1:
                shift = {0, busy ? -random.range(0.25f, 0.5f) : random.range(-0.5f, 0.5f), 0};
                break;
            case 2:
                shift = {busy ? random.range(0.5f, 0.75f) : random.range(-0.5f, 0.5f), 0, 0};
                break;
            default:
                shift = {busy ? -random.range(0.5f, 0.75f) : random.range(-0.5f, 0.5f), 0, 0};
                break;
            }
            // Pick-up and drop-off pieces push the marker a further 0.75 in the same direction. On
            // type 1 with code 3 the shift of -0.25 to -0.5 becomes -1 to -1.25. L is known to be
            // 0 to 3 here, so it can index the array.
            if (code == 3 || code == 4) {
                static constexpr Vec3 extra[] = {
                    {0, 0.75f, 0}, {0, -0.75f, 0}, {0.75f, 0, 0}, {-0.75f, 0, 0}};
                shift += extra[L];
            }
            marker.transform().setPosition(piece.transform().position() +
                                           points->ReturnPointerPositioin(build.markerLeft, busy) + shift);
        }
        if (LocationControl* control = marker.getComponent<LocationControl>()) {
            control->textAllignMent = static_cast<TextAllignMent>(sideAlignment(build.markerLeft));
        }
        build.markerLeft = !build.markerLeft;
        return;
    }
    // A straight piece that was refused a side marker ends here with none; it does not fall back
    // to fixed points.
    if (L < 4) {
        return;
    }
    // Crowding types next door matter only to the sensitive types, whereas the code of the next
    // piece can block any type from 4 up. The previous neighbour is looked at from index 2 on, the
    // next one whenever it exists.
    bool blocked = false;
    if (i >= 2 && isSensitiveType(L)) {
        blocked = isCrowdingNeighbourType(RoadTypes[i - 1]);
    }
    if (i + 1 < n) {
        const int nextCode = crossingIndex[i + 1];
        blocked = blocked || nextCode == 5 || isCrowdingNextCode(nextCode);
        if (isSensitiveType(L)) {
            blocked = blocked || isCrowdingNeighbourType(RoadTypes[i + 1]);
        }
    }
    // The first piece is treated as if a straight type 0 came before it, so the rule on turn-like
    // predecessors never holds back its markers.
    const int previousType = i == 0 ? 0 : RoadTypes[i - 1];
    const bool place = !isTurnLikePreviousType(previousType) || isAlwaysMarkedType(L) || code == 76;
    if (blocked || !place || !points->FixedLocationPointters) {
        return;
    }
    for (std::size_t j = 0; j < points->FixedPoints.size(); ++j) {
        // A non-zero entry means right-aligned text. FixedPointTypeIndex may be shorter than
        // FixedPoints; points without an entry are left-aligned.
        const bool right = j < points->FixedPointTypeIndex.size() && points->FixedPointTypeIndex[j] != 0;
        createMarker(piece.transform().position() + points->FixedPoints[j],
                     right ? static_cast<int>(TextAllignMent::Right)
                           : static_cast<int>(TextAllignMent::Left));
    }
}

// Moves the marker 2 to 4 units along the road's axis: up for type 0, towards negative x for type
// 3 and positive x for type 2. markerLeft is not flipped afterwards, because DrawRoad places no
// marker after this one.
void GenerateRoad::placeFinalMarker(Build& build, GameObject& piece, int finalType) {
    if (!LocationPoint) {
        return;
    }
    const PathPoints* points = piece.getComponent<PathPoints>();
    const Vec3 side = points ? points->ReturnPointerPositioin(build.markerLeft, false) : Vec3{};
    const float along = world().random().range(2.0f, 4.0f);
    Vec3 shift{0, along, 0};
    if (finalType == 3) {
        shift = {-along, 0, 0};
    } else if (finalType == 2) {
        shift = {along, 0, 0};
    }
    createMarker(piece.transform().position() + side + shift, sideAlignment(build.markerLeft));
}

void GenerateRoad::placeDecoration(GameObject& piece, int roadType, int code) {
    engine::Random& random = world().random();
    if (code == 80 && roadType >= 0 && roadType <= 3) {
        const bool sideways = roadType >= 2;
        // Templates 0 and 1 serve types 0 and 1, templates 2 and 3 serve the sideways types 2 and
        // 3. A second draw picks one of two opposite rotations, so type 3 may get template 2
        // turned by 90 degrees.
        const int index = (sideways ? 2 : 0) + random.range(0, 2);
        const bool first = random.range(0, 2) == 0;
        if (const Template* deco = templateAt(Decos, index)) {
            GameObject& object = world().instantiate(*deco, &Decorations->transform());
            object.transform().setPosition(piece.transform().position());
            const float rotation = sideways ? (first ? -90.0f : 90.0f) : (first ? 0.0f : 180.0f);
            object.transform().setRotation(rotation);
            record_.decorations.push_back({object, index, code, RoadSegment, rotation});
        }
    }
    if (code == 81 && (roadType == 0 || roadType == 1)) {
        // Template 4 brings its own crossing, so the object is entered in both records: as a
        // decoration and, through placeCrossing, as a crossing whose cars start with the segment.
        // keepMarkersClear relies on the index 4 to leave its parts standing.
        if (const Template* deco = templateAt(Decos, 4)) {
            GameObject& object = world().instantiate(*deco, &Decorations->transform());
            object.transform().setPosition(piece.transform().position());
            record_.decorations.push_back({object, 4, code, RoadSegment, 0});
            placeCrossing(object, -1, code, 0);
        }
    }
}

void GenerateRoad::placeCodeCrossing(Build& build, GameObject& piece, int roadType, int code) {
    // These codes create nothing from the crossings array: DrawRoad handles 3 and 4 itself,
    // placeDecoration handles 80 and 81, and 76 is read by placeEntryMarkers.
    if (isOneOf(code, {0, 3, 4, 75, 76, 80, 81}) || code < 0) {
        return;
    }
    engine::Random& random = world().random();
    // A code is its own template index unless a case below remaps it. Codes 1 and 2 choose from
    // the pairs 0 and 1 or 2 and 3, code 5 takes 4, code 39 takes 39 or 40 and code 40 takes 41 or
    // 42.
    int index = code;
    bool turnSign = false;
    Vec3 shift;
    if (code == 1 || code == 2) {
        // The alternation is shared by codes 1 and 2. If it stands at 1, a code 2 takes template 3
        // and sets it to 0, and a following code 1 then takes template 0.
        index = (code == 1 ? 0 : 2) + build.alternation;
        build.alternation = 1 - build.alternation;
        turnSign = true;
    } else if (code == 5) {
        index = 4;
        // Code 5 has a single template, yet it still flips the alternation and so changes which
        // template the next code 1 or 2 gets.
        build.alternation = 1 - build.alternation;
        if (roadType == 13) {
            shift = {0.7f, 0, 0};
        } else if (roadType == 12) {
            shift = {-0.7f, 0, 0};
        }
    } else if (code == 39) {
        index = 39 + random.range(0, 2);
    } else if (code == 40) {
        index = 41 + random.range(0, 2);
    }
    const Template* crossing = templateAt(crossings, index);
    if (!crossing) {
        return;
    }
    GameObject& object = world().instantiate(*crossing, &Crossings->transform());
    object.transform().setPosition(piece.transform().position() + shift);
    const float angle = turnSign ? crossingAngle(code, index, roadType) : 0.0f;
    if (turnSign) {
        if (CrossingControl* control = object.getComponentInChildren<CrossingControl>(true)) {
            control->setRotationAndPosition(angle);
        }
    }
    placeCrossing(object, index, code, angle);
}

void GenerateRoad::placePickUp(Build& build, GameObject& piece, int roadType) {
    int index = pickUpTemplateFor(roadType);
    if (index < 0) {
        index = world().random().range(0, 2);
    }
    const Template* point = templateAt(pickUpLines, index);
    // Leaving here uses up no number, so the pick-up points that do exist are still numbered
    // without a gap.
    if (!point) {
        return;
    }
    GameObject& object = world().instantiate(*point, &PickUpPoints->transform());
    object.transform().setPosition(piece.transform().position());
    record_.pickUps.push_back({object, index, 3, RoadSegment, 0});
    if (PickUpLineControl* control = object.getComponent<PickUpLineControl>()) {
        // The number has to be stored before setIndex is called, and the counter goes up only
        // after the point is registered, so numbering starts at 0 and follows the road.
        control->IndexNumber = build.pickUps;
        control->setIndex();
        if (MS) {
            MS->PickUpPoints.emplace_back(*control);
        }
    }
    ++build.pickUps;
}

void GenerateRoad::placeDropOff(Build& build, GameObject& piece, int roadType) {
    // Raised before the point is created, so the drop-off is recorded with the new segment, and so
    // are crossings on the pieces that follow. Crossings already placed, including one on this
    // same piece, stay in the segment before.
    ++RoadSegment;
    int index = dropOffTemplateFor(roadType);
    if (index < 0) {
        index = world().random().range(0, 2);
    }
    addDropOff(build, index, piece);
}

// Used for ordinary drop-offs and for the final one, which calls it directly and so does not raise
// RoadSegment. Returns null when the template is missing or has no DropLineControl; in the second
// case the object exists and has still taken a number.
DropLineControl* GenerateRoad::addDropOff(Build& build, int templateIndex, GameObject& piece) {
    const Template* point = templateAt(DropLines, templateIndex);
    if (!point) {
        return nullptr;
    }
    GameObject& object = world().instantiate(*point, &DropOffPoints->transform());
    object.transform().setPosition(piece.transform().position());
    record_.dropOffs.push_back({object, templateIndex, 4, RoadSegment, 0});
    DropLineControl* control = object.getComponent<DropLineControl>();
    if (control) {
        control->IndexNumber = build.dropOffs;
        if (control->IG) {
            control->IG->IndexNumber = build.dropOffs;
        }
        if (MS) {
            MS->DropOffPoints.emplace_back(*control);
        }
    }
    ++build.dropOffs;
    return control;
}

void GenerateRoad::placeLastDestination(Build& build) {
    engine::Random& random = world().random();
    const int finalOrNormal = GetLastLoctionIndex();
    const int city = GetCityInfoIndex();
    int placement = LDC ? LDC->returnPlacementType(finalOrNormal, city) : 0;
    // Placement 1 leaves the side open and is settled here as 2 or 3. The settled value is what
    // goes into the record, and placeBridges compares against it.
    if (placement == 1) {
        placement = random.range(0, 2) == 0 ? 2 : 3;
    }
    int finalType = 0;
    int dropTemplate = 0;
    // Placement 3 adds turn piece 7 and continues on type 3, placement 2 adds piece 4 and
    // continues on type 2, and any other value goes straight on with type 0. The drop templates 4
    // and 2 agree with dropOffTemplateFor for those types.
    if (placement == 3) {
        previousRoad = chainPiece(*Roads[7], 7, BuildRecord::PieceKind::Last);
        finalType = 3;
        dropTemplate = 4;
    } else if (placement == 2) {
        previousRoad = chainPiece(*Roads[4], 4, BuildRecord::PieceKind::Last);
        finalType = 2;
        dropTemplate = 2;
    } else if (placement == 0) {
        dropTemplate = random.range(0, 2);
    }
    record_.placement = placement;
    record_.finalType = finalType;
    const Template& finalRoad = *Roads[static_cast<std::size_t>(finalType)];

    // The ending consists of three pieces of the final type: this one carries the last drop-off,
    // the second the finish and a marker, and the third continues the road beyond the finish.
    GameObject& first = chainPiece(finalRoad, finalType, BuildRecord::PieceKind::Last);
    previousRoad = first;
    if (DropLineControl* control = addDropOff(build, dropTemplate, first)) {
        control->SpawnLastPosition();
        if (LastDestinationControl* destination = LDC.get()) {
            // Falls back to the position of the drop-off object itself when it has no DropPoint.
            // The destination is activated last, after its position and index have been set.
            destination->lastDropPosition = control->DropPoint ? control->DropPoint->transform().position()
                                                               : control->transform().position();
            destination->FinalorNormal = GetLastLoctionIndex();
            destination->PlaceLastPosition(destination->lastDropPosition, destination->FinalorNormal);
            destination->gameObject().setActive(true);
        }
    }

    GameObject& second = chainPiece(finalRoad, finalType, BuildRecord::PieceKind::Last);
    previousRoad = second;
    if (GameObject* finish = world().findWithTag("Finish")) {
        record_.finish = *finish;
        const engine::Transform& piece = second.transform();
        // On the sideways types the finish is moved 5.5 units along x, forward for type 3 and the
        // opposite way for type 2, so a piece at x 20 puts it at 25.5 or 14.5. On type 0 it sits
        // at the piece's own position.
        if (finalType == 3) {
            finish->transform().setPosition(piece.position() + Vec3{5.5f, 0, 0});
            finish->transform().setRotation(piece.rotation());
        } else if (finalType == 2) {
            finish->transform().setPosition(piece.position() + Vec3{-5.5f, 0, 0});
            finish->transform().setEulerAngles(-piece.eulerAngles());
        } else {
            finish->transform().setPosition(piece.position());
            finish->transform().setRotation(piece.rotation());
        }
    }
    placeFinalMarker(build, second, finalType);

    previousRoad = chainPiece(finalRoad, finalType, BuildRecord::PieceKind::Last);
}

void GenerateRoad::placeBridges() {
    const int table = LevelGenerator::tableLevel(LevelGenerator::currentLevel());
    for (const Bridge& bridge : Bridges) {
        // A bridge is built only for its own table level and for the placements it lists.
        // record_.placement is set by placeLastDestination, so that has to run first.
        if (bridge.tableLevel != table || !bridge.deck ||
            std::find(bridge.placements.begin(), bridge.placements.end(), record_.placement) ==
                bridge.placements.end()) {
            continue;
        }
        GameObject& deck = world().instantiate(*bridge.deck, bridge.position, bridge.rotation);
        BridgeDeck* control = deck.getComponent<BridgeDeck>();
        if (!control || !control->Deck) {
            continue;
        }
        control->Car = Car;
        control->OverPiece = bridge.over;
        // Called directly and not left to the frame loop, so the deck has had one update with Car
        // and OverPiece set before its sprite is measured below.
        control->lateUpdate();
        record_.bridges.emplace_back(deck);
        // The road below runs on under the deck: its drawing goes over the verges of the road above.
        const Box span = spriteBox(*control->Deck);
        const auto& pieces = transform().children();
        // Walks the children from the start of the road and stops short of the piece the bridge
        // belongs to. With bridge.over at 10, children 0 to 8 are looked at; 9 and 10 keep their
        // order. A value of 1 or less touches none.
        for (std::size_t i = 0; i + 1 < pieces.size() && static_cast<std::int32_t>(i) + 1 < bridge.over;
             ++i) {
            for (engine::SpriteRenderer* art :
                 pieces[i]->gameObject().getComponentsInChildren<engine::SpriteRenderer>()) {
                if (art->sprite && overlap(spriteBox(*art), span, 0)) {
                    art->setSortingOrder(control->OrderUnderTaxi);
                }
            }
        }
    }
}

std::vector<std::vector<Vec3>> GenerateRoad::roadLines() const {
    std::vector<std::vector<Vec3>> road;
    // The two start pieces run straight, one piece length apart, and keep no path.
    if (record_.startPieces.size() == 2 && record_.startPieces[0] && record_.startPieces[1]) {
        const Vec3 top = record_.startPieces[0]->transform().position();
        const Vec3 bottom = record_.startPieces[1]->transform().position();
        const Vec3 half = (top - bottom) * 0.5f;
        // Each end is extended by half a piece, because the positions are piece centres. With the
        // pieces at y 0 and -8.32, half is 4.16 and the line runs from -12.48 to 4.16. It goes
        // from bottom to top, since leftOfRoad depends on the direction.
        road.push_back({bottom - half, top + half});
    }
    for (const engine::Transform* piece : transform().children()) {
        const PathPoints* points = piece->gameObject().getComponent<PathPoints>();
        if (const FollowPath* path = points ? points->m_pathController.get() : nullptr) {
            road.push_back(path->samplePoints());
        }
    }
    return road;
}

// Works in three passes: it collects the crossing drawings, moves badges that collide with them,
// and finally removes decorations that stand too near a settled badge. It needs the markers,
// crossings and decorations of the level to be in place already.
void GenerateRoad::keepMarkersClear() {
    if (!LoGe) {
        return;
    }
    // What a crossing draws: its street or track, zebra and sign (not the road piece that carries it).
    std::vector<Quad> crossingArt;
    for (const BuildRecord::Placed& placed : record_.crossings) {
        if (!placed.object) {
            continue;
        }
        for (const engine::SpriteRenderer* art :
             placed.object->getComponentsInChildren<engine::SpriteRenderer>(true)) {
            // Some road pieces are crossings themselves. Sprites whose direct parent has
            // PathPoints are taken as the road surface and skipped; counted as crossing art, they
            // could push away the piece's own markers.
            const engine::Transform* holder = art->transform().parent();
            if (art->sprite && !(holder && holder->gameObject().getComponent<PathPoints>())) {
                crossingArt.push_back(spriteQuad(*art));
            }
        }
    }
    const auto onCrossing = [&](const std::vector<Quad>& art, const Box& box) {
        return std::any_of(art.begin(), art.end(),
                           [&](const Quad& quad) { return overlap(quad, box, kMarkerClearance); });
    };
    std::vector<Box> badges;
    std::vector<engine::Transform*> crowded;
    for (engine::Transform* child : LoGe->transform().children()) {
        const LocationControl* marker = child->gameObject().getComponent<LocationControl>();
        const engine::SpriteRenderer* badge = marker ? marker->LocationIndiator.get() : nullptr;
        if (!badge) {
            continue;
        }
        const Box box = badgeBox(badge->transform());
        // Only crossing art makes a badge crowded. Badges that are clear stay where they are and
        // become obstacles for the ones that have to move.
        if (onCrossing(crossingArt, box)) {
            crowded.push_back(child);
        } else {
            badges.push_back(box);
        }
    }
    if (!crowded.empty()) {
        const RoadLines road = roadLines();
        // A crowded badge's search looks only at the art and badges its moves can come near.
        const float reach = kMoveStep * kMoveSteps + kMarkerClearance + 0.01f;
        std::vector<Quad> nearArt;
        std::vector<Box> nearBadges;
        for (engine::Transform* marker : crowded) {
            const engine::Transform& badge =
                marker->gameObject().getComponent<LocationControl>()->LocationIndiator->transform();
            const Vec3 centre = badge.position();
            const RoadPoint side = nearestOnRoad(road, centre);
            // There is no road line to measure against, so the side and distance rules cannot be
            // checked and the marker keeps its place.
            if (side.distance == std::numeric_limits<float>::max()) {
                continue;
            }
            const bool left = leftOfRoad(side, centre);
            const Box here = badgeBox(badge);
            const Box reachable{here.min - engine::Vec2{reach, reach}, here.max + engine::Vec2{reach, reach}};
            nearArt.clear();
            std::copy_if(crossingArt.begin(), crossingArt.end(), std::back_inserter(nearArt),
                         [&](const Quad& art) { return overlap(boundsOf(art), reachable, 0); });
            nearBadges.clear();
            std::copy_if(badges.begin(), badges.end(), std::back_inserter(nearBadges),
                         [&](const Box& other) { return overlap(other, reachable, 0); });
            // The first move that passes the tests is taken. If none does, the marker stays where
            // it was and is not added to badges.
            for (const Vec3& move : markerMoves()) {
                const Box box{here.min + engine::Vec2{move.x, move.y},
                              here.max + engine::Vec2{move.x, move.y}};
                if (onCrossing(nearArt, box) ||
                    std::any_of(nearBadges.begin(), nearBadges.end(),
                                [&](const Box& other) { return overlap(box, other, kMarkerClearance); })) {
                    continue;
                }
                // As far from the road as the rules put it, or a little further, and on the same side.
                const RoadPoint there = nearestOnRoad(road, centre + move);
                // A badge that stood 2 units from the centre line may end between 1.95 and 3.5
                // units from it. The side test stops it from hopping across, which would
                // contradict the text alignment chosen for its side.
                if (there.distance < side.distance - kMarkerRoadSlack ||
                    there.distance > side.distance + kMarkerRoadReach ||
                    leftOfRoad(there, centre + move) != left) {
                    continue;
                }
                // Stores the badge's centre from before the move. The move is applied to the
                // marker's root, so the badge and whatever else hangs on the marker shift
                // together.
                record_.movedMarkers.push_back({marker->gameObject(), centre});
                marker->setPosition(marker->position() + move);
                // Added at once, so crowded markers handled later in this loop keep clear of the
                // new place too.
                badges.push_back(box);
                break;
            }
        }
    }
    // Standing decorations (trees, lamps, benches, parked cars) give way to the badges; lawns stay.
    for (const BuildRecord::Placed& placed : record_.decorations) {
        // Templates 0 to 3 are plain decorations; template 4 holds a crossing and must not lose
        // parts.
        if (!placed.object || placed.templateIndex > 3) {
            continue;
        }
        // Objects are collected first and removed after the loop, so the hierarchy is not changed
        // while its sprites are still being examined.
        std::vector<GameObject*> covering;
        for (const engine::SpriteRenderer* art :
             placed.object->getComponentsInChildren<engine::SpriteRenderer>(true)) {
            const Box box = spriteBox(*art);
            if (art->sortingOrder() >= kStandingDecorationOrder &&
                std::any_of(badges.begin(), badges.end(),
                            [&](const Box& badge) { return overlap(box, badge, kMarkerClearance); })) {
                covering.push_back(&art->gameObject());
            }
        }
        for (GameObject* object : covering) {
            removeNow(*object);
        }
    }
}

void GenerateRoad::DrawRoad() {
    engine::World& w = world();
    engine::Random& random = w.random();
    if (GCC) {
        GCC->cityInfoIndex = GetCityInfoIndex();
    }
    // The holders come first, because the placing methods below use them as parents without a null
    // check.
    PickUpPoints = w.createObject("Pick Up Points");
    DropOffPoints = w.createObject("Drop Off Points");
    Crossings = w.createObject("Crossings");
    Decorations = w.createObject("Decos");
    EnemyCarsContainer = w.createObject("Enemy Cars");
    if (LG) {
        RoadTypes = LG->RoadType;
        crossingIndex = LG->crossingIndex;
    }

    record_ = {};
    Build build;
    build.markerLeft = random.range(0, 2) == 1;

    // The start pieces get no parent, so loops over this transform's children do not see them;
    // that is why roadLines adds their stretch from record_.
    GameObject& start1 = w.instantiate(*Roads[0]);
    start1.transform().setPosition({0, 0, 0});
    if (PathPoints* points = start1.getComponent<PathPoints>()) {
        points->DestroyTheFollowPath();
    }
    start1.setName("Initial Road 1");
    record_.startPieces.emplace_back(start1);
    placeInitialMarker(build, start1);
    GameObject& start2 = w.instantiate(*Roads[0]);
    start2.transform().setPosition({0, -8.32f, 0});
    if (PathPoints* points = start2.getComponent<PathPoints>()) {
        points->DestroyTheFollowPath();
    }
    start2.setName("Initial Road 2");
    record_.startPieces.emplace_back(start2);

    build.alternation = random.range(0, 2);

    // The tables are read in step, so the shorter one sets the number of pieces.
    const std::size_t count = std::min(RoadTypes.size(), crossingIndex.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int L = RoadTypes[i];
        const int code = crossingIndex[i];
        const int previousType = i > 0 ? RoadTypes[i - 1] : 0;
        // A connector goes in only where a turn follows a piece that is not one. Types 0, 4, 5 get
        // piece 8 before the 4 and nothing before the 5.
        if (isTurnType(L) && !isTurnType(previousType)) {
            if (const Template* connector = templateAt(Roads, connectorFor(L))) {
                previousRoad = chainPiece(*connector, connectorFor(L), BuildRecord::PieceKind::Connector);
            }
        }
        const Template* road = templateAt(Roads, L);
        // An entry without a template is skipped together with its code. previousRoad is
        // unchanged, so the next piece joins the last one built and no gap appears.
        if (!road) {
            continue;
        }
        GameObject& piece =
            i > 0 ? chainPiece(*road, L, BuildRecord::PieceKind::Table) : w.instantiate(*road, &transform());
        // The first table piece is not chained; it keeps the position it was created with, raised
        // by initialGapY. Its record entry is added by hand, since chainPiece normally does that.
        if (i == 0) {
            record_.pieces.push_back({L, BuildRecord::PieceKind::Table});
            piece.transform().setPosition(piece.transform().position() + Vec3{0, initialGapY, 0});
        }
        if (L == 46 || L == 47 || L == 48) {
            placeCrossing(piece, -1, code, 0);
        }
        placeEntryMarkers(build, i, piece);
        // Must be set before the next round, because chainPiece measures from it.
        previousRoad = piece;
        placeDecoration(piece, L, code);
        placeCodeCrossing(build, piece, L, code);
        // Comes after the crossing steps, so that placeDropOff raises RoadSegment only once this
        // piece's crossings have been filed.
        if (code == 3) {
            placePickUp(build, piece, L);
        } else if (code == 4) {
            placeDropOff(build, piece, L);
        }
    }

    // The order matters: bridges need the placement chosen here and the complete chain, and the
    // markers are cleared last, when nothing more is added that could cover them.
    placeLastDestination(build);
    placeBridges();
    keepMarkersClear();
    // Sampled with the level: the taxi and the camera read each piece's path when they reach it.
    for (engine::Transform* piece : transform().children()) {
        const PathPoints* points = piece->gameObject().getComponent<PathPoints>();
        if (FollowPath* path = points ? points->m_pathController.get() : nullptr) {
            path->berzierPoints();
        }
    }

    // Called after the chain is finished, when the pick-up and drop-off lists have been filled,
    // the final drop-off included.
    if (MS) {
        MS->SpawnMen();
    }
    // Just segment 0 is started from here, after the delay or at once when there is none; the
    // other segments wait for their own call.
    if (TrafficDelay > 0) {
        invoke("SpawnCarForSegment", TrafficDelay, [this] { SpawnCarForSegment(0); });
    } else {
        SpawnCarForSegment(0);
    }
}
