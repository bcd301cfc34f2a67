/*
 * Steps small traffic scenes forward and checks how cars and trains steer, follow, collide, fade
 * their sound and make the taxi beep. Apart from the pure rotation check, each test calls
 * createWorld() first, because the helpers and the taxi, manager and recorder are used through the
 * scene it sets up. CarScene adds ways to place a car, a tagged trigger area or a whole railway;
 * the parameterised fixtures and Horn build on it. Outcomes are read from the vehicle's own
 * control, from the manager's crash record and from the recorded one-shot sounds.
 */
#include "shared/FollowPath.h"
#include "shared/NodePath.h"
#include "tests/traffic/traffic_scene.h"
#include "traffic/EnemyCarDetector.h"

namespace traffic_test {
namespace {

struct DirectionCase {
    float rotation;
    Vec3 direction;
};

class Direction : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(Direction, ComesFromTheBodyRotationComparedExactly) {
    EXPECT_EQ(EnemyCarControl::directionFor(GetParam().rotation), GetParam().direction);
}

// Only -90, 90 and -180 have a direction of their own; every other value listed falls back to up.
// So 270 gives up although it is the same heading as -90, and 180 does not count as -180: a lane's
// rotation must be written as exactly one of the three.
INSTANTIATE_TEST_SUITE_P(Rotations, Direction,
                         ::testing::Values(DirectionCase{-90, {1, 0, 0}}, DirectionCase{90, {-1, 0, 0}},
                                           DirectionCase{-180, {0, -1, 0}}, DirectionCase{0, {0, 1, 0}},
                                           DirectionCase{180, {0, 1, 0}}, DirectionCase{270, {0, 1, 0}},
                                           DirectionCase{-90.5f, {0, 1, 0}}));

class CarScene : public TrafficScene {
protected:
    /// A car from the stand-in template at `at`, facing `rotation`, at `speed`.
    EnemyCarControl& car(Vec3 at, float rotation, float speed) {
        GameObject& object = world->instantiate(cars[0], at, rotation);
        auto& control = *object.getComponent<EnemyCarControl>();
        control.speed = speed;
        return control;
    }
    // Puts down a trigger box that vehicles drive through; its tag decides what happens to them.
    // The tag also serves as the object's name.
    GameObject& area(const std::string& tag, Vec3 at, Vec3 size = {2, 0.6f, 0}) {
        GameObject& object = world->createObject(tag);
        object.setTag(tag);
        object.transform().setPosition(at);
        object.addComponent<engine::BoxCollider>(size).setTrigger(true);
        return object;
    }
    /// Makes `crossing` a railway whose trains run right at 8 from x = -18 into the taxi at the origin,
    /// solid from x = -6 on.
    TrainSpwaner& railway(CrossingControl& crossing) {
        GameObject& point = world->createObject("Trains", &crossing.transform());
        point.transform().setPosition({-12, 0, 0});
        point.transform().setRotation(-90);
        auto& trains = point.addComponent<TrainSpwaner>();
        trains.train = &train;
        trains.rotation = -90;
        // Equal bounds pin the speed, so the arrival time is known: 18 units at 8 a second take at
        // most 2.25 s.
        trains.MinCarSpeed = 8;
        trains.MaxCarSpeed = 8;
        crossing.TS = trains;
        hookUp(crossing);
        taxi->transform().setPosition({0, 0, 0});
        area("TrainCollisionEnabler", {-6, 0, 0}, {0.6f, 3, 0});
        return trains;
    }
};

TEST_F(CarScene, DrivesByVelocityInItsDirection) {
    createWorld();
    EnemyCarControl& c = car({0, 0, 0}, -90, 4);
    // At 4 units a second, 30 steps of a sixtieth cover 2 units; the tolerance of 0.1 leaves room
    // for one step more, about 0.067.
    step(31);
    EXPECT_EQ(c.directionVector, (Vec3{1, 0, 0}));
    EXPECT_NEAR(c.transform().position().x, 2.0f, 0.1f);
    EXPECT_NEAR(c.transform().position().y, 0, 1e-3f);
}

struct FollowCase {
    float gap;
    bool follows;
};

// CarScene is already a test fixture, so the parameter comes in through WithParamInterface instead
// of a second TestWithParam base.
class Following : public CarScene, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Following, TakesTheSpeedOfTheCarAheadOnlyWhenClose) {
    createWorld();
    EnemyCarControl& ahead = car({10, 0, 0}, -90, 3);
    EnemyCarControl& behind = car({10 - GetParam().gap, 0, 0}, -90, 6);
    behind.SetPreviousCar(ahead.gameObject());
    EXPECT_EQ(behind.previousCarEnemyControl.get(), &ahead);
    // The cars close at 3 units a second, 0.05 a step, so after a second step the 2.5 case would
    // stand at 2.45 and count as close.
    step(1); // one step: the gap is still the one set up
    EXPECT_EQ(behind.speed, GetParam().follows ? 3.0f : 6.0f);
}

// The limit is exclusive: at exactly 2.5 the car behind keeps its own speed.
INSTANTIATE_TEST_SUITE_P(Gaps, Following,
                         ::testing::Values(FollowCase{2.4f, true}, FollowCase{2.5f, false},
                                           FollowCase{6, false}));

// Following overwrites speed with the leader's 3, so the 6 can come back only if the control keeps
// its cruising speed apart from that field.
TEST_F(CarScene, ACarWhoseLeaderIsGoneCruisesAgain) {
    createWorld();
    EnemyCarControl& ahead = car({10, 0, 0}, -90, 3);
    EnemyCarControl& behind = car({8, 0, 0}, -90, 6);
    behind.SetPreviousCar(ahead.gameObject());
    step(2);
    EXPECT_EQ(behind.speed, 3);
    world->destroy(ahead.gameObject());
    step(2);
    EXPECT_EQ(behind.speed, 6);
}

// One area and the state a car is in before and after it. When alive is false, active and
// triggerAfter are not looked at, since there is no car left to ask.
struct AreaCase {
    std::string tag;
    bool pathCar;
    bool startTrigger;
    bool active; // still active afterwards
    bool alive;  // still exists afterwards
    bool triggerAfter;
};

class Areas : public CarScene, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(Areas, SwitchTheColliderOrTakeTheCarOffTheRoad) {
    const AreaCase& c = GetParam();
    createWorld();
    EnemyCarControl& control = car({0, 0, 0}, -90, 6);
    control.followPath = c.pathCar;
    if (c.pathCar) {
        // The path follower is not set up here, so the test pushes the body itself, at the same 6
        // units a second as a lane car.
        control.gameObject().getComponent<engine::Rigidbody>()->setVelocity({6, 0, 0});
    }
    auto* box = control.gameObject().getComponent<engine::BoxCollider>();
    box->setTrigger(c.startTrigger);
    // The Ref turns false once the car is destroyed, which is how the test tells destroyed from
    // merely inactive. The plain box pointer has no such check and may be used only while the car
    // is alive.
    engine::Ref<GameObject> ref(control.gameObject());
    area(c.tag, {3, 0, 0}, {0.6f, 3, 0});
    // One second at 6 units a second takes the car from x = 0 to about 6, right through the area
    // at 3.
    step(60);
    ASSERT_EQ(static_cast<bool>(ref), c.alive);
    if (c.alive) {
        EXPECT_EQ(ref->activeSelf(), c.active);
        EXPECT_EQ(box->isTrigger(), c.triggerAfter);
    }
}

// A destroyer area only deactivates a lane car but destroys a path car. The enabler makes the
// collider solid, the disabler makes it a trigger again, and an unrelated tag such as Finish
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Tags, Areas,
                         ::testing::Values(AreaCase{"EnemyCarDestroyer", false, true, false, true, true},
                                           AreaCase{"EnemyCarDestroyer", true, true, false, false, true},
                                           AreaCase{"TrainCollisionEnabler", false, true, true, true, false},
                                           AreaCase{"TrainCollisionDisabler", false, false, true, true, true},
                                           AreaCase{"Finish", false, true, true, true, true}));

