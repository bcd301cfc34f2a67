/*
 * Checks how creating the game scene names and links its objects, which preferences it fills in,
 * and when the level is built. The tests call createScene() from the shared fixture and then
 * inspect the manager, canvas, camera and garage it exposes. Creation and building are separate
 * phases: the links exist straight away, while road pieces appear once the world has been stepped.
 */
#include "../level/level_fixture.h"

#include <gtest/gtest.h>

using level_test::LevelScene;

class GameManagerTest : public LevelScene {};

TEST_F(GameManagerTest, CreatesNamedObjectsOnceAndWiresThem) {
    createScene();
    const char* names[] = {"Car",         "Level Generator",  "Roads",
                           "Man Spawner", "Last Destination", "Location Generator"};
    for (const char* name : names) {
        int count = 0;
        for (engine::GameObject* object : world_->objects()) {
            // The comparison adds 1 for each match, so a second object of the same name shows up
            // as 2, which a single find() would not reveal.
            count += object->name() == name;
        }
        EXPECT_EQ(count, 1) << name;
    }
    GameManager& gm = *manager;
    EXPECT_EQ(GameManager::Instance, &gm);
    EXPECT_EQ(&gm.Car->gameObject(), world_->find("Car"));
    EXPECT_EQ(&gm.RG->gameObject(), world_->find("Roads"));
    EXPECT_EQ(gm.RG->transform().parent(), nullptr);
    EXPECT_EQ(canvas->Car.get(), gm.Car.get());
    EXPECT_EQ(gm.Car->Roads.get(), &gm.RG->transform());
    EXPECT_EQ(gm.LG->GR.get(), gm.RG.get());
    EXPECT_EQ(gm.RG->LG.get(), gm.LG.get());
    EXPECT_EQ(gm.RG->GCC.get(), canvas);
    EXPECT_EQ(gm.RG->MS.get(), gm.MS.get());
    EXPECT_EQ(gm.RG->LDC.get(), gm.LDC.get());
    EXPECT_EQ(gm.RG->Car.get(), gm.Car.get());
    EXPECT_EQ(gm.RG->LoGe.get(), gm.LoGe.get());
    EXPECT_EQ(gm.MS->GCC.get(), canvas);
    EXPECT_EQ(gm.MS->Car.get(), gm.Car.get());
    EXPECT_EQ(gm.MS->LDC.get(), gm.LDC.get());
    EXPECT_EQ(camera->Car.get(), gm.Car.get());
    EXPECT_EQ(gm.LDC->Car.get(), gm.Car.get());
    EXPECT_EQ(garage->transform().localScale(), (engine::Vec3{1.25f, 1.25f, 1.25f}));
    EXPECT_TRUE(gm.HitByCarEnemy.empty());
}

TEST_F(GameManagerTest, StoreDefaultsForTheFirstCar) {
    createScene();
    EXPECT_EQ(engine::prefs().getString("CarType"), "NormalCar");
    EXPECT_EQ(engine::prefs().getInt("NormalCar0"), 1);
    // The second creation meets a store that already has values: the chosen CarType must survive,
    // while NormalCar0 is put back from 0 to 1, so the first car is owned again.
    engine::prefs().setString("CarType", "VIPCar");
    engine::prefs().setInt("NormalCar0", 0);
    createScene();
    EXPECT_EQ(engine::prefs().getString("CarType"), "VIPCar");
    EXPECT_EQ(engine::prefs().getInt("NormalCar0"), 1);
}

TEST_F(GameManagerTest, TheLevelIsBuiltInTheStartStepNotAtCreation) {
    engine::prefs().setInt("CurrentLevel", 5);
    createScene();
    // Nothing has been stepped yet, so the road must still be empty; the single step below is
    // enough to build it.
    EXPECT_EQ(manager->RG->transform().childCount(), 0u);
    EXPECT_EQ(world_->find("Crossings"), nullptr);
    world_->step(1.0f / 60.0f);
    EXPECT_GT(manager->RG->transform().childCount(), 0u);
    EXPECT_EQ(canvas->cityInfoIndex, 0);
    EXPECT_EQ(manager->LDC->FinalorNormal, 1);
    EXPECT_TRUE(canvas->permitTouching);
    // The markers were named after the build.
    for (engine::Transform* child : manager->LoGe->transform().children()) {
        EXPECT_TRUE(child->gameObject().getComponent<LocationControl>() != nullptr);
    }
}
