/*
 * Covers how bodies move: by requested position, by a transform changed from outside, and by
 * velocity with a collision. Positions set through movePosition or the transform are compared
 * exactly, while solver results get tolerances. The last test runs one crash scene twice and
 * compares the logs, so a run has to depend on its inputs alone.
 */
#include "physics_fixture.h"

#include <cmath>

namespace physics_test {
namespace {

struct MoveCase {
    const char* label;
    // Must not be empty, because the test compares against its last element.
    std::vector<Vec3> requests; // the last one counts
    float rotation;
    bool blocked; // a heavy car stands in the way
};

class MoveTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MoveByPositionArrivesInOneStep) {
    const MoveCase& c = GetParam();
    GameObject& taxi = make("taxi", {0, 0}, {1, 2}, false, false, &kKinematic);
    if (c.blocked) {
        // The car's left edge is at 0.7, while the taxi is sent to x = 0.8, where its right edge
        // would be about 1.3. The kinematic taxi has to arrive regardless of the car's mass.
        GameObject& car = make("car", {1.2f, 0.5f}, {1, 2}, false, false, &kDynamic);
        body(car).setMass(50);
    }
    steps(1);
    // Requests made before a step replace one another rather than add up: {5, 5} followed by {0.2,
    // -0.3} ends at the latter.
    for (Vec3 p : c.requests) {
        body(taxi).movePosition(p);
    }
    body(taxi).moveRotation(c.rotation);
    steps(1);
    EXPECT_EQ(taxi.transform().position(), c.requests.back());
    EXPECT_EQ(taxi.transform().rotation(), c.rotation);
    EXPECT_EQ(body(taxi).rotation(), c.rotation);
    // A second step without a new request shows that the speed used to reach the target does not
    // linger.
    steps(1);
    EXPECT_EQ(taxi.transform().position(), c.requests.back()) << "no further move, no drift";
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTest,
                         ::testing::Values(MoveCase{"Short", {{0.3f, 0.1f}}, -90, false},
                                           MoveCase{"LastRequestCounts", {{5, 5}, {0.2f, -0.3f}}, 37, false},
                                           MoveCase{"FartherThanBox2DMaxTranslation", {{10, -4}}, 180, false},
                                           MoveCase{"IntoAHeavyCar", {{0.8f, 0.5f}}, 15, true}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(PhysicsTest, TransformMovedBySomeoneElseTeleportsTheBody) {
    GameObject& car = make("car", {0, 0}, {1, 2}, false, false, &kDynamic);
    steps(1);
    // Written to the transform, not the body: the next step has to carry the new placement over to
    // the physics side.
    car.transform().setPosition({7, 3});
    car.transform().setRotation(-90);
    steps(1);
    EXPECT_EQ(body(car).position(), (Vec3{7, 3}));
    EXPECT_EQ(body(car).rotation(), -90) << "rotation reads back exactly as set";
}

TEST_F(PhysicsTest, VelocityDrivenCarHitsTaxiAtAPointBetweenThemAndIsPushedAway) {
    GameObject& taxi = make("taxi", {0, 0}, {1, 2}, false, false, &kKinematic);
    GameObject& car = make("car", {0.45f, -4}, {1, 2}, false, false, &kDynamic);
    bool hit = false;
    probe(car).onContact = [&](Collider&) { hit = true; };
    // The car's front starts at y = -3 and the taxi's rear edge is at -1, so 2 units at 6 per
    // second take about a third of a second. The limit of 60 steps ends the loop if no contact
    // comes.
    for (int i = 0; i < 60 && !hit; ++i) {
        body(car).setVelocity({0, 6});
        steps(1);
    }
    ASSERT_TRUE(hit);
    const Collision& seen = probe(car).last;
    EXPECT_EQ(&seen.gameObject(), &taxi);
    EXPECT_NEAR(seen.point.y, -1, 0.05f) << "on the taxi's rear edge, where the car's front meets it";
    // The taxi spans x from -0.5 to 0.5 and the car from -0.05 to 0.95, so they share -0.05 to
    // 0.5; the bounds add a small margin.
    EXPECT_GE(seen.point.x, -0.06f) << "within the overlap of the two widths";
    EXPECT_LT(seen.point.x, 0.55f);
    EXPECT_NEAR(seen.normal.y, -1, 1e-3f) << "points from the taxi towards the car";
    // Velocity of the other object relative to the receiver: the taxi's 0 minus the car's 6.
    EXPECT_NEAR(seen.relativeVelocity.y, -6, 1e-3f);
    EXPECT_NEAR(probe(taxi).last.point.y, seen.point.y, 1e-6f);
    EXPECT_EQ(probe(taxi).collisions, 1);

    // Left to the physics: the taxi backs into it while turning and shoves it off-centre.
    const Vec3 before = car.transform().position();
    // No velocity is set on the car from here on, so its motion comes from the push. The taxi ends
    // 3 units back, turned by 45 degrees.
    for (int i = 1; i <= 30; ++i) {
        body(taxi).movePosition({0, -0.1f * static_cast<float>(i)});
        body(taxi).moveRotation(1.5f * static_cast<float>(i));
        steps(1);
    }
    EXPECT_EQ(taxi.transform().position(), (Vec3{0, -3}));
    EXPECT_LT(car.transform().position().y, before.y - 1.5f);
    EXPECT_GT(std::abs(car.transform().rotation()), 5.0f) << "an off-centre push turns it";
}

/// A small crash scene: returns every contact seen and the final placements.
std::vector<std::string> crashScene() {
    World w;
    w.addSystem<PhysicsWorld>();
    std::vector<std::string> log;
    auto add = [&](const char* name, Vec3 at, Vec3 velocity, RigidbodyType type) -> GameObject& {
        GameObject& o = w.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>(type).setVelocity(velocity);
        o.addComponent<BoxCollider>(Vec3{1, 2});
        o.addComponent<Probe>().onContact = [&log, &o](Collider& other) {
            log.push_back(o.name() + ">" + other.gameObject().name());
        };
        return o;
    };
    add("taxi", {0, 0}, {0, 2}, RigidbodyType::Kinematic);
    add("a", {0.3f, -5}, {0, 6}, RigidbodyType::Dynamic);
    add("b", {-4, 1}, {5, 0.2f}, RigidbodyType::Dynamic);
    add("c", {4, 2}, {-5, 0}, RigidbodyType::Dynamic);
    for (int i = 0; i < 120; ++i) {
        w.step(Time::kDefaultFixedDeltaTime);
    }
    for (GameObject* o : w.objects()) {
        const Vec3 p = o->transform().position();
        // Placements are compared as text, with the six decimals that std::to_string writes.
        log.push_back(o->name() + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                      std::to_string(o->transform().rotation()));
    }
    return log;
}

TEST(PhysicsDeterminismTest, SameInputsGiveSameContactsAndPlacements) {
    const auto first = crashScene();
    // Four of the entries are final placements, so more than six means at least three contact
    // callbacks.
    EXPECT_GT(first.size(), 6u) << "the scene has contacts";
    EXPECT_EQ(first, crashScene());
}

} // namespace
} // namespace physics_test
