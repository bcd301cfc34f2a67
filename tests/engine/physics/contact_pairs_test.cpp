/*
 * Runs a table of collider pairs through the same motion and checks that both sides are told once
 * per entry. For each case the target is placed at the origin and a Shuttle moves the other object
 * in, out and in again. Probe counters are read after each leg, so the step counts in the test
 * must match the legs in Shuttle. A separate test covers a collider whose body sits on its parent.
 */
#include "physics_fixture.h"

#include <algorithm>

namespace physics_test {
namespace {

// How the mover is driven: by a position request to the body, by a body velocity, or by writing
// the transform directly.
enum class Drive { Position, Velocity, Transform };

struct Shape {
    const char* name;
    // Points at one of the constants below, which have static storage, so the pointer stays valid
    // for the whole run.
    const RigidbodyType* type; // null: static collider
    bool trigger;
    bool circle;
    // Full width and height; for a circle, x is the diameter and y is unused.
    Vec3 size;
};

struct PairCase {
    const char* label;
    Shape mover;
    Drive drive;
    Shape target;
    bool targetUnderMovedParent; // placed after creation, like a road piece's markers
    // Tells which callback is expected. In the table it is true as soon as one of the two shapes
    // is a trigger.
    bool expectTrigger;
};

constexpr RigidbodyType kKin = RigidbodyType::Kinematic;
constexpr RigidbodyType kDyn = RigidbodyType::Dynamic;
const Shape kTaxi{"taxi", &kKin, false, false, {1, 2}};
const Shape kCar{"car", &kDyn, false, false, {1, 2}};
const Shape kTrain{"train", &kDyn, true, false, {1, 3}};
const Shape kPassenger{"passenger", &kKin, true, true, {0.5f, 0.5f}};

const PairCase kPairs[] = {
    {"TaxiCrossesStaticTriggerLine",
     kTaxi,
     Drive::Position,
     {"line", nullptr, true, false, {0.5f, 4}},
     true,
     true},
    {"CarDrivesIntoTaxi", kCar, Drive::Velocity, kTaxi, false, false},
    {"PathCarMovesIntoTaxi", kCar, Drive::Position, kTaxi, false, false},
    {"TrainPassesTaxi", kTrain, Drive::Velocity, kTaxi, false, true},
    {"PassengerWalksIntoTaxi", kPassenger, Drive::Transform, kTaxi, false, true},
    {"PassengerReachesDropDetector",
     kPassenger,
     Drive::Transform,
     {"detector", nullptr, true, false, {1, 1}},
     true,
     true},
    {"PassengerReachesDropPoint",
     kPassenger,
     Drive::Transform,
     {"point", nullptr, true, true, {0.4f, 0.4f}},
     true,
     true},
    {"CarEntersDestroyerArea",
     kCar,
     Drive::Velocity,
     {"destroyer", nullptr, true, false, {1, 6}},
     true,
     true},
    {"TrainEntersEnablerArea",
     kTrain,
     Drive::Velocity,
     {"enabler", nullptr, true, false, {1, 6}},
     true,
     true},
    {"PathCarEntersDisablerArea",
     kCar,
     Drive::Position,
     {"disabler", nullptr, true, false, {1, 6}},
     true,
     true},
};

/// Drives its object along x at 6 units per second: in for 40 steps (from -4 to 0), out for 30, in for 40.
class Shuttle : public Component {
public:
    explicit Shuttle(Drive drive) : drive_(drive) {}
    // Target x after a number of steps: step 40 gives 0, step 70 gives -3 and step 110 gives 1.
    // The smallest pair, with radii 0.25 and 0.2, meets at x = -0.45, so it touches by step 36,
    // within the first leg.
    static float x(int step) {
        const int out = std::clamp(step - 40, 0, 30), in = std::min(step, 40) + std::max(step - 70, 0);
        return -4 + 0.1f * static_cast<float>(in - out);
    }
    void fixedUpdate() override {
        const float next = x(step_ + 1);
        switch (drive_) {
        case Drive::Position:
            gameObject().getComponent<Rigidbody>()->movePosition({next, 0});
            break;
        case Drive::Velocity:
            // One step's distance of 0.1 over 1/60 s gives 6 units per second. A velocity does not
            // correct for lost distance, so a car stopped by the taxi starts its way out from
            // where it was held, not from x().
            gameObject().getComponent<Rigidbody>()->setVelocity({(next - x(step_)) / (1.0f / 60), 0});
            break;
        case Drive::Transform:
            transform().setPosition({next, 0});
            break;
        }
        // Advanced after use, so the first call moves the object from x(0) to x(1).
        ++step_;
    }

private:
    Drive drive_;
    int step_ = 0;
};

class ContactPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactPairTest, FiresOncePerEntryOnBothSides) {
    const PairCase& p = GetParam();
    Transform* parent = nullptr;
    if (p.targetUnderMovedParent) {
        parent = &world.createObject("piece").transform();
        // The target is created at the same spot, far from the mover, and so has no offset from
        // its parent. Moving the parent to the origin takes the target there as well.
        parent->setPosition({50, 50});
    }
    GameObject& target = make(p.target.name, {50, 50}, p.target.size, p.target.trigger, p.target.circle,
                              p.target.type, parent);
    if (parent) {
        parent->setPosition({0, 0}); // the road builder places the piece after creating it
    } else {
        target.transform().setPosition({0, 0});
    }
    GameObject& mover =
        make(p.mover.name, {-4, 0}, p.mover.size, p.mover.trigger, p.mover.circle, p.mover.type);
    // Added once the mover stands at x = -4, which is x(0), so the velocity drive starts from the
    // right place.
    mover.addComponent<Shuttle>(p.drive);

