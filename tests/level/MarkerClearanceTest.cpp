// Over every table level and several seeds: no location marker's badge stands on a crossing's lanes or
// tracks, and no standing decoration covers a badge.
#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/render/geometry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "level/GenerateRoad.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "tests/level/content_fixture.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/TrainSpwaner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace {

using engine::Vec3;
using Polyline = std::vector<Vec3>;

/// Half the width of a car lane or a railway track, and half a badge.
constexpr float kLaneHalf = 0.75f, kBadgeHalf = 0.6f;

// Returns the shortest distance from a point to a polyline. A line with fewer than two points has
// no segment and yields the largest float, which passes a minimum-clearance check.
float distanceToLine(Vec3 p, const Polyline& line) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = line[i], ab = line[i + 1] - line[i];
        const float len2 = ab.lengthSquared();
        // Clamping keeps the nearest point on the segment: for a segment from (0, 0) to (4, 0) and
        // a point at (6, 0), 24 / 16 = 1.5 becomes 1 and the distance is 2. A zero-length segment
        // would divide by zero, so it counts as its start point.
        const float t = len2 > 0 ? std::clamp(engine::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, engine::distance(p, a + ab * t));
    }
    return best;
}

/// Where the crossing's vehicles run: each lane or track from its start to its destroyer.
std::vector<Polyline> lanesOf(engine::GameObject& crossing) {
    std::vector<Polyline> lanes;
    auto* control = crossing.getComponent<CrossingControl>();
    if (!control) {
        return lanes;
    }
    // A crossing with a train spawner is treated as a railway: it gives at most one track, and its
    // car spawners are not looked at.
    if (TrainSpwaner* trains = control->TS.get()) {
        if (engine::GameObject* end = crossing.transform().findDescendant("Destroyer 0")) {
            const Vec3 s = trains->transform().position();
            lanes.push_back({TrainSpwaner::startPosition(s, trains->rotation), end->transform().position()});
        }
        return lanes;
    }
    for (const auto& ref : control->CarSpawners) {
        CarSpawner& lane = *ref;
        // A lane that follows a path is sampled along its curve, since a straight line between its
        // ends would miss the bend.
        if (lane.followPath && lane.m_pathController) {
            FollowPath& path = *lane.m_pathController;
            lanes.push_back(path.GetBerzierPoints(path.segmentsForCurve));
            continue;
        }
        const std::string name = lane.gameObject().name();
        // A straight lane is matched to its end by the text after the last space, so a spawner
        // whose name ends in " 2" looks for "Destroyer 2". Renaming either object drops the lane
        // from the check without an error.
        if (engine::GameObject* end =
                crossing.transform().findDescendant("Destroyer " + name.substr(name.rfind(' ') + 1))) {
            lanes.push_back({lane.transform().position(), end->transform().position()});
        }
    }
    return lanes;
}

// An axis-aligned rectangle in world units, with the smaller corner first; overlap relies on that
// order.
struct Box {
    float x0, y0, x1, y1;
};

// Transforms the four sprite corners, taken relative to the pivot, and keeps their extremes.
// Rotated art therefore gets the box around it, which is larger than the art itself.
Box boxOf(const engine::SpriteRenderer& art) {
    const engine::Affine2 m = engine::objectToWorld(art.transform());
    const engine::Vec2 size = art.sprite.size(), pivot = art.sprite.pivot();
    // Starts inside out, so the first corner replaces all four limits.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float u : {0.0f, 1.0f}) {
        for (float v : {0.0f, 1.0f}) {
            const engine::Vec2 p = m.apply({(u - pivot.x) * size.x, (v - pivot.y) * size.y});
            b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
        }
    }
    return b;
}

// The comparisons are strict, so boxes that merely share an edge do not count as overlapping.
bool overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

using MarkerClearanceTest = content_test::ContentFixture;

TEST_F(MarkerClearanceTest, BadgesStayOffCrossingsAndUncoveredByDecorations) {
    int badgesChecked = 0, lanesChecked = 0, decorationsChecked = 0;
    // Six seeds over 60 levels make 360 builds, each in a fresh world so that nothing carries over
    // from the level before.
    for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u})
        for (int level = 1; level <= 60; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            engine::World world(engine::World::Options{.seed = seed});
            GameManager& manager = buildLevel(world, level);
            const GenerateRoad& road = *manager.RG;
            std::vector<Polyline> lanes;
            for (const auto& placed : road.record().crossings) {
                for (Polyline& lane : lanesOf(*placed.object)) {
                    lanes.push_back(std::move(lane));
                }
            }
            std::vector<const engine::SpriteRenderer*> standing;
            for (const auto& placed : road.record().decorations) {
                // Skips records whose object is gone and templates above index 3; the sorting
                // order test below then keeps only the art drawn from order 4 up.
                if (!placed.object || placed.templateIndex > 3) {
                    continue;
                }
                for (const auto* art : placed.object->getComponentsInChildren<engine::SpriteRenderer>()) {
                    if (art->sortingOrder() >= 4) {
                        standing.push_back(art);
                    }
                }
            }
            lanesChecked += static_cast<int>(lanes.size());
            decorationsChecked += static_cast<int>(standing.size());
            for (engine::Transform* child : manager.LoGe->transform().children()) {
                const auto* marker = child->gameObject().getComponent<LocationControl>();
                if (!marker || !marker->LocationIndiator) {
                    continue;
                }
                ++badgesChecked;
                const engine::SpriteRenderer& badge = *marker->LocationIndiator;
                const Vec3 at = badge.transform().position();
                const std::string name = marker->locationText ? marker->locationText->text : "";
                for (const Polyline& lane : lanes) {
                    // The badge's centre must be more than 0.75 + 0.6 = 1.35 from the lane's
                    // middle line, so badge and lane do not touch.
                    EXPECT_GT(distanceToLine(at, lane), kLaneHalf + kBadgeHalf)
                        << "marker " << name << " at (" << at.x << ", " << at.y << ") stands on a lane";
                }
                for (const auto* art : standing) {
                    EXPECT_FALSE(overlap(boxOf(badge), boxOf(*art)))
                        << art->gameObject().name() << " covers marker " << name << " at (" << at.x << ", "
                        << at.y << ")";
                }
            }
        }
    // The loops above pass trivially when they find nothing. These floors make the test fail if a
    // lookup stops finding markers, lanes or decorations.
    EXPECT_GT(badgesChecked, 2000);
    EXPECT_GT(lanesChecked, 2000);
    EXPECT_GT(decorationsChecked, 200);
}

