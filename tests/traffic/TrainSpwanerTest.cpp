/*
 * Checks on which side of its spawn point a train starts, and that repeated spawning at one
 * crossing makes two trains and then reuses them. The scene tests call createWorld, hang a spawner
 * on the crossing's TS, call hookUp, and then call SpawnTrain by hand, which leaves the chosen
 * train in newtrain.
 */
#include "tests/traffic/traffic_scene.h"

namespace traffic_test {
namespace {

struct PlaceCase {
    int rotation;
    Vec3 offset;
};

class TrainStart : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TrainStart, SideOfTheSpawnPointByRotation) {
    const Vec3 at{3, 4, 0};
    EXPECT_EQ(TrainSpwaner::startPosition(at, GetParam().rotation), at + GetParam().offset);
}

// A turn of 0, -90 or 180 has its own side; 45 and -180 land on the same +x side as 90. With the
// point at (3, 4), rotation 0 expects (3, -2).
INSTANTIATE_TEST_SUITE_P(Rotations, TrainStart,
                         ::testing::Values(PlaceCase{0, {0, -6, 0}}, PlaceCase{90, {6, 0, 0}},
                                           PlaceCase{-90, {-6, 0, 0}}, PlaceCase{180, {0, 6, 0}},
                                           PlaceCase{45, {6, 0, 0}}, PlaceCase{-180, {6, 0, 0}}));

TEST_F(TrafficScene, TwoTrainsAreMadeThenRecycledInTurn) {
    createWorld();
    CrossingControl& crossing = makeCrossing();
    GameObject& point = world->createObject("Trains", &crossing.transform());
    // Kept inactive until the fields are set, so activation sees them: the spawnRange of 5 must
    // then read 2.
    point.setActive(false);
    point.transform().setPosition({0, -16, 0});
    auto& trains = point.addComponent<TrainSpwaner>();
    trains.spawnRange = 5;
    trains.train = &train;
    trains.rotation = 0;
    trains.MinCarSpeed = 7;
    trains.MaxCarSpeed = 9;
    point.setActive(true);
    EXPECT_EQ(trains.spawnRange, 2);
    crossing.TS = trains;
    hookUp(crossing);
    std::vector<GameObject*> chosen;
    for (int k = 0; k < 5; ++k) {
        trains.SpawnTrain();
        chosen.push_back(trains.newtrain.get());
        // The point's y of -16 plus the -6 offset for rotation 0 gives -22.
        EXPECT_EQ(trains.newtrain->transform().position(), (Vec3{0, -22, 0}));
        auto* control = trains.newtrain->getComponent<EnemyCarControl>();
        EXPECT_EQ(control->TS.get(), &trains);
        EXPECT_GE(control->speed, 7);
        EXPECT_LE(control->speed, 9);
        EXPECT_GE(trains.SpawnRate, trains.spawnRateMin);
        EXPECT_LE(trains.SpawnRate, trains.SpawnRateMax);
        step(1);
    }
    ASSERT_EQ(trains.Trains.size(), 2u);
    EXPECT_NE(chosen[0], chosen[1]);
    EXPECT_EQ(chosen[2], chosen[0]);
    EXPECT_EQ(chosen[3], chosen[1]);
    EXPECT_EQ(chosen[4], chosen[0]);
    // The counter counts calls, not trains: five spawns, two objects.
    EXPECT_EQ(trains.spawnCounter, 5);
    EXPECT_EQ(chosen[0]->transform().parent(), &container->transform());
}

TEST_F(TrafficScene, ARecycledTrainThatWasParkedGetsANewLookAndPassesThroughAgain) {
    createWorld(1, 3);
    CrossingControl& crossing = makeCrossing();
    auto& trains = world->createObject("Trains", &crossing.transform()).addComponent<TrainSpwaner>();
    trains.train = &train;
    crossing.TS = trains;
    hookUp(crossing);
    trains.SpawnTrain();
    trains.SpawnTrain();
    GameObject& first = *trains.Trains[0];
    int looks[2] = {0, 0};
    for (int k = 0; k < 20; ++k) {
        first.getComponent<engine::BoxCollider>()->setTrigger(false);
        first.setActive(false); // parked by a destroyer area
        // A count of 2 makes the next spawn pick Trains[0] again, as the third spawn does in the
        // test above.
        trains.spawnCounter = 2;
        trains.SpawnTrain();
        EXPECT_TRUE(first.getComponent<engine::BoxCollider>()->isTrigger());
        const auto& look = first.getComponent<engine::SpriteRenderer>()->sprite;
        // Slot 0 counts the first sprite, slot 1 the other; both must turn up within twenty
        // rounds.
        ++looks[look.source() == first.getComponent<EnemyCarControl>()->TrainSprite[0].source() ? 0 : 1];
    }
    EXPECT_GT(looks[0], 0);
    EXPECT_GT(looks[1], 0);
}

} // namespace
} // namespace traffic_test
