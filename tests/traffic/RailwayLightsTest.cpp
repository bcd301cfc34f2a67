// The railway crossings' warning lights, as the content builds them: dark while no train comes, flashing
// from the moment a train sets off until it has left the road, and early enough that a player sees the
// warning well before the train reaches the road, however fast the line's trains run.

#include "traffic/RailwayLights.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "tests/level/content_fixture.h"
#include "traffic/CrossingControl.h"
#include "traffic/TrainSpwaner.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
/// Half the taxi's width: a train's front is at the taxi's way this far before the crossing point.
constexpr float kTaxiHalfWidth = 0.6f, kTrainHalf = 2.5f;
/// How long before a train reaches the taxi's way the lights must flash.
constexpr float kWarning = 1.2f;

class RailwayLightsTest : public content_test::ContentFixture {};

TEST_F(RailwayLightsTest, FlashFromATrainsStartUntilItHasPassed) {
    for (const std::size_t k : {39u, 40u, 41u, 42u}) {
        SCOPED_TRACE("template " + std::to_string(k));
        engine::World world(engine::World::Options{.seed = 3});
        world.addSystem<engine::PhysicsWorld>();
        engine::GameObject& root = world.instantiate(content_->crossings[k]);
        auto* control = root.getComponentInChildren<CrossingControl>(true);
        ASSERT_NE(control, nullptr);
        auto* lights = control->gameObject().getComponent<RailwayLights>();
        ASSERT_NE(lights, nullptr);
        engine::GameObject& container = world.createObject("Traffic");
        control->setCrossingParameters(container, {});
        world.step(kFrame);
        ASSERT_EQ(lights->lamps.size(), 2u);
        const auto lampColour = [&] { return lights->lamps[0]->color; };
        for (int i = 0; i < 60; ++i) {
            world.step(kFrame);
            ASSERT_FALSE(lights->warning());
            ASSERT_EQ(lampColour(), RailwayLights::kDark);
        }
        // The fastest train the line sends, alone on the line.
        TrainSpwaner& trains = *control->TS;
        trains.MinCarSpeed = trains.MaxCarSpeed;
        trains.spawnRateMin = trains.SpawnRateMax = 1000;
        control->StartSpawningCar();
        engine::GameObject& train = *trains.newtrain;
        const Vec3 crossing = control->transform().position();
        const Vec3 along = (crossing - trains.transform().position()).normalized();
        const auto ahead = [&] { return engine::dot(train.transform().position() - crossing, along); };
        int lit = 0, dark = 0;
        float warned = 0;
        for (world.step(kFrame); ahead() + kTrainHalf < -kTaxiHalfWidth; world.step(kFrame)) {
            EXPECT_TRUE(lights->warning());
            ++(lampColour() == RailwayLights::kLit ? lit : dark);
            warned += kFrame;
        }
        EXPECT_GE(warned, kWarning) << "warned only " << warned
                                    << " s before the train's front reached the taxi";
        EXPECT_GT(lit, 0);
        EXPECT_GT(dark, 0);
        // Once its tail has left the road the lights go dark.
        for (int i = 0; i < 600 && lights->warning(); ++i) {
            world.step(kFrame);
        }
        EXPECT_FALSE(lights->warning());
        EXPECT_GT(ahead() - kTrainHalf, 1.5f);
        world.step(kFrame);
        EXPECT_EQ(lampColour(), RailwayLights::kDark);
    }
}

} // namespace
