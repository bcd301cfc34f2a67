/*
 * Shared setup for the physics tests: a world with the physics system, a factory for objects and a
 * recorder for their contacts. Tests build objects with make(), advance time with steps() and then
 * read the Probe that make() attached. A test can also hang a handler on the Probe to act during
 * contact delivery.
 */
#pragma once

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

/// Counts the contacts its object receives and keeps the last collision.
class Probe : public Component {
public:
    void onTriggerEnter(Collider& other) override {
        ++triggers;
        seen.push_back("trigger:" + other.gameObject().name());
        // Runs after the counter and list are updated, so a handler sees the current contact
        // included. An empty function is skipped, since calling one would throw.
        if (onContact) {
            onContact(other);
        }
    }
    void onCollisionEnter(const Collision& collision) override {
        ++collisions;
        // Stored before the handler runs, so the handler can already read it.
        last = collision;
        seen.push_back("collision:" + collision.gameObject().name());
        if (onContact) {
            onContact(*collision.collider);
        }
    }

    int triggers = 0;
    int collisions = 0;
    Collision last;
    // Reports in order of arrival, as the kind, a colon and the other object's name.
    std::vector<std::string> seen;
    std::function<void(Collider&)> onContact;
};

/// A world with physics installed, stepped one physics step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = Time::kDefaultFixedDeltaTime;

    // Relies on world being declared before physics, because members are initialised in
    // declaration order.
    PhysicsTest() : physics(world.addSystem<PhysicsWorld>()) {}

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
        }
    }

    /// An object at `at` with a box (or circle of radius size.x / 2), a Probe and an optional body.
    GameObject& make(const std::string& name, Vec3 at, Vec3 size, bool trigger, bool circle = false,
                     const RigidbodyType* type = nullptr, Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        // Without a type the object gets no body of its own: it is a static collider, or rides on
        // an ancestor's body.
        if (type) {
            o.addComponent<Rigidbody>(*type);
        }
        // The cast gives both branches the common type Collider&. For a circle, size.y is ignored.
        Collider& c = circle ? static_cast<Collider&>(o.addComponent<CircleCollider>(size.x * 0.5f))
                             : o.addComponent<BoxCollider>(size);
        c.setTrigger(trigger);
        o.addComponent<Probe>();
        return o;
    }

    // Both helpers dereference without a check: the object needs a Probe, and body() needs a
    // Rigidbody on the object itself.
    static Probe& probe(GameObject& o) { return *o.getComponent<Probe>(); }
    static Rigidbody& body(GameObject& o) { return *o.getComponent<Rigidbody>(); }

    static constexpr RigidbodyType kKinematic = RigidbodyType::Kinematic;
    static constexpr RigidbodyType kDynamic = RigidbodyType::Dynamic;

    World world;
    PhysicsWorld& physics;
};

} // namespace physics_test
