/*
 * Plays the real first level from start to finish without a window and checks the outcome:
 * passengers served, cash paid, level number raised. The scene is built from loaded content and
 * stepped once, traffic is then removed, and the headless loop runs with the touch held until the
 * taxi has finished. The loop's callback notes when the taxi first stops and when the first
 * passenger boards, for the checks on the walk.
 */
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/headless_loop.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "taxi/ManController.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/scoped_services.h"
#include "traffic/CrossingControl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

class LevelOneRunTest : public ::testing::Test {
private:
    // As a fixture member it outlives the world, which is local to the test, so the scene has its
    // services until it is destroyed.
    engine::test::ScopedServices services_;
};

// The real level 1 content, the screen held all the way, no traffic: the taxi drives the whole road,
// serves its passenger and crosses the finish.
TEST_F(LevelOneRunTest, HeldTaxiServesThePassengerAndFinishesTheLevel) {
    ContentErrors errors;
    auto content = LevelContent::load(kSourceRoot, errors);
    engine::prefs().setInt("CurrentLevel", 1);
    // A fixed seed keeps the run's random choices the same each time.
    engine::World world(engine::World::Options{.seed = 3});
    world.addSystem<engine::PhysicsWorld>();
    GameManager& manager = buildLevelScene(world, *content);
    world.step(1.0f / 60.0f);
    for (int segment = 0; segment < 5; ++segment) {
        manager.RG->StopSpawnCarForSegment(segment);
    }
    // And none of the cars that came out on the first frame.
    for (const auto& placed : manager.RG->record().crossings) {
        placed.object->getComponent<CrossingControl>()->destoryTheCrossingCar();
    }
    TargetWalker& taxi = *manager.Car;
    ASSERT_FALSE(taxi.MenToPickUpList.empty());
    ManController& first = *taxi.MenToPickUpList.front();
    taxi.TouchDetected = true;

    float walkFrom = -1;
    // Minus one means "not seen yet", which makes each event be recorded once, on its first frame.
    double stoppedAt = -1, boardedAt = -1;
    const std::uint64_t frames = engine::runHeadless(world, 60 * 120, 1.0f / 60.0f, [&](engine::World& w) {
        if (stoppedAt < 0 && taxi.stopAction) {
            stoppedAt = w.time().time;
            walkFrom = engine::distance(first.transform().position(), taxi.transform().position());
        }
        if (boardedAt < 0 && first.PickedByCar) {
            boardedAt = w.time().time;
        }
        // Returning false ends the run. Both conditions are needed: the level must be complete and
        // the taxi at rest.
        return !(taxi.LevelComplete && !taxi.m_running);
    });
    // 7200 frames are two minutes of game time. A run that uses them all was cut off by the limit.
    EXPECT_LT(frames, 60u * 120u) << "the taxi reaches the end of the road";
    EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 2);
    EXPECT_TRUE(taxi.LevelComplete);
    EXPECT_FALSE(taxi.GameOver);
    const auto passengers = static_cast<std::int32_t>(taxi.MenToPickUpList.size());
    EXPECT_EQ(taxi.menPicked, passengers);
    EXPECT_EQ(taxi.MenDropped, passengers);
    EXPECT_GE(engine::prefs().getInt("Cash"), 20 * passengers);
    EXPECT_EQ(taxi.nextRoad, static_cast<std::int32_t>(manager.RG->transform().childCount()));
    // A short, natural walk from the stand point to the door.
    ASSERT_GE(stoppedAt, 0);
    ASSERT_GE(boardedAt, 0);
    EXPECT_GT(walkFrom, 1.0f);
    EXPECT_LT(walkFrom, 2.5f);
    EXPECT_LT(boardedAt - stoppedAt, 1.0);
}

} // namespace