// The lanes are timed so that the order of the hits is certain: the first car has 6 units to go at
// 6 a second, the second 6 units at 4, so they arrive roughly half a second apart. The offsets of
// 0.4 to either side keep them in separate lanes.
TEST_F(CarScene, TwoCarsInOneCrashBothJoinTheListOnlyTheFirstSetsTheCrossing) {
    createWorld();
    taxi->transform().setPosition({0, 0, 0});
    CrossingControl& first = makeCrossing();
    CrossingControl& second = makeCrossing();
    CarSpawner& a = makeLane(first, {-6, 0.4f, 0}, -90, 14, [](CarSpawner& s) {
        s.MinCarSpeed = 6;
        s.MaxCarSpeed = 6;
    });
    CarSpawner& b = makeLane(second, {6, -0.4f, 0}, 90, 14, [](CarSpawner& s) {
        s.MinCarSpeed = 4;
        s.MaxCarSpeed = 4;
    });
    first.CarSpawners = {a};
    second.CarSpawners = {b};
    hookUp(first);
    second.setCrossingParameters(*container, *taxi);
    a.SpawnCar();
    b.SpawnCar();
    for (const auto* lane : {&a, &b}) {
        // Made solid by hand, as the scene has no enabler area; a trigger would pass through the
        // taxi without a crash.
        lane->EnemyCar->getComponent<engine::BoxCollider>()->setTrigger(false);
    }
    step(120);
    EXPECT_TRUE(taxi->DeadCrossingSet);
    EXPECT_EQ(manager->DeadCrossing.get(), &first);
    ASSERT_EQ(manager->HitByCarEnemy.size(), 2u);
    EXPECT_EQ(manager->HitByCarEnemy[0].get(), a.EnemyCar.get());
    EXPECT_EQ(manager->HitByCarEnemy[1].get(), b.EnemyCar.get());
    EXPECT_TRUE(a.EnemyCar->getComponent<EnemyCarControl>()->hitByCar);
    // A car does not stop its lane.
    EXPECT_TRUE(a.isInvoking("SpawnCar"));
}

