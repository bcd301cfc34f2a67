// Every crossing of every table level, as built from the content: each street lane runs across its road
// piece and ends in a destroyer area, each railway track crosses its piece, nothing starts or ends on the
// road, no lane or track runs across another stretch of it, and cars come out far enough from the road.

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "tests/level/content_fixture.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/TrainSpwaner.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace {

using engine::Vec3;
using Polyline = std::vector<Vec3>;

using content_test::kSourceRoot;

/// Half the road's width, kerb to kerb.
constexpr float kRoadHalf = 1.5f;
/// Half the length and width of the largest car and of a train.
constexpr float kCarHalf = 1.25f, kCarHalfWidth = 0.61f;
constexpr float kTrainHalf = 2.5f, kTrainHalfWidth = 0.75f;
/// Seconds a car that has just come out drives at its top speed before it reaches the road.
constexpr float kSightSeconds = 0.35f;

float cross(Vec3 a, Vec3 b) {
    return a.x * b.y - a.y * b.x;
}

bool segmentsMeet(Vec3 p, Vec3 p2, Vec3 q, Vec3 q2) {
    const Vec3 r = p2 - p, s = q2 - q;
    const float d = cross(r, s);
    if (std::abs(d) < 1e-9f) {
        return false;
    }
    const float t = cross(q - p, s) / d, u = cross(q - p, r) / d;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

bool crosses(const Polyline& a, const Polyline& b) {
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            if (segmentsMeet(a[i], a[i + 1], b[j], b[j + 1])) {
                return true;
            }
        }
    }
    return false;
}

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.lengthSquared();
    const float t = len2 > 0 ? std::clamp(engine::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return engine::distance(p, a + ab * t);
}

float distanceToRoad(Vec3 p, const std::vector<Polyline>& road) {
    float best = std::numeric_limits<float>::max();
    for (const Polyline& line : road) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
        }
    }
    return best;
}

/// How far a vehicle's body (centre, direction of travel, half sizes) stays from the road's edge.
float clearance(Vec3 centre, Vec3 direction, float halfLength, float halfWidth,
                const std::vector<Polyline>& road) {
    float best = std::numeric_limits<float>::max();
    for (int k = -5; k <= 5; ++k) {
        const Vec3 p = centre + direction * (halfLength * static_cast<float>(k) / 5.0f);
        best = std::min(best, distanceToRoad(p, road) - kRoadHalf - halfWidth);
    }
    return best;
}

/// How far the front half of a vehicle's body stays from the road's edge while it drives the first `reach`
/// units of `travel` from its start.
float clearanceAhead(const Polyline& travel, float reach, const std::vector<Polyline>& road) {
    float best = std::numeric_limits<float>::max();
    float done = 0;
    for (std::size_t i = 0; i + 1 < travel.size() && done <= reach; ++i) {
        const Vec3 leg = travel[i + 1] - travel[i];
        const float length = leg.length();
        for (float d = 0; d < length && done + d <= reach; d += 0.25f) {
            best = std::min(best,
                            distanceToRoad(travel[i] + leg * (d / length), road) - kRoadHalf - kCarHalfWidth);
        }
        done += length;
    }
    return best;
}

/// How far a street's end mound may reach over the edge of a road's asphalt: the taxi, 1.2 wide in
/// the middle of the road's 3, stays clear of it.
constexpr float kMoundOverEdge = 0.5f;

