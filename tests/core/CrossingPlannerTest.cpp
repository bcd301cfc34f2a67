#include "core/AutoPlayer.h"

#include <gtest/gtest.h>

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
