/*
 * Checks how the taxi moves: its speed per step, the skid marks and lights that follow from it,
 * and its way through the road pieces. A test builds a road, then sets the touch, and sometimes
 * the speed or the current leg, by hand and steps on. Releasing brakes down to a slow roll only
 * once the level has seen a touch, so the speed and skid tests press before they release. The road
 * tests watch which paths are destroyed, which nodes are announced and where the run ends.
 */
#include "taxi/ManController.h"
#include "taxi_scene.h"

#include <cmath>

namespace taxi_test {
namespace {

class TaxiMovementTest : public TaxiScene {};

// A starting state, a number of steps and the speed after them. The last member has a default, so
// rows that leave it out get a taxi that has already been touched.
struct SpeedCase {
    const char* label;
    float start;
    bool held;
    bool finished;
    int steps;
    float expected;
    /// The level's first touch has happened (before it the taxi stands at the start).
    bool touchedBefore = true;
};

// Acceleration by 10/s capped at 20, braking by dt * (2v + 20) down to 2, the roll at 2, standing at 0,
// the cap at 3 after the finish, and standing before the first touch.
const SpeedCase kSpeedCases[] = {
    {"HoldFromOneGainsTenPerSecond", 1, true, false, 1, 1 + 10 * kDt},
    {"HoldForOneSecond", 1, true, false, 60, 11},
    {"HoldIsCappedAtTwenty", 1, true, false, 200, 20},
    {"ReleaseAtTwenty", 20, false, false, 1, 20 - kDt*(2 * 20 + 20)},
    {"ReleaseAtTen", 10, false, false, 1, 10 - kDt*(2 * 10 + 20)},
    {"BrakingEndsAtTheMinimum", 2.1f, false, false, 1, 2},
    {"RollsOnAtTheMinimum", 20, false, false, 200, 2},
    {"StandingStaysAtZero", 0, false, false, 30, 0},
    {"FinishCapsTwentyAtThree", 20, true, true, 1, 3},
    {"FinishKeepsASlowerSpeed", 2, true, true, 30, 2},
    {"StandsBeforeTheFirstTouch", 5, false, false, 30, 0, false},
};

class SpeedTest : public TaxiScene, public ::testing::WithParamInterface<SpeedCase> {};

// With 60 steps a second, braking from 20 takes off 60 / 60 = 1 and leaves 19; from 10 it takes
// off 40 / 60 and leaves about 9.33. From 2.1 it would reach about 1.7, so the minimum lifts it to
// 2.
TEST_P(SpeedTest, SpeedAfterSteps) {
    const SpeedCase& c = GetParam();
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    // The step below runs with this value, so the taxi has or has not seen its first touch. The
    // speed is set only afterwards, because that step may change it.
    taxi.TouchDetected = c.touchedBefore;
    step();
    taxi.m_speed = c.start;
    taxi.TouchDetected = c.held;
    taxi.LevelComplete = c.finished;
    step(c.steps);
    EXPECT_NEAR(taxi.m_speed, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest, ::testing::ValuesIn(kSpeedCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(TaxiMovementTest, AStopHaltsTheTaxiAndHoldingCannotMoveIt) {
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    step();
    // Recreates a halt at a stop marker by hand: the flag is set and the stop carried out, with no
    // trigger involved.
    taxi.stopAction = true;
    taxi.StopActivity();
    taxi.TouchDetected = true;
    const Vec3 at = taxi.transform().position();
    step(30);
    EXPECT_EQ(taxi.m_speed, 0);
    EXPECT_EQ(taxi.transform().position(), at);
}

// Follows two pairs of marks. The first appears on a release at full speed, rides along as
// children of the taxi and is detached when braking ends; only a new fast release makes the
// second.
TEST_F(TaxiMovementTest, SkidMarksAppearOnAFastReleaseAndAreLeftBehindAtTheMinimum) {
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    taxi.TouchDetected = true; // the level's first touch: from now on a release brakes to the slow roll
    step();
    taxi.TouchDetected = false;
    taxi.m_speed = 20;
    step();
    ASSERT_TRUE(taxi.skidSpwned);
    // Plain pointers keep hold of the first pair, because the taxi's own members move on to the
    // new pair later.
    GameObject* left = taxi.leftSkidMark.get();
    GameObject* right = taxi.RightSkidMark.get();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform().parent(), &taxi.transform());
    EXPECT_EQ(left->transform().localPosition(), (Vec3{-0.3f, -0.9f, 0}));
    EXPECT_EQ(right->transform().localPosition(), (Vec3{0.3f, -0.9f, 0}));
    EXPECT_EQ(left->getComponent<engine::TrailRenderer>()->colorGradient.evaluate(0),
              taxi.SkidMarkColor.evaluate(0));

    const int frames = stepUntil([&] { return taxi.m_speed <= taxi.m_MinSpeed; });
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(taxi.skidSpwned);
    EXPECT_EQ(left->transform().parent(), nullptr) << "detached, it stays in the world";
    // The taxi is still rolling, so an unchanged position shows that the mark no longer follows
    // it.
    const Vec3 leftAt = left->transform().position();
    step(30);
    EXPECT_EQ(left->transform().position(), leftAt);
    EXPECT_EQ(countNamed("Skid"), 2) << "no new pair while rolling at the minimum";

    taxi.TouchDetected = true;
    // Two seconds at 10 per second lift the speed from 2 to the cap of 20, so the release that
    // follows is fast enough for marks.
    step(120);
    EXPECT_EQ(countNamed("Skid"), 2) << "a press detaches nothing further";
    taxi.TouchDetected = false;
    step();
    EXPECT_EQ(countNamed("Skid"), 4) << "a new release at speed creates a new pair";
    EXPECT_NE(taxi.leftSkidMark.get(), left);
}

TEST_F(TaxiMovementTest, ReleasingBelowFiveMakesNoSkidMarks) {
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    step();
    taxi.m_speed = 4.9f;
    step(60);
    EXPECT_EQ(countNamed("Skid"), 0);
    EXPECT_FALSE(taxi.skidSpwned);
}

TEST_F(TaxiMovementTest, LitWhileBrakingOrStandingUnlitWhileHeld) {
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    step();
    EXPECT_EQ(taxi.SR->sprite, taxi.LightOnSprite) << "rolling at the minimum brakes";
    EXPECT_TRUE(taxi.CarLightShadow->activeSelf());
    taxi.TouchDetected = true;
    step();
    EXPECT_EQ(taxi.SR->sprite, taxi.LightOffSprite);
    EXPECT_FALSE(taxi.CarLightShadow->activeSelf());
    taxi.LevelComplete = true;
    // Called directly after the finish, it must leave the unlit sprite from the held step in
    // place.
    taxi.turnONlight();
    EXPECT_EQ(taxi.SR->sprite, taxi.LightOffSprite) << "no lit look after the finish";
}

// Drives three pieces of length 4. nextRoad is the index of the piece that follows, so it is 1 on
// the first piece and 3, the number of pieces, at the end.
TEST_F(TaxiMovementTest, DrivesEveryPieceDestroyingEachPathBehindAndStopsAtTheEnd) {
    GameObject& roads = makeRoad(3, 4);
    TargetWalker& taxi = makeTaxi(roads);
    // A Ref turns false when its object is destroyed, so the paths can still be asked about after
    // the taxi has left them.
    std::vector<engine::Ref<FollowPath>> paths;
    for (engine::Transform* piece : roads.transform().children()) {
        paths.push_back(piece->gameObject().getComponent<PathPoints>()->m_pathController);
    }
    step();
    EXPECT_EQ(taxi.nextRoad, 1);
    taxi.TouchDetected = true;
    ASSERT_GT(stepUntil([&] { return taxi.nextRoad == 2; }), 0);
    // One more step before looking, so the path need not be gone within the very step that changes
    // the piece.
    step();
    EXPECT_FALSE(paths[0]) << "the piece left behind loses its path";
    EXPECT_TRUE(paths[1]);
    ASSERT_GT(stepUntil([&] { return !taxi.m_running; }), 0);
    step();
    EXPECT_EQ(taxi.nextRoad, 3);
    EXPECT_FALSE(paths[1]);
    EXPECT_TRUE(paths[2]) << "the last piece keeps its path";
    // Three pieces of 4 end at y 12.
    EXPECT_NEAR(taxi.transform().position().y, 12, 1e-3f) << "on the last path node";
    EXPECT_NEAR(taxi.transform().position().x, 0, 1e-4f);
    const Vec3 at = taxi.transform().position();
    step(30);
    EXPECT_EQ(taxi.transform().position(), at);
}

// Progress along a leg is a share of its length, and with no length and no speed that share is 0 /
// 0, which is not a number. Here m_time must stay between 0 and 1 all the same.
TEST_F(TaxiMovementTest, LegOfLengthZeroAtSpeedZeroKeepsTheProgressANumber) {
    TargetWalker& taxi = makeTaxi(makeRoad(2, 4));
    step();
    taxi.m_speed = 0;
    taxi.m_currentDistance = 0;
    taxi.m_time = 0;
    taxi.MoveTarget();
    EXPECT_FALSE(std::isnan(taxi.m_time));
    EXPECT_GE(taxi.m_time, 0);
    EXPECT_LE(taxi.m_time, 1);
}

TEST_F(TaxiMovementTest, EmptyRoadStopsTheTaxiAtItsStart) {
    GameObject& roads = world->createObject("Roads");
    TargetWalker& taxi = makeTaxi(roads);
    step(10);
    EXPECT_FALSE(taxi.m_running);
    EXPECT_EQ(taxi.transform().position(), (Vec3{0, 0, 0}));
}

// The target at (3, 3) lies up and to the right, a heading of -45. The leg is set up by hand so
// that one step covers exactly half of it and the turn should be half done.
TEST_F(TaxiMovementTest, HeadingTurnsTowardTheTargetRightIsNegative) {
    GameObject& roads = world->createObject("Roads");
    TargetWalker& taxi = makeTaxi(roads, false);
    step();
    // An empty road ends the run, so it has to be switched on again for the leg made here.
    taxi.m_running = true;
    taxi.m_list = {{3, 3, 0}};
    taxi.m_currentNode = 0;
    taxi.m_lastStartPoint = {0, 0, 0};
    taxi.m_lastStartRotation = 0;
    taxi.m_currentDistance = std::sqrt(18.0f);
    taxi.m_time = 0;
    // The leg is about 4.24 long, so half of it in one step needs roughly 127 per second. That is
    // why the cap is raised to 1000 and the acceleration set to 0: either would otherwise change
    // the distance.
    taxi.m_speed = 0.5f * taxi.m_currentDistance / kDt; // half the leg in this step
    taxi.TouchDetected = true;
    taxi.m_MaxSpeed = 1000;
    taxi.accelarateRate = 0;
    step();
    EXPECT_NEAR(taxi.m_time, 0.5f, 1e-4f);
    EXPECT_NEAR(taxi.transform().rotation(), -22.5f, 0.05f) << "half way from 0 to -45";
}

TEST_F(TaxiMovementTest, NodeAnnouncementsWithEverySegmentsForCurveEntry) {
    // Two pieces of three nodes each, four samples per curve: entries 0, 4 and 8 are nodes 0, 1, 2.
    GameObject& roads = makeRoad(2, 8, 4, 3);
    TargetWalker& taxi = makeTaxi(roads);
    std::vector<int> announced;
    std::vector<float> nodeY;
    taxi.OnChangeNode = [&](std::int32_t node, engine::Transform& t) {
        announced.push_back(node);
        nodeY.push_back(t.position().y);
    };
    taxi.TouchDetected = true;
    ASSERT_GT(stepUntil([&] { return !taxi.m_running; }), 0);
    // The taxi starts on node 0 of the first piece, which is not announced. Node 0 of the second
    // piece lies where the first piece ends, so y 8 appears twice, once as node 2 and once as node
    // 0.
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(nodeY, (std::vector<float>{4, 8, 8, 12, 16}));
    EXPECT_EQ(taxi.CurrentNode(), 2);
}

// Looping adds a curve from the last node back to the first, so the final entry is node 0 again.
// The run still ends there instead of going round.
TEST_F(TaxiMovementTest, LoopingPathAnnouncesNodeZeroAtItsLastEntry) {
    GameObject& roads = makeRoad(1, 8, 4, 3);
    auto* path =
        roads.transform().getChild(0).gameObject().getComponent<PathPoints>()->m_pathController.get();
    path->loop(true);
    TargetWalker& taxi = makeTaxi(roads);
    std::vector<int> announced;
    taxi.OnChangeNode = [&](std::int32_t node, engine::Transform&) { announced.push_back(node); };
    taxi.TouchDetected = true;
    ASSERT_GT(stepUntil([&] { return !taxi.m_running; }), 0);
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 0}));
}

TEST_F(TaxiMovementTest, PickUpPanelIsAskedForOnceWhenTheDistanceFirstReachesThree) {
    GameObject& panel = world->createObject("Pick Up Panel");
    // Hidden to begin with, so that finding it active later shows that the taxi asked for it.
    panel.setActive(false);
    hud->PickUpPanel = panel;
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    // The second of two passengers is next, so the HUD shows the call.
    GameObject& a = world->createObject("A");
    GameObject& b = world->createObject("B");
    taxi.MenToPickUpList = {a.addComponent<ManController>(), b.addComponent<ManController>()};
    taxi.menPicked = 1;
    taxi.TouchDetected = true;
    // The check runs at the start of a step, the distance count at its end.
    std::vector<float> distances{taxi.DistanceTraveled};
    const int frames = stepUntil([&] {
        // Distances are recorded only while the flag is still down, so the last entry is the
        // distance at which the deciding step began. It must be 3 or more and the one before it
        // less, or the panel came late.
        if (!taxi.DontShowLocation) {
            distances.push_back(taxi.DistanceTraveled);
        }
        return taxi.DontShowLocation;
    });
    ASSERT_GT(frames, 1);
    ASSERT_GE(distances.size(), 2u);
    EXPECT_GE(distances.back(), 3) << "first step that starts at 3 or more";
    EXPECT_LT(distances[distances.size() - 2], 3);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(world->tweens().has("CallForRideAnimation"));
    // Two more seconds of driving beyond 3: a panel asked for again would add a second sound.
    step(120);
    EXPECT_EQ(recorder->oneShots().size(), 1u) << "the panel's sound, once";
    EXPECT_TRUE(taxi.DontShowLocation);
}

} // namespace
} // namespace taxi_test
