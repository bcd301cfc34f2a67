/*
 * Checks how the lanes of a crossing fill themselves with cars and how the crossing starts, stops
 * and clears its traffic. Each test creates a world for a level, makes a crossing with lanes and,
 * where cars are to appear, calls hookUp before the first spawn. makeLane takes a function that
 * sets the lane's fields before its pool and gaps are worked out. Cars then come either from
 * direct SpawnCar calls or from the timer that each spawn sets for the next one.
 */
#include "shared/FollowPath.h"
#include "shared/NodePath.h"
#include "tests/traffic/traffic_scene.h"

#include <algorithm>

namespace traffic_test {
namespace {

// One row: the level, how many templates the lane is given, whether the truck is wanted, and the
// pool size that must result.
struct PoolCase {
    int level;
    int entries;
    bool truck;
    int expected;
};

class PoolSize : public TrafficScene, public ::testing::WithParamInterface<PoolCase> {};

// The rows fit 9 models plus one for each full five levels, limited to the templates without the
// truck, plus one if the truck is wanted. Level 10 gives 9 + 2 = 11, or 12 with the truck. Level
// 30 would give 15 but stops at 13 of 14 entries, and six entries give 5, or 6 with the truck.
TEST_P(PoolSize, ModelsGrowWithTheLevelUpToTheTemplate) {
    const PoolCase& c = GetParam();
    createWorld(c.level);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {}, -90, c.entries, [&](CarSpawner& s) { s.spawnTruck = c.truck; });
    EXPECT_EQ(lane.spawnRange, c.expected);
    ASSERT_EQ(static_cast<int>(lane.CarsToSpawn.size()), c.expected);
    // Never the truck unless asked for; with it, the truck once.
    const auto* truck = lane.EnemmyCars.back();
    // The truck is the last template of the lane. Pool entries point at the templates themselves,
    // so comparing pointers is enough to count it.
    EXPECT_EQ(std::count(lane.CarsToSpawn.begin(), lane.CarsToSpawn.end(), truck), c.truck ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PoolSize,
                         ::testing::Values(PoolCase{0, 14, false, 9}, PoolCase{1, 14, false, 9},
                                           PoolCase{4, 14, false, 9}, PoolCase{5, 14, false, 10},
                                           PoolCase{10, 14, false, 11}, PoolCase{1, 14, true, 10},
                                           PoolCase{10, 14, true, 12}, PoolCase{30, 14, false, 13},
                                           PoolCase{40, 6, false, 5}, PoolCase{1, 6, true, 6}));

// One row: the level, whether the gaps are fixed, and the shortest and longest gap in seconds the
// lane must end up with.
struct GapCase {
    int level;
    bool fixed;
    float min, max;
};

class Gaps : public TrafficScene, public ::testing::WithParamInterface<GapCase> {};

// Up to level 10 the gaps are 1.6 to 2.6 seconds, then both bounds lose 0.01 a level until they
// reach 1.1 and 2.1. Level 35 is 25 levels past 10, so 1.6 - 0.25 = 1.35. Level 60 just reaches
// the floor and level 70 stays on it.
TEST_P(Gaps, ShrinkWithTheLevelUnlessFixed) {
    const GapCase& c = GetParam();
    createWorld(c.level);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {}, -90, 14, [&](CarSpawner& s) {
        s.fixedSpwanRate = c.fixed;
        // These values survive only on a fixed lane; otherwise the level's own gaps replace them.
        s.spawnRateMin = 3;
        s.SpawnRateMax = 4;
    });
    EXPECT_NEAR(lane.spawnRateMin, c.min, 1e-5f);
    EXPECT_NEAR(lane.SpawnRateMax, c.max, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, Gaps,
                         ::testing::Values(GapCase{1, false, 1.6f, 2.6f}, GapCase{10, false, 1.6f, 2.6f},
                                           GapCase{11, false, 1.59f, 2.59f}, GapCase{35, false, 1.35f, 2.35f},
                                           GapCase{60, false, 1.1f, 2.1f}, GapCase{70, false, 1.1f, 2.1f},
                                           GapCase{70, true, 3, 4}));

// One row: the bounds asked for and the bounds the lane must then hold.
struct RateCase {
    bool fixed;
    float askMin, askMax;
    float min, max;
};

class ChangeRate : public TrafficScene, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ChangeRate, FloorsTheBoundsUnlessFixed) {
    const RateCase& c = GetParam();
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {}, -90, 14, [&](CarSpawner& s) {
        s.fixedSpwanRate = c.fixed;
        s.spawnRateMin = 3;
        s.SpawnRateMax = 4;
    });
    lane.ChangeSpawnRate(c.askMin, c.askMax);
    EXPECT_FLOAT_EQ(lane.spawnRateMin, c.min);
    EXPECT_FLOAT_EQ(lane.SpawnRateMax, c.max);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ChangeRate,
                         ::testing::Values(RateCase{false, 0.5f, 1, 1.1f, 2.1f},
                                           RateCase{false, 1.5f, 3, 1.5f, 3},
                                           RateCase{false, 1.2f, 2, 1.2f, 2.1f},
                                           RateCase{true, 0.5f, 1, 3, 4}));

