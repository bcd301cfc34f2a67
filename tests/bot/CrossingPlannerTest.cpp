#include "bot/AutoPlayer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using Plan = CrossingPlanner::Plan;
using Vehicle = CrossingPlanner::Vehicle;

/// Beyond the default horizon of four seconds and its tail of two: no contact.
constexpr float kNever = 4 + 2 + 1;

/// A taxi driving up the y axis from the origin, with a car-sized box.
CrossingPlanner::Taxi taxiAt(float speed) {
    CrossingPlanner::Taxi taxi;
    for (int y = 0; y <= 120; y += 2) {
        taxi.path.push_back({0, static_cast<float>(y), 0});
    }
    taxi.speed = speed;
    taxi.halfX = 0.5f;
    taxi.halfY = 1.05f;
    return taxi;
}

/// A car of a cross lane at height `y`, at `x`, driving along x at `vx`.
Vehicle crossCar(float x, float y, float vx) {
    Vehicle car;
    car.box.centre = {x, y, 0};
    car.box.axisX = {0, vx > 0 ? -1.0f : 1.0f, 0};
    car.box.axisY = {vx > 0 ? 1.0f : -1.0f, 0, 0};
    car.box.halfX = 0.5f;
    car.box.halfY = 1.05f;
    car.velocity = {vx, 0, 0};
    return car;
}

// Whether the planner holds on all the way at a crossing ahead, for a table of traffic.
TEST(CrossingPlannerTest, HoldsOnWhenTheWayIsClearAndNotWhenACarIsAboutToCross) {
    const CrossingPlanner planner;
    struct Case {
        const char* what;
        float speed;
        std::vector<Vehicle> traffic;
        bool holdOn;
    };
    const std::vector<Case> cases{
        {"empty road", 2, {}, true},
        {"a car that has crossed already", 8, {crossCar(4, 10, 4)}, true},
        {"a car far off in its lane", 8, {crossCar(-30, 10, 4)}, true},
        // At top pace the taxi reaches the lane in about a second, just as this car does.
        {"a car reaching the road with the taxi", 8, {crossCar(-5, 10, 4.5f)}, false},
        // Standing still the taxi waits for a car passing right in front of it.
        {"a car passing in front of a standing taxi", 0, {crossCar(-2, 3, 4)}, false},
    };
    for (const Case& c : cases) {
        const Plan plan = planner.choose(taxiAt(c.speed), c.traffic);
        EXPECT_EQ(plan.holdFirst && plan.switchAt > kNever, c.holdOn) << c.what;
    }
}

// The chosen plan really is clear of the car, and holding on would not be.
TEST(CrossingPlannerTest, ChosenPlanIsClearWhereHoldingOnHitsTheCar) {
    const CrossingPlanner planner;
    const auto taxi = taxiAt(8);
    const std::vector<Vehicle> traffic{crossCar(-5, 10, 4.5f)};
    const auto hold = planner.firstContact(taxi, traffic, Plan{true, 1e9f});
    EXPECT_LT(hold.seen, kNever);
    const Plan chosen = planner.choose(taxi, traffic);
    EXPECT_GE(planner.firstContact(taxi, traffic, chosen).seen, kNever);
}

// A lane's stream blocks the lane from its delay on: going through before it is clear, lingering is not.
TEST(CrossingPlannerTest, StreamBlocksItsLaneOnceItsDelayHasPassed) {
    const CrossingPlanner planner;
    auto lane = [](float y) {
        Vehicle stream = crossCar(-8, y, 5);
        stream.stream = true;
        stream.delay = 1.0f;
        return stream;
    };
    EXPECT_GE(planner.firstContact(taxiAt(15), {lane(10)}, Plan{true, 1e9f}).stream, kNever)
        << "through the lane before anything can come out";
    const auto creep = planner.firstContact(taxiAt(2), {lane(5)}, Plan{false, 1e9f});
    EXPECT_LT(creep.stream, kNever) << "rolling into the lane after the delay";
    EXPECT_GE(creep.seen, kNever);
    EXPECT_GT(creep.stream, 1.0f);
}