TEST_F(CarScene, AHitPathCarStopsFollowingItsPath) {
    createWorld();
    taxi->transform().setPosition({0, 0, 0});
    EnemyCarControl& control = car({-3, 0, 0}, -90, 6);
    control.followPath = true;
    auto* follower = control.gameObject().getComponent<EnemyCarFollowScript>();
    // The follower's state is filled in by hand in place of a path: currentDistance is the length
    // of the leg from x = -3 to 0. The whole route is 8 units and 60 steps cover about 6, so the
    // follower can't have stopped merely by reaching the end.
    follower->PointList = {{0, 0, 0}, {5, 0, 0}};
    follower->currentDistance = 3;
    follower->lastStartPoint = {-3, 0, 0};
    follower->setEnabled(true);
    control.gameObject().getComponent<engine::BoxCollider>()->setTrigger(false);
    step(60);
    EXPECT_FALSE(follower->running);
    EXPECT_TRUE(control.hitByCar);
    EXPECT_EQ(manager->HitByCarEnemy.size(), 1u);
}

struct VolumeCase {
    float distance;
    bool audioOn;
    float expected;
};

class TrainVolume : public CarScene, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(TrainVolume, LoudNearTheTaxiFadingFartherSilentWithAudioOff) {
    const VolumeCase& c = GetParam();
    createWorld();
    // The stored value is inverted: 0 means sound on, 1 means off.
    engine::prefs().setInt("Audio", c.audioOn ? 0 : 1);
    GameObject& object = world->instantiate(train, {0, 0, 0}, 0);
    auto& control = *object.getComponent<EnemyCarControl>();
    // A standing train keeps the distance to the taxi at the value under test.
    control.speed = 0;
    control.ASTrain->setVolume(0.75f);
    taxi->transform().setPosition({c.distance, 0, 0});
    step(1);
    EXPECT_NEAR(control.ASTrain->volume(), c.expected, 1e-5f);
}

// Fading starts at 13 units inclusive and takes 0.5 a second however far away the taxi is: one
// step turns 0.75 into about 0.7417 at 13 and at 40 alike. With audio off the volume drops to 0 at
// once, even close by.
INSTANTIATE_TEST_SUITE_P(Distances, TrainVolume,
                         ::testing::Values(VolumeCase{12.9f, true, 0.75f},
                                           VolumeCase{13.0f, true, 0.75f - 0.5f / 60.0f},
                                           VolumeCase{40.0f, true, 0.75f - 0.5f / 60.0f},
                                           VolumeCase{2.0f, false, 0.0f}, VolumeCase{40.0f, false, 0.0f}));

