// What the player sees of what is coming, on the game scene as the game builds it, at 9:16, 1:2 and 3:4:
// the followed taxi sits in the lower third with the road ahead in view and uncovered, every crossing
// is in view and uncovered while the taxi still has two seconds of slow roll to go, and every vehicle
// that can reach the taxi's way is in sight long enough to react to it (a train, or its crossing's
// flashing lights) while the taxi rolls towards it, the view leading as the camera has it then (not as
// it settles: after a turn it catches up).

#include "engine/render/sprite_renderer.h"
#include "scene_view.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/RailwayLights.h"
#include "traffic/TrainSpwaner.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace scene_view;

constexpr float kTaxiHalfWidth = 0.6f;
/// The slow roll, and how long before the taxi reaches a crossing the crossing must be in view.
constexpr float kSlowRoll = 2.0f, kCrossingWarning = 2.0f;
/// How long a vehicle must be in sight before it reaches the taxi's way.
constexpr float kVehicleWarning = 1.2f;
/// Road in view and uncovered ahead of the taxi.
constexpr float kRoadAhead = 9.0f;

/// Where a vehicle's travel first reaches the taxi's way, as an arc length along the travel (or -1).
float firstMeeting(const Polyline& travel, const Polyline& road) {
    float done = 0;
    for (std::size_t i = 1; i < travel.size(); ++i) {
        const float length = engine::distance(travel[i - 1], travel[i]);
        for (float d = 0; d < length; d += 0.1f) {
            const Vec3 p = travel[i - 1] + (travel[i] - travel[i - 1]) * (d / length);
            if (engine::distance(p, pointAt(road, arcLengthNearest(road, p))) <= kTaxiHalfWidth) {
                return done + d;
            }
        }
        done += length;
    }
    return -1;
}

/// One vehicle lane of a crossing: its travel from where vehicles come out, its top speed and, on a
/// railway, the warning lights that flash from a train's start.
struct Lane {
    std::string name;
    Polyline travel;
    float topSpeed;
    std::vector<Vec3> lamps;
};

std::vector<Lane> lanesOf(engine::GameObject& crossing) {
    std::vector<Lane> lanes;
    auto* control = crossing.getComponent<CrossingControl>();
    if (!control) {
        return lanes;
    }
    if (TrainSpwaner* trains = control->TS.get()) {
        const Vec3 s = trains->transform().position();
        const Vec3 direction = EnemyCarControl::directionFor(trains->transform().rotation());
        std::vector<Vec3> lamps;
        if (const auto* lights = crossing.getComponent<RailwayLights>()) {
            for (const auto& lamp : lights->lamps) {
                lamps.push_back(lamp->transform().position());
            }
        }
        lanes.push_back({crossing.name() + " track",
                         {TrainSpwaner::startPosition(s, trains->rotation), s + direction * 40},
                         trains->MaxCarSpeed,
                         lamps});
        return lanes;
    }
    for (const auto& ref : control->CarSpawners) {
        CarSpawner* lane = ref.get();
        if (!lane || lane->isFlyOver) {
            continue; // a flyover's cars pass over the taxi
        }
        Polyline travel;
        if (lane->followPath && lane->m_pathController) {
            travel = lane->m_pathController->GetBerzierPoints(lane->m_pathController->segmentsForCurve);
        } else {
            const Vec3 s = lane->transform().position();
            travel = {s, s + EnemyCarControl::directionFor(lane->transform().rotation()) * 40};
        }
        lanes.push_back({lane->gameObject().name(), travel, lane->MaxCarSpeed});
    }
    return lanes;
}

class FramingAtAspect : public SceneViewTest, public ::testing::WithParamInterface<Aspect> {};

