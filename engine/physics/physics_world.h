#pragma once

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class b2World;

namespace engine {

class Collider;
class Rigidbody;
class ContactRecorder;

/// The 2D physics of a World, installed with `world.addSystem<PhysicsWorld>()` before any collider
/// is created. Zero gravity, top-down. Each physics step (after the components' fixedUpdate) it
/// brings bodies and colliders up to date with their components and transforms, steps Box2D, writes
/// body placements back to the transforms, then delivers the contacts that began during the step:
/// `onTriggerEnter` when either collider is a trigger, `onCollisionEnter` otherwise, to the
/// components of both objects (and of the bodies' objects when a collider sits on a child). Handlers
/// may create, destroy and switch anything; an object destroyed earlier in the same delivery gets no
/// further callbacks.
class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The layer names and collision matrix.
    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }

    /// The nearest collider on a layer in `layerMask` that a ray from `origin` along `direction`
    /// meets within `length`. Colliders that contain the origin are not reported.
    RaycastHit raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask = Layers::kAll,
                       bool hitTriggers = true);
    /// A ray for `raycast` of several at once.
    struct Ray {
        Vec3 origin, direction;
        float length = 0;
    };
    /// Each ray's nearest hit, as `raycast` finds it, into `hits` (as many as `rays`); the world is
    /// brought up to date once for all of them.
    void raycast(std::span<const Ray> rays, std::span<RaycastHit> hits,
                 std::uint32_t layerMask = Layers::kAll, bool hitTriggers = true);

    /// The colliders taking part (active and enabled), in the order they joined.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void fixedStep(float dt) override;
    void objectDestroyed(GameObject& object) override;

private:
    friend class Collider;
    /// One ray against the world as it was last brought up to date.
    RaycastHit castRay(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask, bool hitTriggers);
    friend class Rigidbody;
    friend class ContactRecorder;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

    void sync();
    void syncBody(Rigidbody& body);
    void syncCollider(Collider& collider);
    /// Whether the collider's fixture still matches its transform, shape, kind, layer and carrier.
    bool upToDate(const Collider& collider) const;
    void destroyFixture(Collider& collider);
    void releaseBody(Rigidbody& body);
    void driveBodies(float dt);
    void settleBodies();
    void deliverContacts();

    Layers layers_;
    std::unique_ptr<ContactRecorder> recorder_;
    std::unique_ptr<b2World> world_;
    std::vector<Collider*> colliders_; // registration order keeps runs deterministic
    std::vector<Rigidbody*> bodies_;
    /// Changes when a body joins or leaves, which may change the body that carries a collider.
    std::uint64_t bodiesVersion_ = 0;
};

} // namespace engine