// At about 0.0083 a step, 0.01 falls to 0.0017 and would go negative on the second step, so this
// covers the clamp.
TEST_F(CarScene, TrainVolumeNeverSinksBelowZero) {
    createWorld();
    GameObject& object = world->instantiate(train, {0, 0, 0}, 0);
    auto& control = *object.getComponent<EnemyCarControl>();
    control.speed = 0;
    control.ASTrain->setVolume(0.01f);
    taxi->transform().setPosition({100, 0, 0});
    step(3);
    EXPECT_EQ(control.ASTrain->volume(), 0);
}

TEST_F(CarScene, ATrainPassesThroughUntilItsEnablerAndBlowsItsHornOnce) {
    createWorld();
    GameObject& object = world->instantiate(train, {0, 0, 0}, 0);
    object.getComponent<EnemyCarControl>()->speed = 0;
    auto* box = object.getComponent<engine::BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    // Counts over the whole recording, so the expected numbers add up across the test instead of
    // starting again after the recycling.
    auto horns = [&] {
        int n = 0;
        for (const auto& e : recorder->oneShots()) {
            n += e.name == "TrainHorn" ? 1 : 0;
        }
        return n;
    };
    // The horn is due about 0.75 s after activation, between steps 44 and 46.
    step(44);
    EXPECT_EQ(horns(), 0);
    step(2);
    EXPECT_EQ(horns(), 1);
    step(120);
    EXPECT_EQ(horns(), 1);
    // Recycled after a destroyer area parked it: pass-through again and one more horn.
    box->setTrigger(false);
    object.setActive(false);
    object.setActive(true);
    // Checked before any step: activation itself must restore the trigger, or a reused train would
    // be solid from its start.
    EXPECT_TRUE(box->isTrigger());
    step(46);
    EXPECT_EQ(horns(), 2);
}

TEST_F(CarScene, ATrainThatHitsTheTaxiStopsItsSpawner) {
    createWorld();
    CrossingControl& crossing = makeCrossing();
    TrainSpwaner& trains = railway(crossing);
    crossing.StartSpawningCar();
    // The train needs at most 135 steps for its 18 units, so 200 leave time for the hit. Unlike a
    // car, it must also cancel its spawner's pending SpawnTrain.
    step(200);
    EXPECT_TRUE(trains.newtrain->getComponent<EnemyCarControl>()->hitByCar);
    EXPECT_EQ(manager->DeadCrossing.get(), &crossing);
    EXPECT_FALSE(trains.isInvoking("SpawnTrain"));
}

// The second chance clears the crossing of the first vehicle that hit the taxi: a car of another
// crossing running into the wreck after a train does not take the record over.
TEST_F(CarScene, ACarHittingTheTaxiAfterATrainLeavesTheTrainsCrossingAsTheCrashCrossing) {
    createWorld();
    CrossingControl& trainCrossing = makeCrossing();
    railway(trainCrossing);
    CrossingControl& road = makeCrossing();
    CarSpawner& lane = makeLane(road, {8, 0.4f, 0}, 90, 14, [](CarSpawner& s) {
        s.MinCarSpeed = 4;
        s.MaxCarSpeed = 4;
    });
    road.setCrossingParameters(*container, *taxi);
    trainCrossing.StartSpawningCar();
    // The step limit makes a train that never hits fail the assertion below instead of looping
    // forever.
    for (int i = 0; i < 300 && manager->HitByCarEnemy.empty(); ++i) {
        step();
    }
    ASSERT_EQ(manager->HitByCarEnemy.size(), 1u) << "the train hit the taxi";
    lane.SpawnCar();
    // SpawnCar schedules the next car, which could also hit the wreck and upset the count of two.
    lane.stopSpawnCar();
    GameObject& car = *lane.EnemyCar;
    car.getComponent<engine::BoxCollider>()->setTrigger(false);
    step(180);
    ASSERT_EQ(manager->HitByCarEnemy.size(), 2u) << "then the car";
    EXPECT_EQ(manager->HitByCarEnemy[1].get(), &car);
    EXPECT_EQ(manager->DeadCrossing.get(), &trainCrossing);
}