TEST_P(FramingAtAspect, ThePlayerSeesWhatIsComing) {
    const Aspect aspect = GetParam();
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE(std::string(aspect.name) + " level " + std::to_string(level));
        const Framing f = startFollowing(level, aspect.width, aspect.height);
        if (HasFatalFailure()) {
            return;
        }
        if (level == 1) {
            // The taxi in the lower third, and the road straight ahead of its front in view and uncovered.
            const float fromTop = (f.halfHeight - f.taxiFromCentre.y) / (2 * f.halfHeight);
            EXPECT_GE(fromTop, 2.0f / 3.0f) << "the taxi sits " << fromTop << " of the height from the top";
            float ahead = 0;
            while (ahead < 2 * f.halfHeight && f.seen({0, ahead, 0}, {}) &&
                   f.seen({-kRoadHalf * 0.5f, ahead, 0}, {}) && f.seen({kRoadHalf * 0.5f, ahead, 0}, {})) {
                ahead += 0.05f;
            }
            EXPECT_GE(ahead, kRoadAhead) << "road in view ahead of the taxi";
        }
        const Polyline way = road();
        const std::vector<View> views = viewsAlong(way, kSlowRoll);
        const auto viewAtRoll = [&](float s) {
            return views[std::min(views.size() - 1,
                                  static_cast<std::size_t>(std::max(s, 0.0f) / (kSlowRoll * kFrame)))];
        };
        for (const auto& placed : GameManager::Instance->RG->record().crossings) {
            engine::GameObject* crossing = placed.object.get();
            ASSERT_NE(crossing, nullptr);
            const float at = arcLengthNearest(way, crossing->transform().position());
            // The taxi's way near the crossing, where its vehicles can meet it.
            Polyline near;
            for (float d = std::max(0.0f, at - 20); d <= at + 20; d += 0.5f) {
                near.push_back(pointAt(way, d));
            }
            for (const Lane& lane : lanesOf(*crossing)) {
                SCOPED_TRACE(lane.name + " (template " + std::to_string(placed.templateIndex) + ")");
                const float meet = firstMeeting(lane.travel, near);
                if (meet < 0) {
                    continue; // a lane that never reaches the taxi's way
                }
                const Vec3 where = pointAt(lane.travel, meet);
                const float s = arcLengthNearest(way, where);
                // The crossing's near edge two seconds of slow roll before the taxi's front gets there.
                const float earlyS = std::max(0.0f, s - kRoadHalf - kTaxiHalf - kSlowRoll * kCrossingWarning);
                const Vec3 early = pointAt(way, earlyS);
                const View earlyView = viewAtRoll(earlyS);
                EXPECT_TRUE(f.seen(where, early, earlyView) &&
                            f.seen(pointAt(way, s - kRoadHalf), early, earlyView))
                    << "crossing at " << at << " not in view two seconds ahead";
                // The taxi rolls to the meeting point as the vehicle gets there at its top speed: how long
                // it (or a train's flashing lights) has been in sight, counted back from the meeting, each
                // moment with the view then.
                float sight = 0;
                while (sight < kVehicleWarning) {
                    const float taxiAt = s - kSlowRoll * sight, travelled = meet - lane.topSpeed * sight;
                    if (taxiAt < 0 || travelled < 0) {
                        break;
                    }
                    const Vec3 taxi = pointAt(way, taxiAt);
                    const View view = viewAtRoll(taxiAt);
                    if (!f.seen(pointAt(lane.travel, travelled), taxi, view) &&
                        std::none_of(lane.lamps.begin(), lane.lamps.end(),
                                     [&](Vec3 lamp) { return f.seen(lamp, taxi, view); })) {
                        break;
                    }
                    sight += kFrame;
                }
                EXPECT_GE(sight + kFrame / 2, kVehicleWarning)
                    << "in sight for " << sight << " s at up to " << lane.topSpeed << " units a second";
            }
        }
    }
}

TEST_P(FramingAtAspect, TheRoadAheadIsInViewWhicheverWayItRuns) {
    // A portrait screen is narrow: on a sideways or downward stretch the view must lead and open up for
    // the taxi to have as much road in view ahead as when it drives up.
    const Aspect aspect = GetParam();
    int stretches = 0;
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE(std::string(aspect.name) + " level " + std::to_string(level));
        const Framing f = startFollowing(level, aspect.width, aspect.height);
        if (HasFatalFailure()) {
            return;
        }
        const Polyline way = road();
        float length = 0;
        for (std::size_t i = 1; i < way.size(); ++i) {
            length += engine::distance(way[i - 1], way[i]);
        }
        float least = 2 * kRoadAhead, leastAt = 0;
        Vec3 leastHeading;
        for (float s = 0; s + 2 * kRoadAhead < length; s += 1) {
            const Vec3 taxi = pointAt(way, s), end = pointAt(way, s + 2 * kRoadAhead);
            const Vec3 heading = (end - taxi).normalized();
            const bool straight = engine::distance(taxi, end) > 2 * kRoadAhead - 0.05f;
            if (!straight || heading.y > 0.5f) {
                continue; // a bend, or the way up the screen (checked at the start of level 1)
            }
            ++stretches;
            const View view = viewAt(way, s);
            float ahead = 0;
            while (ahead < 2 * kRoadAhead && f.seen(pointAt(way, s + kTaxiHalf + ahead), taxi, view)) {
                ahead += 0.05f;
            }
            if (ahead < least) {
                least = ahead;
                leastAt = s;
                leastHeading = heading;
            }
        }
        EXPECT_GE(least, kRoadAhead) << "road in view ahead of the taxi at " << leastAt << ", heading ("
                                     << leastHeading.x << ", " << leastHeading.y << ")";
    }
    EXPECT_GT(stretches, 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingAtAspect,
                         ::testing::Values(Aspect{"9x16", 1080, 1920}, Aspect{"1x2", 1080, 2160},
                                           Aspect{"3x4", 1440, 1920}),
                         [](const auto& param) { return std::string("Aspect") + param.param.name; });

} // namespace