// A lane that may let a car out at any moment is crossed at pace: crawling through it puts the first
// moment in its way off but stays there longer.
TEST(CrossingPlannerTest, CrossesAnOpenLaneAtPaceRatherThanCrawling) {
    const CrossingPlanner planner;
    Vehicle stream = crossCar(-3, 12, 5);
    stream.stream = true;
    const auto taxi = taxiAt(8);
    const auto hold = planner.firstContact(taxi, {stream}, Plan{true, 1e9f});
    const auto crawl = planner.firstContact(taxi, {stream}, Plan{false, 1e9f});
    ASSERT_LT(hold.stream, kNever);
    EXPECT_GT(crawl.stream, hold.stream);
    EXPECT_LT(hold.exposed, crawl.exposed);
    const Plan plan = planner.choose(taxi, {stream});
    EXPECT_TRUE(plan.holdFirst && plan.switchAt > kNever);
}

// The taxi walks its path point by point and spends the step that reaches a point there; the planner
// walks it the same way. At a steady 18 units/s on points 0.3 apart the taxi covers a point every other
// step, half the pace of a smooth ride, so it meets a parked car twice as late.
TEST(CrossingPlannerTest, WalksThePathPointByPointLikeTheTaxi) {
    CrossingPlanner::Tuning steady;
    steady.accelerate = 0;
    steady.margin = steady.marginPerSecond = 0;
    const CrossingPlanner planner(steady);
    CrossingPlanner::Taxi taxi;
    for (int i = 0; i <= 400; ++i) {
        taxi.path.push_back({0, 0.3f * static_cast<float>(i), 0});
    }
    taxi.speed = 18;
    taxi.halfY = 1;
    Vehicle parked;
    parked.box.centre = {0, 11.5f, 0};
    // Nose to nose after 10 units: 0.56 s of a smooth ride, about 1.1 s of the taxi's walk.
    const float contact = planner.firstContact(taxi, {parked}, Plan{true, 1e9f}).seen;
    EXPECT_GT(contact, 1.0f);
    EXPECT_LT(contact, 1.25f);
}

/// The contacts of a plan worked out the plain way: every vehicle at every look, the taxi walked from
/// the start, nothing shared or left out.
CrossingPlanner::Contact plainContact(const CrossingPlanner::Taxi& taxi, const std::vector<Vehicle>& vehicles,
                                      const Plan& plan) {
    const CrossingPlanner::Tuning k;
    const float never = k.horizon + k.tail + 1;
    const float dt = 1.0f / 60.0f;
    CrossingPlanner::Contact contact{never, never};
    engine::Vec3 from = taxi.path[0];
    std::size_t next = 1;
    float along = 0, speed = taxi.speed, t = 0;
    // A look every three steps, as many as fit in the horizon and its tail.
    const int looks = static_cast<int>((k.horizon + k.tail) / (dt * 3));
    for (int look = 0; look <= looks; ++look) {
        // The heading of the leg being driven (every leg of these paths is longer than zero).
        const engine::Vec3 d = (next < taxi.path.size() ? taxi.path[next] - from
                                                        : taxi.path.back() - taxi.path[taxi.path.size() - 2]);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        CrossingPlanner::Box self;
        self.axisY = {d.x / len, d.y / len, 0};
        self.axisX = {self.axisY.y, -self.axisY.x, 0};
        const float margin = k.margin + k.marginPerSecond * t;
        const engine::Vec3 at = next < taxi.path.size() ? engine::lerp(from, taxi.path[next], along) : from;
        self.centre = at + self.axisX * taxi.offset.x + self.axisY * taxi.offset.y;
        self.halfX = taxi.halfX + margin;
        self.halfY = taxi.halfY + margin;
        bool inStream = false;
        for (const Vehicle& vehicle : vehicles) {
            if ((vehicle.stream && (t < vehicle.delay || inStream)) ||
                !CrossingPlanner::overlap(self, CrossingPlanner::at(vehicle, t))) {
                continue;
            }
            if (!vehicle.stream) {
                contact.seen = t;
                return contact;
            }
            contact.stream = std::min(contact.stream, t);
            inStream = true;
        }
        if (inStream) {
            contact.exposed += dt * 3;
        }
        for (int i = 0; i < 3; ++i) {
            if (t >= k.horizon || (t < plan.switchAt) == plan.holdFirst) {
                speed = std::min(speed + k.accelerate * dt, k.maxSpeed);
            } else if (speed != 0) {
                speed = std::max(speed - dt * (k.brakeFactor * speed + k.brakeConstant), k.minSpeed);
            }
            if (next < taxi.path.size()) {
                const float step = along + speed * dt / engine::distance(from, taxi.path[next]);
                if (step >= 1) {
                    from = engine::lerp(from, taxi.path[next], along);
                    along = 0;
                    ++next;
                } else {
                    along = step;
                }
            }
            t += dt;
        }
    }
    return contact;
}