engine::GameObject* childNamed(engine::GameObject& parent, const std::string& name) {
    for (engine::Transform* child : parent.transform().children()) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

class TrafficContentTest : public content_test::ContentFixture {
protected:
};

TEST_F(TrafficContentTest, TrafficFilesLoadWithoutFaults) {
    for (const std::string& message : errors_->messages()) {
        if (message.find("crossings.json") != std::string::npos ||
            message.find("traffic_cars.json") != std::string::npos ||
            message.find("cars/") != std::string::npos || message.find("crossings/") != std::string::npos) {
            ADD_FAILURE() << message;
        }
    }
    ContentErrors checks;
    content_->check(checks);
    for (const std::string& message : checks.messages()) {
        if (message.find("\"cars/") != std::string::npos ||
            message.find("\"crossings/") != std::string::npos) {
            ADD_FAILURE() << message;
        }
    }
    EXPECT_EQ(content_->crossings.size(), 43u);
}

TEST_F(TrafficContentTest, EveryLaneOfEveryLevelCrossesItsPieceAndEndsInADestroyer) {
    std::set<int> templatesSeen;
    int lanes = 0, tracks = 0, pathLanes = 0, flyovers = 0, streetEnds = 0;
    // Codes 39 and 40 choose between two templates at random: a few seeds meet both.
    for (std::uint64_t seed : {1u, 5u, 9u})
        for (int level = 1; level <= 60; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            engine::prefs().setInt("CurrentLevel", level);
            engine::World world(engine::World::Options{.seed = seed});
            GameManager& manager = buildLevelScene(world, *content_);
            world.step(1.0f / 60.0f);
            const GenerateRoad& road = *manager.RG;
            std::vector<Polyline> pieces;
            std::vector<engine::Transform*> pieceObjects;
            for (engine::Transform* child : road.transform().children()) {
                const PathPoints* points = child->gameObject().getComponent<PathPoints>();
                ASSERT_TRUE(points && points->m_pathController);
                FollowPath& path = *points->m_pathController;
                pieces.push_back(path.GetBerzierPoints(path.segmentsForCurve));
                pieceObjects.push_back(child);
            }
            for (const auto& placed : road.record().crossings) {
                ASSERT_TRUE(placed.object);
                engine::GameObject& crossing = *placed.object;
                templatesSeen.insert(placed.templateIndex);
                const std::string where = crossing.name() + " (code " + std::to_string(placed.code) + ")";
                SCOPED_TRACE(where);
                std::size_t own = 0;
                float nearest = std::numeric_limits<float>::max();
                for (std::size_t i = 0; i < pieceObjects.size(); ++i) {
                    const float d =
                        engine::distance(pieceObjects[i]->position(), crossing.transform().position());
                    if (d < nearest) {
                        nearest = d;
                        own = i;
                    }
                }
                const Polyline& piece = pieces[own];
                // Cross traffic cuts across its own stretch of road only, never a later or earlier one.
                auto crossesAnotherStretch = [&](const Polyline& travel) {
                    for (std::size_t j = 0; j < pieces.size(); ++j) {
                        if ((j + 1 < own || j > own + 1) && crosses(travel, pieces[j])) {
                            return true;
                        }
                    }
                    return false;
                };
                auto* control = crossing.getComponent<CrossingControl>();
                ASSERT_NE(control, nullptr);
                // A cross street runs under a mound at either end, drawn over the traffic: it never comes
                // near where the taxi drives (it may touch a road's edge where a street ends at one).
                for (engine::Transform* part : crossing.transform().children()) {
                    if (part->gameObject().name() != "Street End") {
                        continue;
                    }
                    ++streetEnds;
                    const auto* mound = part->gameObject().getComponent<engine::SpriteRenderer>();
                    ASSERT_TRUE(mound && mound->sprite);
                    const engine::Vec2 half = mound->sprite.size() * 0.5f;
                    // The nearest point of a road lies on the mound's outline.
                    float onRoad = 0;
                    const auto at = [&](float u, float v) {
                        const Vec3 p = part->position() + part->right() * u + part->up() * v;
                        onRoad = std::max(onRoad, kRoadHalf - distanceToRoad(p, pieces));
                    };
                    for (float u = -half.x; u <= half.x; u += 0.1f) {
                        at(u, -half.y);
                        at(u, half.y);
                    }
                    for (float v = -half.y; v <= half.y; v += 0.1f) {
                        at(-half.x, v);
                        at(half.x, v);
                    }
                    EXPECT_LE(onRoad, kMoundOverEdge)
                        << "a street's end lies " << onRoad << " over the road's asphalt";
                }
                if (TrainSpwaner* trains = control->TS.get()) {
                    ++tracks;
                    const Vec3 s = trains->transform().position();
                    const Vec3 direction = EnemyCarControl::directionFor(trains->transform().rotation());
                    engine::GameObject* destroyer = childNamed(crossing, "Destroyer 0");
                    ASSERT_NE(destroyer, nullptr);
                    EXPECT_EQ(destroyer->tag(), "EnemyCarDestroyer");
                    const Vec3 e = destroyer->transform().position();
                    EXPECT_NEAR(cross(e - s, direction), 0, 0.05f) << "the destroyer is off the track";
                    EXPECT_GT(engine::dot(e - s, direction), 0) << "the destroyer is behind the spawn point";
                    const Vec3 start = TrainSpwaner::startPosition(s, trains->rotation);
                    EXPECT_NEAR(engine::dot((s - start).normalized(), direction), 1, 1e-3f)
                        << "trains start behind their spawn point";
                    EXPECT_TRUE(crosses({start, e}, piece)) << "the track misses its piece";
                    EXPECT_FALSE(crossesAnotherStretch({start, e})) << "the track crosses another stretch";
                    EXPECT_GT(clearance(start, direction, kTrainHalf, kTrainHalfWidth, pieces), 0)
                        << "a train starts on the road";
                    EXPECT_GT(distanceToRoad(e, pieces), kRoadHalf) << "trains leave on the road";
                    continue;
                }
                ASSERT_FALSE(control->CarSpawners.empty());
                for (const auto& ref : control->CarSpawners) {
                    ASSERT_TRUE(ref);
                    CarSpawner& lane = *ref;
                    ++lanes;
                    const std::string name = lane.gameObject().name();
                    engine::GameObject* destroyer =
                        childNamed(crossing, "Destroyer " + name.substr(name.rfind(' ') + 1));
                    ASSERT_NE(destroyer, nullptr) << name;
                    EXPECT_EQ(destroyer->tag(), "EnemyCarDestroyer");
                    EXPECT_GE(lane.spawnRange, 9);
                    const Vec3 s = lane.transform().position();
                    const Vec3 e = destroyer->transform().position();
                    Polyline travel;
                    if (lane.followPath) {
                        ++pathLanes;
                        ASSERT_TRUE(lane.m_pathController);
                        FollowPath& path = *lane.m_pathController;
                        travel = path.GetBerzierPoints(path.segmentsForCurve);
                        EXPECT_LT(engine::distance(travel.front(), s), 0.05f)
                            << name << " starts off its path";
                        EXPECT_LT(engine::distance(travel.back(), e), 0.05f)
                            << name << " ends outside its destroyer";
                    } else {
                        const Vec3 direction = EnemyCarControl::directionFor(lane.transform().rotation());
                        EXPECT_NEAR(cross(e - s, direction), 0, 0.05f) << name << ": destroyer off the lane";
                        EXPECT_GT(engine::dot(e - s, direction), 0)
                            << name << ": destroyer behind the spawn point";
                        travel = {s, e};
                    }
                    flyovers += lane.isFlyOver ? 1 : 0;
                    EXPECT_TRUE(crosses(travel, piece)) << name << " does not cross its piece";
                    EXPECT_FALSE(crossesAnotherStretch(travel)) << name << " crosses another stretch";
                    const Vec3 heading = (travel[1] - travel[0]).normalized();
                    EXPECT_GT(clearance(s, heading, kCarHalf, kCarHalfWidth, pieces), 0)
                        << name << " spawns on the road";
                    EXPECT_GT(distanceToRoad(e, pieces), kRoadHalf) << name << " ends on the road";
                    // A car that comes out must be seen before it is on the road. Template 4 is boxed in by
                    // other stretches of road on both sides of its hairpin in several levels.
                    if (placed.templateIndex != 4) {
                        EXPECT_GT(clearanceAhead(travel, kSightSeconds * lane.MaxCarSpeed + kCarHalf, pieces),
                                  0)
                            << name << " comes out too close to the road";
                    }
                }
            }
        }
    // The table uses every template but the three spare ones.
    for (int k = 0; k < 43; ++k) {
        if (k != 5 && k != 11 && k != 36) {
            EXPECT_TRUE(templatesSeen.count(k) == 1) << "template " << k << " is never placed";
        }
    }
    EXPECT_GT(tracks, 40);
    EXPECT_GT(pathLanes, 10);
    EXPECT_GT(flyovers, 10);
    EXPECT_GT(lanes, 1000);
    EXPECT_GT(streetEnds, 1000);
}

} // namespace