TEST_F(TrafficScene, StraightLaneCreatesItsPoolThenRecyclesInCreationOrder) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {-9, 0, 0}, -90, 14);
    hookUp(crossing);
    ASSERT_EQ(lane.spawnRange, 9);
    // The first nine calls fill the pool with new cars. The world is not stepped in either loop,
    // so no timed spawn can add to the count.
    for (int k = 0; k < 9; ++k) {
        lane.SpawnCar();
        ASSERT_EQ(lane.CarsSpawned.size(), static_cast<std::size_t>(k + 1));
        EXPECT_EQ(lane.EnemyCar.get(), lane.CarsSpawned.back().get());
        EXPECT_EQ(lane.CarsSpawned.back()->transform().parent(), &container->transform());
    }
    for (int k = 0; k < 12; ++k) {
        // The car due next is moved away first, so finding it at the start again proves that
        // recycling placed it there.
        lane.CarsSpawned[static_cast<std::size_t>(k % 9)]->transform().setPosition({5, 5, 0});
        lane.SpawnCar();
        EXPECT_EQ(lane.CarsSpawned.size(), 9u);
        EXPECT_EQ(lane.EnemyCar.get(), lane.CarsSpawned[static_cast<std::size_t>(k % 9)].get());
        // Moved back to the start, whatever it was doing.
        EXPECT_EQ(lane.EnemyCar->transform().position(), (Vec3{-9, 0, 0}));
        EXPECT_EQ(lane.EnemyCar->transform().rotation(), -90);
        EXPECT_TRUE(lane.EnemyCar->activeSelf());
    }
    // Each car follows the one placed before it.
    auto* control = lane.EnemyCar->getComponent<EnemyCarControl>();
    EXPECT_EQ(control->CS.get(), &lane);
    // The last round has k = 11, which reuses car 11 % 9 = 2; the one placed before it is car 10 %
    // 9 = 1.
    EXPECT_EQ(control->PreviousCar.get(), lane.CarsSpawned[10 % 9].get());
}