// However the traffic lies (cars around a bend, lanes that may let cars out, some far away), the
// planner finds the contacts the plain way finds for every schedule it weighs.
TEST(CrossingPlannerTest, FindsTheContactsOfEveryVehicleAtEveryLook) {
    const CrossingPlanner planner;
    std::mt19937 random(7);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int contacts = 0, streams = 0;
    for (int scene = 0; scene < 40; ++scene) {
        CrossingPlanner::Taxi taxi;
        // Up the y axis, then a bend to the right.
        for (int i = 0; i <= 30; ++i) {
            taxi.path.push_back({0, 1.5f * static_cast<float>(i), 0});
        }
        for (int i = 1; i <= 60; ++i) {
            const float a = 0.05f * static_cast<float>(i);
            taxi.path.push_back({10 - 10 * std::cos(a), 45 + 10 * std::sin(a), 0});
        }
        taxi.speed = uniform(0, 12) < 2 ? 0 : uniform(2, 20);
        taxi.offset = {0, uniform(-0.3f, 0.3f), 0};
        taxi.halfY = 1.05f;
        std::vector<Vehicle> traffic;
        const int cars = 1 + scene % 12;
        for (int i = 0; i < cars; ++i) {
            Vehicle car = crossCar(uniform(-40, 40), uniform(0, 60), uniform(-8, 8));
            car.velocity.y = uniform(-3, 3);
            if (i % 4 == 3) {
                car.stream = true;
                car.delay = uniform(0, 3);
            }
            traffic.push_back(car);
        }
        for (const Plan plan : {Plan{true, 1e9f}, Plan{true, 1.25f}, Plan{false, 0.5f}, Plan{false, 1e9f}}) {
            const auto expected = plainContact(taxi, traffic, plan);
            const auto found = planner.firstContact(taxi, traffic, plan);
            EXPECT_EQ(found.seen, expected.seen) << "scene " << scene;
            EXPECT_EQ(found.stream, expected.stream) << "scene " << scene;
            EXPECT_EQ(found.exposed, expected.exposed) << "scene " << scene;
            contacts += expected.seen < kNever;
            streams += expected.stream < kNever;
        }
    }
    // The scenes hold contacts of both kinds, and clear plans too.
    EXPECT_GT(contacts, 20);
    EXPECT_LT(contacts, 150);
    EXPECT_GT(streams, 10);
}

TEST(CrossingPlannerTest, BoxesOverlapOnlyWhenTheyTouch) {
    CrossingPlanner::Box a, b;
    b.centre = {0.9f, 0, 0};
    EXPECT_TRUE(CrossingPlanner::overlap(a, b));
    b.centre = {1.1f, 0, 0};
    EXPECT_FALSE(CrossingPlanner::overlap(a, b));
    // Turned by 45 degrees, the corner reaches further along x.
    const float r = 0.70710678f;
    b.axisX = {r, r, 0};
    b.axisY = {-r, r, 0};
    b.centre = {1.15f, 0, 0};
    EXPECT_TRUE(CrossingPlanner::overlap(a, b));
    b.centre = {1.25f, 0, 0};
    EXPECT_FALSE(CrossingPlanner::overlap(a, b));
}

} // namespace
