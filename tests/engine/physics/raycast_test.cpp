#include "physics_fixture.h"

namespace physics_test {
namespace {

struct RayCase {
    const char* label;
    float length;
    bool enemyMaskOnly;
    bool hitTriggers;
    const char* expected; // null: no hit
    float distance;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        make("near", {2, 0}, {1, 1}, false);
        make("trigger", {1, 0}, {0.5f, 0.5f}, true);
        make("enemy", {5, 0}, {1, 1}, false, false, &kDynamic).setLayer(physics.layers().layer("EnemyCar"));
        make("behind", {-3, 0}, {1, 1}, false).setLayer(physics.layers().layer("EnemyCar"));
    }
};

TEST_P(RaycastTest, ReturnsTheNearestColliderOnTheMask) {
    const RayCase& c = GetParam();
    const std::uint32_t mask = c.enemyMaskOnly ? physics.layers().mask("EnemyCar") : Layers::kAll;
    const RaycastHit hit = physics.raycast({0, 0}, {1, 0}, c.length, mask, c.hitTriggers);
    if (!c.expected) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rays, RaycastTest,
                         ::testing::Values(RayCase{"TriggerFirst", 10, false, true, "trigger", 0.75f},
                                           RayCase{"TriggersSkipped", 10, false, false, "near", 1.5f},
                                           RayCase{"MaskSkipsNearerDefaultLayer", 10, true, true, "enemy",
                                                   4.5f},
                                           RayCase{"TooShort", 4, true, true, nullptr, 0}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(PhysicsTest, RayFollowsMovedCollidersAndLayerChanges) {
    GameObject& car = make("car", {0, 3}, {1, 2}, false, false, &kDynamic);
    car.setLayer(physics.layers().layer("EnemyCar"));
    const std::uint32_t enemy = physics.layers().mask("EnemyCar");
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 1.5f, enemy));

    car.transform().setPosition({0, 1.5f});
    const RaycastHit hit = physics.raycast({0, 0}, {0, 1}, 1.5f, enemy);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.gameObject(), &car);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);

    car.setLayer(Layers::kDefault); // a flyover car leaves the layer
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 1.5f, enemy));
    EXPECT_TRUE(physics.raycast({0, 0}, {0, 1}, 1.5f));
}

} // namespace
} // namespace physics_test
