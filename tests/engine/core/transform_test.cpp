/*
 * Checks how a transform's world placement follows from its own values and those of its parents.
 * The tests build small hierarchies, change one level and read the result at another, both by
 * moving parents and by swapping them. Further tests cover angle and movement helpers and the
 * search for a descendant by name.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementComposesPositionRotationAndScale) {
    World world;
    GameObject& parent = world.createObject("parent");
    parent.transform().setLocalPosition({10, 0});
    parent.transform().setLocalRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = world.createObject("child", &parent.transform());
    // The parent's scale makes (1, 0) into (2, 0), its rotation turns that to (0, 2), and its
    // position moves it to (10, 2).
    child.transform().setLocalPosition({1, 0});
    // Counter-clockwise rotation: local +x of a parent turned 90 degrees points along world +y.
    expectNear(child.transform().position(), {10, 2});
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90);
    // The up direction is turned by the parent but not stretched by its scale.
    expectNear(child.transform().up(), {-1, 0});

    // The way back undoes the steps in reverse: (10, 4) less (10, 0) is (0, 4), turned back it is
    // (4, 0), and halved it is (2, 0).
    child.transform().setPosition({10, 4});
    expectNear(child.transform().localPosition(), {2, 0});
    expectNear(parent.transform().inverseTransformPoint({10, 4}), {2, 0});
}

TEST(TransformTest, ReparentingKeepsOrDropsWorldPlacement) {
    World world;
    GameObject& a = world.createObject("a");
    a.transform().setPosition({5, 5});
    a.transform().setRotation(45);
    GameObject& b = world.createObject("b");
    b.transform().setPosition({1, 1});

    // With true the world placement is kept and the local values are recomputed, so b still has
    // rotation 0 under a parent turned 45 degrees.
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 1});
    EXPECT_NEAR(b.transform().rotation(), 0, 1e-4f);

    GameObject& c = world.createObject("c");
    c.transform().setLocalPosition({1, 0});
    // With false the local values are kept, so the object moves in the world.
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), {1, 0});
    EXPECT_EQ(a.transform().childCount(), 2u);
    // New children go to the end: b is at index 0 and c at 1.
    EXPECT_EQ(&a.transform().getChild(1), &c.transform());

    c.transform().setSiblingIndex(0);
    EXPECT_EQ(&a.transform().getChild(0), &c.transform());

    c.transform().setParent(nullptr, true);
    EXPECT_EQ(a.transform().childCount(), 1u);
    // c sits one unit from (5, 5) along a 45 degree direction, which is sqrt(0.5) on each axis.
    // Detaching with true must keep that point.
    const float s = std::sqrt(0.5f);
    expectNear(c.transform().position(), {5 + s, 5 + s});
}

TEST(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    struct Flag : Component {
        void onDisable() override { disabled = true; }
        bool disabled = false;
    };
    World world;
    GameObject& parent = world.createObject("parent");
    parent.setActive(false);
    GameObject& o = world.createObject("o");
    auto& flag = o.addComponent<Flag>();
    // The object itself was never switched off; the inactive parent alone makes it inactive and
    // triggers onDisable.
    o.transform().setParent(&parent.transform());
    EXPECT_TRUE(flag.disabled);
    EXPECT_FALSE(o.activeInHierarchy());
}

TEST(TransformTest, WorldPlacementFollowsLaterChangesAboveIt) {
    World world;
    GameObject& top = world.createObject("top");
    GameObject& middle = world.createObject("middle", &top.transform());
    GameObject& leaf = world.createObject("leaf", &middle.transform());
    middle.transform().setLocalPosition({1, 0});
    leaf.transform().setLocalPosition({1, 0});
    expectNear(leaf.transform().position(), {2, 0});
    // The version number tells a reader that the world placement may have changed, even when the
    // change was made two levels up.
    const std::uint64_t seen = leaf.transform().worldVersion();

    top.transform().setLocalScale({2, 2, 1});
    EXPECT_NE(leaf.transform().worldVersion(), seen);
    middle.transform().setLocalRotation(90); // below a transform already changed
    // The middle is now at (2, 1): its local (1, 0) doubled, plus (0, 1). The leaf's (1, 0) is
    // turned to (0, 1) and doubled, which gives (2, 3).
    top.transform().setPosition({0, 1});
    expectNear(leaf.transform().position(), {2, 3});
    EXPECT_FLOAT_EQ(leaf.transform().rotation(), 90);
    expectNear(leaf.transform().lossyScale(), {2, 2, 1});

    const std::uint64_t before = leaf.transform().worldVersion();
    // Without the top, the middle is back at (1, 0) with scale 1, and the leaf's turned offset (0,
    // 1) puts it at (1, 1).
    middle.transform().setParent(nullptr, false);
    EXPECT_NE(leaf.transform().worldVersion(), before);
    expectNear(leaf.transform().position(), {1, 1});
    EXPECT_FLOAT_EQ(leaf.transform().rotation(), 90);
    expectNear(leaf.transform().lossyScale(), {1, 1, 1});
}

TEST(TransformTest, CannotParentToOwnDescendant) {
    World world;
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b", &a.transform());
    // The request is ignored and both parents stay as they were. Accepting it would make a loop
    // with no root.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(MathTest, AnglesWrapAndDiffer) {
    EXPECT_FLOAT_EQ(wrapDegrees(-90), 270);
    EXPECT_FLOAT_EQ(wrapDegrees(720), 0);
    // The difference takes the short way round, with a sign: from 350 up to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    // The distance is 5, so a step of 1 covers a fifth of it. A step longer than the distance
    // stops at the target.
    expectNear(moveTowards({0, 0}, {3, 4}, 1), {0.6f, 0.8f});
    expectNear(moveTowards({0, 0}, {3, 4}, 10), {3, 4});
}

} // namespace

// The search goes depth first in child order, never returns the starting object and misses cleanly.
TEST(TransformTest, FindDescendantIsDepthFirstBelowTheStart) {
    World world;
    GameObject& root = world.createObject("button");
    GameObject& panel = world.createObject("panel", &root.transform());
    GameObject& deep = world.createObject("button", &panel.transform());
    // This one is closer to the root but comes after the panel, so a search level by level would
    // return it instead of the deep one.
    world.createObject("button", &root.transform());
    EXPECT_EQ(root.transform().findDescendant("button"), &deep);
    EXPECT_EQ(root.transform().findDescendant("panel"), &panel);
    EXPECT_EQ(deep.transform().findDescendant("button"), nullptr);
    EXPECT_EQ(root.transform().findDescendant("missing"), nullptr);
}
