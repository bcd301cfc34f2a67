/*
 * Checks that contacts follow changes made to a collider after creation: its trigger flag, its
 * enabled state and its object's layer. The tests change one of these between steps or inside a
 * callback, step again and read the Probe counters. Those counters keep growing through a test, so
 * a fresh report appears as an increase over the earlier count.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct SwitchCase {
    const char* label;
    bool startTrigger;
    // A solid pair gets pushed apart by the solver, and without the push there might be no contact
    // left to switch.
    bool pressed; // the mover is driven into the taxi (a solid pair stays in touch)
};

class TriggerSwitchTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TriggerSwitchTest, SwitchingKindWhileOverlappingDeliversTheNewKind) {
    const SwitchCase& c = GetParam();
    GameObject& taxi = make("taxi", {0, 0}, {1, 2}, false, false, &kKinematic);
    // The taxi covers x from -0.5 to 0.5 and the train from 0 to 1, so they overlap by half a unit
    // from the start.
    GameObject& train = make("train", {0.5f, 0}, {1, 3}, c.startTrigger, false, &kDynamic);
    if (c.pressed) {
        body(train).setVelocity({-1, 0});
    }
    steps(3);
    // The sum is used because the starting kind differs between the cases.
    EXPECT_EQ(probe(taxi).triggers + probe(taxi).collisions, 1);

    train.getComponent<Collider>()->setTrigger(!c.startTrigger);
    steps(2);
    const bool nowTrigger = !c.startTrigger;
    EXPECT_EQ(nowTrigger ? probe(taxi).triggers : probe(taxi).collisions, 1);
    EXPECT_EQ(nowTrigger ? probe(train).triggers : probe(train).collisions, 1);
    // One report from before the switch and one after it: the old kind must not fire a second
    // time.
    EXPECT_EQ(probe(taxi).triggers + probe(taxi).collisions, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerSwitchTest,
                         ::testing::Values(SwitchCase{"TriggerTurnsSolid", true, false},
                                           SwitchCase{"SolidTurnsTrigger", false, true}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(PhysicsTest, DisabledColliderFiresNothingAndReportsWhenEnabledWhileOverlapping) {
    GameObject& line = make("line", {0, 0}, {4, 0.5f}, true);
    line.getComponent<Collider>()->setEnabled(false);
    GameObject& taxi = make("taxi", {0, -3}, {1, 2}, false, false, &kKinematic);
    // The taxi moves from y = -3 to 0 in steps of 0.1. Its front reaches the line's lower edge at
    // -0.25 around step 18, so it overlaps the disabled collider well before the loop ends.
    for (int i = 1; i <= 30; ++i) {
        body(taxi).movePosition({0, -3 + 0.1f * static_cast<float>(i)});
        steps(1);
    }
    EXPECT_EQ(probe(taxi).triggers, 0);
    EXPECT_EQ(probe(line).triggers, 0);

    line.getComponent<Collider>()->setEnabled(true); // the taxi stands on it now
    steps(2);
    // Comparing the whole list also proves that there was one report and that it was of the
    // trigger kind.
    EXPECT_EQ(probe(taxi).seen, std::vector<std::string>{"trigger:line"});
    EXPECT_EQ(probe(line).seen, std::vector<std::string>{"trigger:taxi"});
}

TEST_F(PhysicsTest, LineDisabledAtItsFirstContactFiresOnce) {
    GameObject& line = make("line", {0, 0}, {4, 0.5f}, true);
    GameObject& taxi = make("taxi", {0, -3}, {1, 2}, false, false, &kKinematic);
    // Disables the line from within the callback, while the step's contacts are being reported.
    probe(taxi).onContact = [](Collider& other) { other.setEnabled(false); };
    for (int i = 1; i <= 120; ++i) {
        const int leg = i % 60;
        // Goes up and back once: y is 0 at step 30, 3 at step 60, 0 again at step 90 and -3 at
        // step 120. The second crossing must stay silent.
        const float y =
            i % 120 < 60 ? -3 + 0.1f * static_cast<float>(leg) : 3 - 0.1f * static_cast<float>(leg);
        body(taxi).movePosition({0, y});
        steps(1);
    }
    EXPECT_EQ(probe(taxi).triggers, 1);
    EXPECT_LE(probe(line).triggers, 1) << "the line may hear of the first contact, never of a later one";
}

TEST_F(PhysicsTest, LayerMatrixFiltersContactsAndLayerChangesTakeEffect) {
    const int ghost = physics.layers().layer("Ghost");
    // Blocks the pair of layers in both directions. The car stays on the default layer, so the
    // overlapping area is filtered out.
    physics.layers().setCollides(ghost, Layers::kDefault, false);
    GameObject& area = make("area", {0, 0}, {2, 2}, true);
    area.setLayer(ghost);
    GameObject& car = make("car", {0.5f, 0}, {1, 2}, false, false, &kKinematic);
    steps(3);
    EXPECT_EQ(probe(car).triggers, 0);

    // Nothing moves here; the layer change alone has to make the existing overlap count as a new
    // contact.
    area.setLayer(Layers::kDefault);
    steps(2);
    EXPECT_EQ(probe(car).triggers, 1);
    EXPECT_EQ(probe(area).triggers, 1);

    car.setLayer(ghost); // leaves the area's layer set: the contact ends, and comes back with the layer
    steps(2);
    car.setLayer(Layers::kDefault);
    steps(2);
    EXPECT_EQ(probe(car).triggers, 2);
}

TEST(LayersTest, NamesAndMasks) {
    Layers layers;
    // find() and mask() leave unknown names unregistered, giving -1 and an empty mask. layer()
    // registers a name on first use and returns the same index afterwards.
    EXPECT_EQ(layers.find("Default"), 0);
    EXPECT_EQ(layers.find("EnemyCar"), -1);
    EXPECT_EQ(layers.mask("EnemyCar"), 0u);
    const int enemy = layers.layer("EnemyCar");
    EXPECT_EQ(enemy, 1);
    EXPECT_EQ(layers.layer("EnemyCar"), enemy);
    // The mask is a single bit at the layer's index: 1 << 1 is 2.
    EXPECT_EQ(layers.mask("EnemyCar"), 2u);
    EXPECT_EQ(layers.name(enemy), "EnemyCar");
    EXPECT_TRUE(layers.collides(enemy, 0));
    layers.setCollides(0, enemy, false);
    // Set as (0, enemy) and read as (enemy, 0), so the matrix has to be symmetric. The layer's
    // entry with itself is unaffected.
    EXPECT_FALSE(layers.collides(enemy, 0));
    EXPECT_TRUE(layers.collides(enemy, enemy));
}

} // namespace
} // namespace physics_test