    auto count = [&](GameObject& o) { return p.expectTrigger ? probe(o).triggers : probe(o).collisions; };
    auto wrongKind = [&](GameObject& o) { return p.expectTrigger ? probe(o).collisions : probe(o).triggers; };

    steps(40);
    EXPECT_EQ(count(mover), 1);
    EXPECT_EQ(count(target), 1);
    steps(30);
    // The mover is back at x = -3, clear of the target, and the count has to be unchanged.
    EXPECT_EQ(count(mover), 1) << "leaving fires nothing";
    steps(40);
    EXPECT_EQ(count(mover), 2) << "re-entering fires again";
    EXPECT_EQ(count(target), 2);
    // Checked at the end, so it covers both entries and the exit.
    EXPECT_EQ(wrongKind(mover), 0);
    EXPECT_EQ(wrongKind(target), 0);
    EXPECT_EQ(probe(target).seen.front(), (p.expectTrigger ? "trigger:" : "collision:") + mover.name());
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContactPairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(PhysicsTest, ChildColliderRidesOnItsAncestorsBodyAndReportsToBoth) {
    GameObject& taxi = world.createObject("taxi");
    taxi.addComponent<Rigidbody>(kKinematic);
    taxi.addComponent<Probe>();
    GameObject& bumper = world.createObject("bumper", &taxi.transform());
    // Puts the bumper at y from 1.25 to 1.75, below the line's lower edge at 2.75. Moving the taxi
    // up by 1 brings the bumper's top edge to 2.75.
    bumper.transform().setLocalPosition({0, 1.5f});
    bumper.addComponent<BoxCollider>(Vec3{1, 0.5f});
    bumper.addComponent<Probe>();
    GameObject& line = make("line", {0, 3}, {4, 0.5f}, true);

    steps(2);
    EXPECT_EQ(probe(line).triggers, 0);
    body(taxi).movePosition({0, 1});
    steps(2);
    // The line hears the name of the object that owns the collider, not of the one that owns the
    // body.
    EXPECT_EQ(probe(line).seen, std::vector<std::string>{"trigger:bumper"});
    EXPECT_EQ(probe(bumper).triggers, 1);
    // The taxi has no collider of its own, yet as owner of the body it receives the callback too.
    EXPECT_EQ(probe(taxi).triggers, 1);
    EXPECT_EQ(bumper.getComponent<Collider>()->attachedRigidbody(), &body(taxi));
}

} // namespace
} // namespace physics_test