TEST_F(TrafficScene, PathLaneMakesANewCarEachTimeCyclingThroughItsModels) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    GameObject& pathObject = world->createObject("Path");
    auto& path = pathObject.addComponent<FollowPath>();
    path.loop(false);
    // Two nodes from left to right with handles one unit to either side. The path object sits at
    // the origin, so world values serve as handle values.
    for (float x : {-5.0f, 5.0f}) {
        GameObject& node = world->createObject("Node", &pathObject.transform());
        node.transform().setPosition({x, 0, 0});
        auto& handles = node.addComponent<NodePath>();
        handles.handler1 = {x - 1, 0, 0};
        handles.handler2 = {x + 1, 0, 0};
        path.points.emplace_back(node.transform());
    }
    // Four templates with the truck wanted give a pool of 3 + 1 = 4 models.
    CarSpawner& lane = makeLane(crossing, {-5, 0, 0}, -90, 4, [&](CarSpawner& s) {
        s.followPath = true;
        s.m_pathController = path;
        s.spawnTruck = true;
    });
    hookUp(crossing);
    ASSERT_EQ(lane.spawnRange, 4);
    std::vector<int> counters;
    for (int k = 0; k < 9; ++k) {
        // Looked up before the spawn, since SpawnCar moves the counter on to the next model.
        const engine::Template* expected = lane.CarsToSpawn[static_cast<std::size_t>(k % 4)];
        lane.SpawnCar();
        counters.push_back(lane.currentSpawnNumber);
        EXPECT_EQ(lane.EnemyCar->name(), expected->name);
        auto* follower = lane.EnemyCar->getComponent<EnemyCarFollowScript>();
        EXPECT_TRUE(follower->enabled());
        EXPECT_TRUE(follower->running);
        EXPECT_EQ(follower->speed, 5);
        EXPECT_EQ(follower->pathController.get(), &path);
        EXPECT_TRUE(lane.EnemyCar->getComponent<EnemyCarControl>()->followPath);
    }
    // Nine spawns leave nine cars from four models: a lane with a path does not reuse cars. The
    // counter only picks the model, so it wraps to 0 after the fourth.
    EXPECT_EQ(lane.CarsSpawned.size(), 9u);
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
}

TEST_F(TrafficScene, SpeedIsDrawnOnStraightLanesOnly) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    // The range of 7 to 8 excludes the speed of 5 that an untouched car has, so a drawn speed
    // cannot be mistaken for it.
    CarSpawner& straight = makeLane(crossing, {}, -90, 14, [](CarSpawner& s) {
        s.MinCarSpeed = 7;
        s.MaxCarSpeed = 8;
    });
    // A path lane without its path: created and recycled like a straight lane, but no speed is set.
    CarSpawner& pathless = makeLane(crossing, {0, 5, 0}, -90, 14, [](CarSpawner& s) {
        s.followPath = true;
        s.MinCarSpeed = 7;
        s.MaxCarSpeed = 8;
    });
    hookUp(crossing);
    straight.SpawnCar();
    pathless.SpawnCar();
    const float s = straight.EnemyCar->getComponent<EnemyCarControl>()->speed;
    EXPECT_GE(s, 7);
    EXPECT_LE(s, 8);
    EXPECT_EQ(pathless.EnemyCar->getComponent<EnemyCarControl>()->speed, 5);
    // With no path to drive along, the path-following component stays off even though followPath
    // is set.
    EXPECT_FALSE(pathless.EnemyCar->getComponent<EnemyCarFollowScript>()->enabled());
    EXPECT_EQ(pathless.currentSpawnNumber, 1);
}

// A car slower than 5 makes the next one wait the full 2.6 seconds, the longest gap at level 1,
// which gives it time to get clear. After a faster car the gap may be anywhere from 1.6 to 2.6.
TEST_F(TrafficScene, SlowCarsLeaveTheLongestGapBehindThem) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {}, -90, 14);
    hookUp(crossing);
    int slow = 0, fast = 0;
    for (int k = 0; k < 40; ++k) {
        lane.SpawnCar();
        const float speed = lane.EnemyCar->getComponent<EnemyCarControl>()->speed;
        if (speed < 5) {
            ++slow;
            EXPECT_FLOAT_EQ(lane.SpawnRate, 2.6f);
        } else {
            ++fast;
            EXPECT_GE(lane.SpawnRate, 1.6f);
            EXPECT_LE(lane.SpawnRate, 2.6f);
        }
    }
    // Speeds are random, so both kinds must turn up several times in 40 spawns; otherwise one
    // branch above might never have been checked.
    EXPECT_GT(slow, 5);
    EXPECT_GT(fast, 5);
}