class Horn : public CarScene {
protected:
    EnemyCarDetector& detector() {
        GameObject& object = world->createObject("Horn Detector", &taxi->transform());
        object.transform().setLocalPosition({0, 1.2f, 0});
        auto& d = object.addComponent<EnemyCarDetector>();
        d.Car = *taxi;
        return d;
    }
    int beeps() const {
        int n = 0;
        for (const auto& e : recorder->oneShots()) {
            n += e.name == "Beep" ? 1 : 0;
        }
        return n;
    }
};

// The detector remembers just the last car it beeped for, so the first car earns a new beep once
// another has come between. Only one car is active at a time, which leaves no doubt about which
// one caused the beep.
TEST_F(Horn, BeepsOncePerCarInARowAndAgainAfterAnotherCar) {
    createWorld();
    taxi->transform().setPosition({0, 0, 0});
    EnemyCarDetector& d = detector();
    EnemyCarControl& a = car({0, 2.5f, 0}, 0, 0);
    step(2);
    EXPECT_EQ(d.layer_mask, physics->layers().mask("EnemyCar"));
    EXPECT_EQ(beeps(), 1);
    step(30);
    EXPECT_EQ(beeps(), 1);
    a.gameObject().setActive(false);
    EnemyCarControl& b = car({1.0f, 1.2f, 0}, 0, 0);
    step(2);
    EXPECT_EQ(beeps(), 2);
    b.gameObject().setActive(false);
    a.gameObject().setActive(true);
    step(2);
    EXPECT_EQ(beeps(), 3);
}

TEST_F(Horn, IgnoresOtherLayersAndEndedRuns) {
    createWorld();
    taxi->transform().setPosition({0, 0, 0});
    detector();
    EnemyCarControl& flyover = car({0, 2.5f, 0}, 0, 0);
    flyover.gameObject().setLayer(0);
    step(3);
    EXPECT_EQ(beeps(), 0);
    flyover.gameObject().setActive(false);
    // Set before the new car appears, since any beep in between would stay in the count. The same
    // car then serves the LevelComplete check, with no step run while both flags are off.
    taxi->GameOver = true;
    car({0, 2.5f, 0}, 0, 0);
    step(3);
    EXPECT_EQ(beeps(), 0);
    taxi->GameOver = false;
    taxi->LevelComplete = true;
    step(3);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(CarScene, APathCarStopsWhereItsPathEnds) {
    createWorld();
    GameObject& pathObject = world->createObject("Path");
    auto& path = pathObject.addComponent<FollowPath>();
    path.loop(false);
    path.segmentsForCurve = 4;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4, 4, 0}}) {
        GameObject& node = world->createObject("Node", &pathObject.transform());
        node.transform().setPosition(p);
        auto& handles = node.addComponent<NodePath>();
        // Both handles lie on the diagonal through the nodes, so the curve is a straight line and
        // the final heading is a plain -45.
        handles.handler1 = p - Vec3{1, 1, 0};
        handles.handler2 = p + Vec3{1, 1, 0};
        path.points.emplace_back(node.transform());
    }
    EnemyCarControl& control = car({-2, -2, 0}, -45, 5);
    control.followPath = true;
    auto* follower = control.gameObject().getComponent<EnemyCarFollowScript>();
    follower->pathController = path;
    follower->setEnabled(true);
    step(30);
    EXPECT_TRUE(follower->running);
    EXPECT_GT(control.transform().position().x, -1.5f);
    // The route is about 2.8 units to the first node and 5.7 along the path, some 1.7 s at speed
    // 5; 270 steps in all are well beyond that.
    step(240);
    EXPECT_FALSE(follower->running);
    const Vec3 end = control.transform().position();
    EXPECT_NEAR(end.x, 4, 0.15f);
    EXPECT_NEAR(end.y, 4, 0.15f);
    // Heading up and to the right: turned clockwise.
    EXPECT_NEAR(control.transform().rotation(), -45, 5);
    step(60);
    // Compared exactly: a stopped car must not creep on with leftover velocity.
    EXPECT_EQ(control.transform().position(), end);
}

} // namespace
} // namespace traffic_test