// The game gets harder: from level 10 on every crossing's gaps shrink with the saved level, the same
// share on each of its lanes, down to where they stay from level 60 on; a lane's shortest gap never
// below 2.1 s (or its own when shorter); the hairpin streets, the commonest streets up the screen
// and the railways across a road up the screen keep theirs.
TEST_F(TrafficContentTest, GapsShrinkWithTheLevel) {
    /// Shortest and longest gap of each lane, or of the train line.
    struct Gaps {
        std::vector<std::pair<float, float>> lines;
    };
    const auto gapsAt = [&](std::size_t k, int level) {
        engine::prefs().setInt("CurrentLevel", level);
        engine::World world(engine::World::Options{.seed = 1});
        engine::GameObject& crossing = world.instantiate(content_->crossings[k]);
        Gaps gaps;
        const auto* control = crossing.getComponentInChildren<CrossingControl>(true);
        if (control && control->TS) {
            gaps.lines.emplace_back(control->TS->spawnRateMin, control->TS->SpawnRateMax);
        } else if (control) {
            for (const auto& lane : control->CarSpawners) {
                gaps.lines.emplace_back(lane->spawnRateMin, lane->SpawnRateMax);
            }
        }
        return gaps;
    };
    int shrunk = 0;
    for (std::size_t k = 0; k < content_->crossings.size(); ++k) {
        SCOPED_TRACE("template " + std::to_string(k));
        const Gaps own = gapsAt(k, 1);
        EXPECT_EQ(gapsAt(k, 10).lines, own.lines);
        Gaps before = own;
        for (const int level : {11, 20, 35, 50, 60}) {
            const Gaps now = gapsAt(k, level);
            ASSERT_EQ(now.lines.size(), own.lines.size());
            for (std::size_t i = 0; i < own.lines.size(); ++i) {
                EXPECT_LE(now.lines[i].first, before.lines[i].first + 1e-5f) << "level " << level;
                EXPECT_GE(now.lines[i].first, std::min(own.lines[i].first, 2.1f) - 1e-4f)
                    << "level " << level;
                // The lane keeps the ratio of its gaps.
                EXPECT_NEAR(now.lines[i].second * own.lines[i].first,
                            own.lines[i].second * now.lines[i].first, 1e-3f);
            }
            before = now;
        }
        EXPECT_EQ(gapsAt(k, 70).lines, gapsAt(k, 60).lines);
        shrunk += gapsAt(k, 60).lines != own.lines ? 1 : 0;
    }
    // A plain street and a railway up the screen get denser; the hairpin street 4 keeps its gaps.
    EXPECT_LT(gapsAt(0, 60).lines[0].first, gapsAt(0, 1).lines[0].first);
    EXPECT_LT(gapsAt(41, 60).lines[0].first, gapsAt(41, 1).lines[0].first);
    EXPECT_EQ(gapsAt(4, 60).lines, gapsAt(4, 1).lines);
    EXPECT_GT(shrunk, 20);
}

// Every railway's trains run at 4 to 6 units a second; the lines that a road up the screen crosses
// sideways warn with their lights instead of slower trains (RailwayLightsTest).
TEST_F(TrafficContentTest, TrainsRunAtFourToSixUnitsASecond) {
    int lines = 0;
    for (std::size_t k = 0; k < content_->crossings.size(); ++k) {
        engine::World world(engine::World::Options{.seed = 1});
        engine::GameObject& crossing = world.instantiate(content_->crossings[k]);
        const auto* control = crossing.getComponentInChildren<CrossingControl>(true);
        if (!control || !control->TS) {
            continue;
        }
        SCOPED_TRACE("template " + std::to_string(k));
        ++lines;
        EXPECT_GE(control->TS->MinCarSpeed, 4.0f);
        EXPECT_LE(control->TS->MaxCarSpeed, 6.0f);
        EXPECT_LE(control->TS->MinCarSpeed, control->TS->MaxCarSpeed);
    }
    EXPECT_EQ(lines, 4);
}