TEST_F(TrafficScene, SpawningReArmsItselfAndARepeatedStartRunsASecondChain) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    // Equal bounds remove the chance from the gap: each spawn is followed by the next after
    // exactly one second.
    CarSpawner& lane = makeLane(crossing, {}, -90, 14, [](CarSpawner& s) {
        s.fixedSpwanRate = true;
        s.spawnRateMin = 1;
        s.SpawnRateMax = 1;
    });
    hookUp(crossing);
    // Starting spawns a car at once and sets the timer for the next, so the counter is 1 before
    // any frame has passed.
    crossing.StartSpawningCar();
    EXPECT_EQ(lane.currentSpawnNumber, 1);
    // One frame more than a second, so that rounding in the summed frame times cannot leave the
    // spawn just short of due.
    step(61);
    EXPECT_EQ(lane.currentSpawnNumber, 2);
    // The first timer is still running, so this start adds its own car and a second timer beside
    // it.
    crossing.StartSpawningCar();
    EXPECT_EQ(lane.currentSpawnNumber, 3);
    step(65);
    EXPECT_EQ(lane.currentSpawnNumber, 5); // both chains spawned once more
    // One stop ends both chains: three further seconds bring no car.
    crossing.StopSpawningCar();
    step(180);
    EXPECT_EQ(lane.currentSpawnNumber, 5);
}

TEST_F(TrafficScene, FlyoverCarsPassAboveTheRoadUnseenByTheHorn) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {}, -90, 14, [](CarSpawner& s) { s.isFlyOver = true; });
    hookUp(crossing);
    // The tenth call is needed to recycle the first car, which is how a repeated set-up would
    // show.
    for (int k = 0; k < 10; ++k) {
        lane.SpawnCar(); // nine new cars, then the first again
    }
    for (const auto& ref : lane.CarsSpawned) {
        GameObject& car = *ref;
        EXPECT_EQ(car.getComponent<engine::SpriteRenderer>()->sortingOrder(), 12);
        // The child sprite is drawn one step below the car's own, 11 against 12, so it stays under
        // the car but above what lies lower.
        EXPECT_EQ(
            car.transform().getChild(0).gameObject().getComponent<engine::SpriteRenderer>()->sortingOrder(),
            11);
        // A trigger reports contact without blocking, so these cars do not collide with traffic on
        // the road below.
        EXPECT_TRUE(car.getComponent<engine::BoxCollider>()->isTrigger());
        EXPECT_EQ(car.layer(), 0);
        // Scaled once, not again when recycled.
        EXPECT_FLOAT_EQ(car.transform().localScale().x, 1.1f);
    }
}

// With a train spawner attached, start and stop act on the trains alone, and a lane of the same
// crossing keeps its own timer.
TEST_F(TrafficScene, StopOnARailwayCrossingStopsOnlyTheTrains) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {0, 20, 0}, -90, 14);
    GameObject& point = world->createObject("Trains", &crossing.transform());
    auto& trains = point.addComponent<TrainSpwaner>();
    trains.train = &train;
    crossing.TS = trains;
    hookUp(crossing);
    EXPECT_EQ(trains.CC.get(), &crossing);
    EXPECT_EQ(trains.Car.get(), taxi);
    // A direct call also sets the lane's timer, which gives the stop something it must leave
    // running.
    lane.SpawnCar(); // the lane runs on its own
    crossing.StartSpawningCar();
    // The first train comes at once, as cars do on a street, while the lane still has just its one
    // car.
    EXPECT_EQ(trains.Trains.size(), 1u);
    EXPECT_EQ(lane.CarsSpawned.size(), 1u);
    EXPECT_TRUE(trains.isInvoking("SpawnTrain"));
    crossing.StopSpawningCar();
    EXPECT_FALSE(trains.isInvoking("SpawnTrain"));
    EXPECT_TRUE(lane.isInvoking("SpawnCar"));
}

