/*
 * Exercises contact handlers that change the world while contacts are being delivered. They
 * destroy the receiver or the other object, create a collider, move a body or deactivate an
 * object. The tests then keep stepping, to see that no stale callback arrives and that later
 * contacts still do.
 */
#include "physics_fixture.h"

#include <algorithm>

namespace physics_test {
namespace {

TEST_F(PhysicsTest, HandlerMayDestroyObjectsAndTheyGetNoFurtherCallbacks) {
    std::vector<std::string> journal;
    GameObject& taxi = make("taxi", {0, 0}, {1, 2}, false, false, &kKinematic);
    // Three areas overlap the taxi at once, so further contacts are waiting when its first handler
    // destroys it.
    for (const char* name : {"a", "b", "c"}) {
        GameObject& o = make(name, {0, 0}, {2, 2}, true);
        probe(o).onContact = [&journal, &o](Collider& other) {
            journal.push_back(o.name() + "<" + other.gameObject().name());
        };
    }
    probe(taxi).onContact = [&](Collider& other) {
        journal.push_back("taxi<" + other.gameObject().name());
        world.destroy(taxi);
        journal.push_back("destroyed");
    };
    steps(2); // the taxi is gone at the end of this frame
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& e) { return e.starts_with("taxi<"); }),
              1);
    // An area may have heard of the taxi before this marker. After it, no entry may name the taxi,
    // neither as receiver nor as the other side.
    const auto marker = std::find(journal.begin(), journal.end(), "destroyed");
    ASSERT_NE(marker, journal.end());
    for (auto it = marker + 1; it != journal.end(); ++it) {
        EXPECT_EQ(it->find("taxi"), std::string::npos) << *it;
    }
    steps(3);
    EXPECT_EQ(world.find("taxi"), nullptr);
}

TEST_F(PhysicsTest, HandlerMayDestroyTheOtherBodyAndCreateColliders) {
    GameObject& taxi = make("taxi", {0, 0}, {1, 2}, false, false, &kKinematic);
    GameObject& car = make("car", {0, -3}, {1, 2}, false, false, &kDynamic);
    body(car).setVelocity({0, 8});
    probe(taxi).onContact = [&](Collider& other) {
        // The circle made below is a trigger and touches the taxi too. Without this guard its
        // report would run the handler again, destroying the circle and making another.
        if (other.isTrigger()) {
            return;
        }
        world.destroy(other.gameObject());
        make("circle", {0, 0}, {1, 1}, true); // created right on the taxi
        body(taxi).movePosition({0, 0.5f});
    };
    // The gap between the car's front and the taxi is 1 unit, covered in about an eighth of a
    // second at speed 8; the rest leaves time for the circle's report.
    steps(30);
    EXPECT_EQ(probe(taxi).collisions, 1);
    EXPECT_EQ(probe(taxi).triggers, 1) << "the new collider reports at the next step";
    EXPECT_EQ(world.find("car"), nullptr);
    EXPECT_EQ(taxi.transform().position(), (Vec3{0, 0.5f}));
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesAndComesBackWhereItWasPut) {
    GameObject& area = make("destroyer", {0, 0}, {1, 6}, true);
    GameObject& car = make("car", {-3, 0}, {1, 2}, false, false, &kDynamic);
    // Switches the object off inside its own callback, so it has to leave the simulation during
    // contact delivery.
    probe(car).onContact = [&](Collider&) { car.setActive(false); };
    body(car).setVelocity({6, 0});
    steps(40);
    EXPECT_EQ(probe(car).triggers, 1);
    EXPECT_FALSE(car.activeInHierarchy());

    car.transform().setPosition({-3, 0}); // recycled by its spawner
    car.setActive(true);
    // The velocity is given again after reactivation. The car has 2 units to cover before touching
    // the area, about a third of a second at speed 6.
    body(car).setVelocity({6, 0});
    steps(40);
    EXPECT_EQ(probe(car).triggers, 2);
    EXPECT_EQ(probe(area).triggers, 2);
}

} // namespace
} // namespace physics_test