/// The road's centre line: each piece's path (the two start pieces keep none and carry no crossing).
std::vector<Polyline> roadOf(const GenerateRoad& road) {
    std::vector<Polyline> lines;
    for (const engine::Transform* piece : road.transform().children()) {
        const auto* points = piece->gameObject().getComponent<PathPoints>();
        // Tests the component before reading its path, so a piece lacking either one is left out.
        if (const FollowPath* path = points ? points->m_pathController.get() : nullptr) {
            lines.push_back(path->samplePoints());
        }
    }
    return lines;
}

/// Distance from the road and the side (true for left of the driving direction) of a point.
std::pair<float, bool> placeBeside(const std::vector<Polyline>& road, Vec3 p) {
    // With no usable segment the result is the largest float and false.
    float best = std::numeric_limits<float>::max();
    bool left = false;
    for (const Polyline& line : road) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec3 a = line[i], ab = line[i + 1] - line[i];
            const float len2 = ab.lengthSquared();
            // Repeated sample points have no direction and would divide by zero below.
            if (len2 <= 0) {
                continue;
            }
            const Vec3 at = a + ab * std::clamp(engine::dot(p - a, ab) / len2, 0.0f, 1.0f);
            if (const float d = engine::distance(p, at); d < best) {
                best = d;
                // The sign of the cross product tells the side: driving up along (0, 1), a point
                // one unit to the left gives 0 - 1 * -1 = 1, which is positive. On equal distances
                // the earlier segment decides, because only a smaller one replaces it.
                left = ab.x * (p.y - at.y) - ab.y * (p.x - at.x) > 0;
            }
        }
    }
    return {best, left};
}

// Every marker the level's rules make is there, in the order made (so it takes its own name); one that
// stood on a crossing was moved beside the road on its own side, no nearer the road.
TEST_F(MarkerClearanceTest, CrowdedMarkersMoveAndKeepTheirNames) {
    int markers = 0, moved = 0;
    for (std::uint64_t seed : {1u, 2u, 3u})
        for (int level = 1; level <= 60; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            engine::World world(engine::World::Options{.seed = seed});
            GameManager& manager = buildLevel(world, level);
            const GenerateRoad& road = *manager.RG;
            std::vector<const engine::GameObject*> present;
            // Collects the generator's direct children in child order, the order that the
            // comparison below depends on.
            for (engine::Transform* child : manager.LoGe->transform().children()) {
                if (child->gameObject().getComponent<LocationControl>()) {
                    present.push_back(&child->gameObject());
                }
            }
            std::vector<const engine::GameObject*> made;
            for (const auto& marker : road.record().markers) {
                made.push_back(marker.get());
            }
            // Comparing addresses in sequence catches a marker that was removed, added or
            // reordered, not just a changed count.
            EXPECT_EQ(present, made);
            markers += static_cast<int>(made.size());
            const std::vector<Polyline> centre = roadOf(road);
            for (const auto& move : road.record().movedMarkers) {
                // Has to stop the test here, because the marker is dereferenced next.
                ASSERT_TRUE(move.marker);
                ++moved;
                const Vec3 to =
                    move.marker->getComponent<LocationControl>()->LocationIndiator->transform().position();
                // Both points are measured against the same centre lines, so a difference comes
                // from the move alone.
                const auto [before, sideBefore] = placeBeside(centre, move.from);
                const auto [after, sideAfter] = placeBeside(centre, to);
                EXPECT_EQ(sideAfter, sideBefore) << "from (" << move.from.x << ", " << move.from.y << ")";
                // A marker that stood 2.0 from the road may end between 1.9 and 3.6 from it; the
                // 0.1 allows for the path being sampled into straight pieces.
                EXPECT_GE(after, before - 0.1f) << "no nearer the road";
                EXPECT_LE(after, before + 1.6f) << "still beside it";
            }
        }
    EXPECT_GT(markers, 1000);
    EXPECT_GT(moved, 10) << "the sample holds crowded markers";
}

} // namespace