// Without trains, start and stop go through the list of lanes; each lane has its own timer, so
// both are checked before and after.
TEST_F(TrafficScene, StopOnAStreetCrossingStopsEveryLane) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& a = makeLane(crossing, {-9, 0, 0}, -90, 14);
    CarSpawner& b = makeLane(crossing, {9, 2, 0}, 90, 14);
    // The list is filled before hookUp, which hands each listed lane its crossing and the
    // container for its cars.
    crossing.CarSpawners = {a, b};
    hookUp(crossing);
    EXPECT_EQ(a.CC.get(), &crossing);
    EXPECT_EQ(b.EnemyCarsContainer.get(), container);
    crossing.StartSpawningCar();
    EXPECT_TRUE(a.isInvoking("SpawnCar"));
    EXPECT_TRUE(b.isInvoking("SpawnCar"));
    crossing.StopSpawningCar();
    EXPECT_FALSE(a.isInvoking("SpawnCar"));
    EXPECT_FALSE(b.isInvoking("SpawnCar"));
    EXPECT_EQ(a.CarsSpawned.size(), 1u);
}

TEST_F(TrafficScene, ClearingAStreetCrossingDestroysItsCarsAndStopsIt) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& a = makeLane(crossing, {-9, 0, 0}, -90, 14);
    CarSpawner& b = makeLane(crossing, {9, 2, 0}, 90, 14);
    crossing.CarSpawners = {a, b};
    hookUp(crossing);
    crossing.StartSpawningCar();
    // A second car in one lane shows that clearing takes all the cars of a lane and not only the
    // latest.
    a.SpawnCar();
    crossing.destoryTheCrossingCar();
    EXPECT_FALSE(a.isInvoking("SpawnCar"));
    EXPECT_FALSE(b.isInvoking("SpawnCar"));
    // A frame passes before the references are tested, so that the destruction can be completed.
    step(1);
    // The entries stay but read as empty once their car is gone, so code that walks this list must
    // test each one before using it.
    ASSERT_EQ(a.CarsSpawned.size(), 2u); // the list keeps its entries
    for (const auto* lane : {&a, &b}) {
        for (const auto& car : lane->CarsSpawned) {
            EXPECT_FALSE(car);
        }
    }
    EXPECT_TRUE(container->transform().children().empty());
}

// The lane is in the crossing's list here, and its car must survive all the same: with trains
// attached, clearing does not touch the lanes.
TEST_F(TrafficScene, ClearingARailwayCrossingDestroysItsTrainsOnly) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    CarSpawner& lane = makeLane(crossing, {0, 20, 0}, -90, 14);
    crossing.CarSpawners = {lane};
    auto& trains = world->createObject("Trains", &crossing.transform()).addComponent<TrainSpwaner>();
    trains.train = &train;
    crossing.TS = trains;
    hookUp(crossing);
    lane.SpawnCar();
    crossing.StartSpawningCar();
    // Together with the train from the start this makes two, so clearing has more than one to
    // destroy.
    trains.SpawnTrain();
    crossing.destoryTheCrossingCar();
    EXPECT_FALSE(trains.isInvoking("SpawnTrain"));
    step(1);
    ASSERT_EQ(trains.Trains.size(), 2u);
    EXPECT_FALSE(trains.Trains[0]);
    EXPECT_FALSE(trains.Trains[1]);
    EXPECT_TRUE(lane.CarsSpawned[0]);
}

// Despite the method's name no position changes. The angle goes to the sign's local rotation, and
// the crossing itself stays at 0, so its lanes are not turned with it.
TEST_F(TrafficScene, SignTurnsAndNothingElse) {
    createWorld(1);
    CrossingControl& crossing = makeCrossing();
    GameObject& sign = world->createObject("Sign", &crossing.transform());
    crossing.Sign = sign;
    crossing.setRotationAndPosition(-90);
    EXPECT_EQ(sign.transform().localRotation(), -90);
    EXPECT_EQ(crossing.transform().rotation(), 0);
    EXPECT_EQ(sign.transform().localPosition(), Vec3{});
}

} // namespace
} // namespace traffic_test
