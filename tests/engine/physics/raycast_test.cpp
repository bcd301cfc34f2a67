/*
 * Checks that raycasts report the nearest matching collider, and that they see changes to
 * transforms, layers and parents without a physics step in between. The parameterised suites build
 * a small scene, take one row of a table and compare the returned hit with a distance worked out
 * from box positions and half sizes. Tests that change the scene cast a ray first, then change it
 * and cast again, so a query answering from outdated positions would fail. The batch test also
 * compares its results with the same rays cast one at a time.
 */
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

// The boxes stand along the x axis so that each filter uncovers a different one. Seen from the
// origin, the facing sides lie at 0.75 for the trigger, 1.5 for "near" and 4.5 for "enemy". The
// box "behind" shares the enemy's layer but lies against the ray's direction, so it must not be
// found.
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
    // The ray starts at the origin and runs along +x, so the x of the hit point equals the
    // distance, and the side it meets faces back along -x.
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

TEST_F(PhysicsTest, SeveralRaysAtOnceFindWhatEachFindsAloneAfterAMove) {
    make("right", {3, 0}, {1, 1}, false);
    GameObject& car = make("car", {0, 9}, {1, 1}, false, false, &kDynamic);
    // The car's lower side is at 8.5, out of reach for a length of 2. Moved to y = 2, that side is
    // at 1.5 and within reach.
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 2, Layers::kAll));
    car.transform().setPosition({0, 2}); // seen by the rays below without a step between
    // The last three rays must find nothing: no box lies to the left, a zero length covers no
    // ground and a zero direction points nowhere.
    const PhysicsWorld::Ray rays[] = {{{0, 0}, {0, 1}, 2},
                                      {{0, 0}, {1, 0}, 5},
                                      {{0, 0}, {-1, 0}, 5},
                                      {{0, 0}, {1, 0}, 0},
                                      {{0, 0}, {0, 0}, 5}};
    RaycastHit hits[std::size(rays)];
    physics.raycast(rays, hits, Layers::kAll);
    const char* expected[] = {"car", "right", nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < std::size(rays); ++i) {
        const RaycastHit alone =
            physics.raycast(rays[i].origin, rays[i].direction, rays[i].length, Layers::kAll);
        EXPECT_EQ(static_cast<bool>(hits[i]), expected[i] != nullptr) << "ray " << i;
        EXPECT_EQ(static_cast<bool>(alone), static_cast<bool>(hits[i])) << "ray " << i;
        // A miss has no collider or distance to compare, and a wrong miss is already reported
        // above.
        if (expected[i] && hits[i]) {
            EXPECT_EQ(hits[i].gameObject().name(), expected[i]);
            EXPECT_NEAR(hits[i].distance, alone.distance, 1e-6f);
        }
    }
}

TEST_F(PhysicsTest, RayFollowsMovedCollidersAndLayerChanges) {
    // The box is 2 high, so its lower side starts at 2, beyond the ray's 1.5. Centred at 1.5 it
    // reaches down to 0.5.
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
    // With the default mask the same ray still hits, so the miss above comes from the layer and
    // not from a lost collider.
    EXPECT_TRUE(physics.raycast({0, 0}, {0, 1}, 1.5f));
}

// A static box on a child, changed through its parent (or its parent link) between two rays: the
// second ray must see the box where the change put it, with no physics step in between.
struct ParentChange {
    const char* label;
    void (*change)(Transform& parent, Transform& child, Transform& other);
    float distance; // of the hit along +x from the origin; 0: no hit
};

class RayAfterParentChange : public PhysicsTest, public ::testing::WithParamInterface<ParentChange> {};

TEST_P(RayAfterParentChange, SeesTheChildWhereTheChangePutIt) {
    GameObject& parent = world.createObject("parent");
    GameObject& other = world.createObject("other");
    other.transform().setPosition({0, 5});
    GameObject& child = make("child", {3, 0}, {1, 1}, false, false, nullptr, &parent.transform());
    ASSERT_TRUE(physics.raycast({0, 0}, {1, 0}, 10));
    GetParam().change(parent.transform(), child.transform(), other.transform());
    const RaycastHit hit = physics.raycast({0, 0}, {1, 0}, 10);
    // Zero stands for a miss, so a row cannot ask for a hit at distance zero.
    if (GetParam().distance == 0) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.gameObject(), &child);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
}

// Before a change the child's box begins at x = 2.5. Turning the parent by 90 degrees swings the
// child to (0, 3), clear of the ray. In the last row the child keeps its local (3, 0) under
// `other` and lands at (3, 5), also a miss.
INSTANTIATE_TEST_SUITE_P(
    Changes, RayAfterParentChange,
    ::testing::Values(
        ParentChange{"ParentMoved",
                     [](Transform& p, Transform&, Transform&) {
                         p.setPosition({2, 0});
                     },
                     4.5f},
        ParentChange{"ParentTurned", [](Transform& p, Transform&, Transform&) { p.setRotation(90); }, 0},
        ParentChange{"ParentScaled",
                     [](Transform& p, Transform&, Transform&) {
                         // The scale acts on the child's offset as well as its size: the centre
                         // goes to 6, the half width to 1, and the facing side to 5.
                         p.setLocalScale({2, 2, 1});
                     },
                     5},
        ParentChange{"ParentMovedUnderMovedGrandparent",
                     [](Transform& p, Transform&, Transform& o) {
                         p.setParent(&o, false); // the parent under `other`, at (0, 5)
                         o.setPosition({1, 0});  // the child at (4, 0)
                     },
                     3.5f},
        ParentChange{"ReparentedDroppingWorld",
                     [](Transform&, Transform& c, Transform& o) { c.setParent(&o, false); }, 0}),
    [](const auto& param) { return std::string(param.param.label); });

} // namespace
} // namespace physics_test
