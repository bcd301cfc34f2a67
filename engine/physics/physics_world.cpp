/*
 * Mirrors game objects into a Box2D world, steps it and brings the outcome back to transforms and
 * handlers. Components only register here; `sync` builds or updates their bodies and fixtures
 * before each step and before rays are cast. A fixed step then sets velocities, runs Box2D, writes
 * positions back and delivers the contacts recorded on the way. The `synced` and `built` fields on
 * bodies and colliders remember what Box2D was last given, so a change by game code can be told
 * from the simulation's own. Box2D objects are owned by `world_`, and the components hold plain
 * pointers that must be cleared when those objects go.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <array>
#include <box2d/box2d.h>
#include <cmath>

namespace engine {
namespace {

/// Stands in for an immovable mass: large against any car, small enough for float solving.
constexpr float kKinematicMass = 1.0e6f;
/// Smallest half extent or radius, so degenerate scales never reach Box2D's assertions.
constexpr float kMinExtent = 1.0e-3f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Works because syncCollider stores the collider's address in each fixture it creates.
Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

Vec3 toVec(b2Vec2 v) {
    return {v.x, v.y};
}

// An index out of range uses bit 0, matching how Layers treats it.
std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < Layers::kCount ? 1u << layer : 1u;
}

/// The Rigidbody on the object or its nearest ancestor that currently has a body.
Rigidbody* carrierOf(GameObject& object) {
    // Starts at the object itself, so its own Rigidbody wins over an ancestor's. Only being active
    // and enabled is tested here; syncCollider checks whether a body exists yet.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) {
                return rb;
            }
        }
    }
    return nullptr;
}

bool live(const Collider* c) {
    return c && c->isActiveAndEnabled();
}

} // namespace

/// Box2D's listener and filter: records begin-contacts during the step (nothing may change the
/// world then) and filters pairs by the layer matrix.
class ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    // One begun contact, kept until the step is over. The colliders are held as Refs because an
    // earlier handler may do away with one before its event is delivered.
    struct Event {
        Ref<Collider> a, b;
        bool trigger = false;
        Vec3 point, normal; // normal points from a to b
        Vec3 velocityA, velocityB;
    };

    explicit ContactRecorder(const Layers& layers) : layers_(layers) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Uses the layers of the last sync, so `builtLayer_` must be set before Box2D first asks
        // about a fixture.
        return layers_.collides(colliderOf(a)->builtLayer_, colliderOf(b)->builtLayer_);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Event e{Ref<Collider>(colliderOf(fa)), Ref<Collider>(colliderOf(fb)),
                fa->IsSensor() || fb->IsSensor()};
        // A sensor contact has no contact points, so a trigger event keeps zero point, normal and
        // velocities.
        if (!e.trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            const b2Vec2 p = contact->GetManifold()->pointCount > 0 ? manifold.points[0] : b2Vec2_zero;
            e.point = toVec(p);
            e.normal = toVec(manifold.normal);
            // Taken now because the solver has not yet answered this contact; after the step the
            // impact speed would be lost. The velocity is that of the contact point and includes
            // the body's spin.
            e.velocityA = toVec(fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
            e.velocityB = toVec(fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
        }
        events.push_back(std::move(e));
    }

    std::vector<Event> events;
    // Storage reused by each delivery: the events being delivered and a copy of a component list.
    std::vector<Event> delivering;
    std::vector<std::shared_ptr<Component>> components;

private:
    const Layers& layers_;
};

PhysicsWorld::PhysicsWorld()
    : recorder_(std::make_unique<ContactRecorder>(layers_)), world_(std::make_unique<b2World>(b2Vec2_zero)) {
    world_->SetContactListener(recorder_.get());
    world_->SetContactFilter(recorder_.get());
    // A sleeping body stops updating its contacts; movers here stand still and start again at will.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components can outlive the physics world. With `physics_` cleared, a later
    // Collider::onDisable does nothing instead of calling into a destroyed object.
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->fixture_ = nullptr;
        c->body_ = c->staticBody_ = nullptr;
        c->attached_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
    }
}

void PhysicsWorld::addCollider(Collider& collider) {
    // Adding twice is harmless; a second entry in the list would be synced twice.
    if (collider.physics_) {
        return;
    }
    collider.physics_ = this;
    colliders_.push_back(&collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    // The fixture goes before the static body, since destroying a body frees its fixtures and
    // would leave `fixture_` dangling.
    destroyFixture(collider);
    if (collider.staticBody_) {
        world_->DestroyBody(collider.staticBody_);
        collider.staticBody_ = nullptr;
    }
    std::erase(colliders_, &collider);
    collider.physics_ = nullptr;
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.physics_) {
        return;
    }
    body.physics_ = this;
    bodies_.push_back(&body);
    // Makes upToDate fail for every collider, so the next sync looks for carriers again and
    // children can attach to the new body.
    ++bodiesVersion_;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    // Colliders on this body lose their fixtures here; the next sync rebuilds them on another
    // carrier or on static bodies.
    releaseBody(body);
    std::erase(bodies_, &body);
    body.physics_ = nullptr;
    ++bodiesVersion_;
}

void PhysicsWorld::objectDestroyed(GameObject& object) {
    for (const auto& c : object.components()) {
        // The test of `physics_` passes over components that are not registered here, for instance
        // because they were disabled before.
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->physics_ == this) {
            removeCollider(*collider);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->physics_ == this) {
            removeBody(*rb);
        }
    }
}

void PhysicsWorld::destroyFixture(Collider& collider) {
    if (collider.fixture_) {
        collider.body_->DestroyFixture(collider.fixture_);
        collider.fixture_ = nullptr;
        // The body's centre of mass and inertia come from its fixtures, so losing one calls for a
        // new mass computation in `sync`.
        if (collider.attached_) {
            collider.attached_->massDirty_ = true;
        }
    }
    // Cleared last, because the steps above still need both pointers.
    collider.body_ = nullptr;
    collider.attached_ = nullptr;
}

void PhysicsWorld::releaseBody(Rigidbody& body) {
    if (!body.body_) {
        return;
    }
    // Fixtures are destroyed one by one first, so that no collider keeps a pointer to one freed
    // along with the body.
    for (Collider* c : colliders_) {
        if (c->attached_ == &body) {
            destroyFixture(*c);
        }
    }
    world_->DestroyBody(body.body_);
    body.body_ = nullptr;
}

// Runs in three passes whose order matters: bodies first, so colliders have something to attach
// to; then colliders; then masses, which depend on the finished fixtures. Afterwards each
// registered Rigidbody has a body.
void PhysicsWorld::sync() {
    for (Rigidbody* rb : bodies_) {
        syncBody(*rb);
    }
    for (Collider* c : colliders_) {
        if (!upToDate(*c)) {
            syncCollider(*c);
        }
    }
    for (Rigidbody* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!rb->massDirty_ && rb->builtType_ == rb->type_ && rb->builtMass_ == rb->mass_) {
            continue;
        }
        const bool kinematic = rb->type_ == RigidbodyType::Kinematic;
        body->SetFixedRotation(kinematic);
        // Goes back to the mass the fixtures give at density 1. Without this, the values set by an
        // earlier pass would be scaled again.
        body->ResetMassData();
        b2MassData data;
        body->GetMassData(&data);
        // Squared distance from the body's origin to its centre of mass. Box2D gives inertia about
        // the origin, so mass times `arm` is the share due to that distance.
        const float arm = b2Dot(data.center, data.center);
        if (kinematic) {
            data.mass = kKinematicMass;
            // With no inertia, contacts cannot turn the body; the angular velocity set in
            // driveBodies still does.
            data.I = 0;
        } else {
            // Only the inertia about the centre of mass is scaled, then the offset share is added
            // for the new mass. A 2 by 1 box centred 1 unit from the origin has mass 2 and I =
            // 2.83, of which 0.83 is its own; for a mass of 10 the scale is 5 and I = 0.83 * 5 +
            // 10 * 1 = 14.17. A body without fixtures has no inertia of its own and gets 0.
            const float ownInertia = data.I - data.mass * arm;
            const float scale = rb->mass_ / data.mass;
            data.mass = rb->mass_;
            data.I = ownInertia > 0 ? ownInertia * scale + data.mass * arm : 0;
        }
        body->SetMassData(&data);
        rb->massDirty_ = false;
        rb->builtType_ = rb->type_;
        rb->builtMass_ = rb->mass_;
    }
}

void PhysicsWorld::syncBody(Rigidbody& rb) {
    Transform& t = rb.transform();
    const Vec3 position = t.position();
    const float rotation = t.rotation();
    const bool dynamic = rb.type_ == RigidbodyType::Dynamic;
    // Compares with the pose stored at the last exchange, so this is true only when something
    // other than settleBodies moved the object. A simulated body is otherwise left alone.
    const bool moved = position.x != rb.syncedPosition_.x || position.y != rb.syncedPosition_.y ||
                       rotation != rb.syncedRotation_;
    const bool created = !rb.body_;
    if (created) {
        b2BodyDef def;
        // Kinematic Rigidbodies are dynamic bodies to Box2D too, because it makes contacts only
        // for pairs with at least one dynamic body. Otherwise a Kinematic mover would report
        // nothing against static colliders.
        def.type = b2_dynamicBody;
        def.position = {position.x, position.y};
        def.angle = rotation * kDegToRad;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
        rb.body_ = world_->CreateBody(&def);
        // A Kinematic body needs no velocity here, as driveBodies sets it on every step.
        if (dynamic) {
            rb.body_->SetLinearVelocity({rb.velocity_.x, rb.velocity_.y});
            rb.body_->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
        }
        rb.massDirty_ = true;
    } else if (moved) {
        rb.body_->SetTransform({position.x, position.y}, rotation * kDegToRad);
    }
    if (created || moved) {
        rb.syncedPosition_ = position;
        rb.syncedRotation_ = rotation;
        rb.rotationDegrees_ = rotation;
        // Read back from Box2D, so that settleBodies can compare exactly and notice whether the
        // body has turned.
        rb.builtAngle_ = rb.body_->GetAngle();
    }
    // Damping would slow a Kinematic body on the way to its planned position.
    rb.body_->SetLinearDamping(dynamic ? rb.linearDamping_ : 0);
    rb.body_->SetAngularDamping(dynamic ? rb.angularDamping_ : 0);
}

// Compares everything the fixture was made from. A change to any parent that alters the world
// transform has to show in worldVersion(), or the fixture stays where it was.
bool PhysicsWorld::upToDate(const Collider& c) const {
    return c.fixture_ && c.syncedVersion_ == c.transform().worldVersion() &&
           c.syncedBodies_ == bodiesVersion_ && c.builtTrigger_ == c.isTrigger_ &&
           c.builtLayer_ == c.gameObject().layer() && c.builtOffset_ == c.offset_ &&
           c.builtOutline_ == c.outline();
}

void PhysicsWorld::syncCollider(Collider& c) {
    GameObject& object = c.gameObject();
    Transform& t = object.transform();
    Rigidbody* rb = carrierOf(object);
    if (rb && !rb->body_) {
        rb = nullptr; // its body comes with the next step
    }
    // The collider has gained a carrier, so its own static body is no longer needed.
    if (rb && c.staticBody_) {
        destroyFixture(c);
        world_->DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    }
    const Vec3 position = t.position();
    const float rotation = t.rotation();
    if (!rb) {
        if (!c.staticBody_) {
            // The fixture may still sit on a former carrier, for example after a child was moved
            // out from under it.
            destroyFixture(c);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {position.x, position.y};
            def.angle = rotation * kDegToRad;
            c.staticBody_ = world_->CreateBody(&def);
        } else if (position.x != c.staticPosition_.x || position.y != c.staticPosition_.y ||
                   rotation != c.staticRotation_) {
            c.staticBody_->SetTransform({position.x, position.y}, rotation * kDegToRad);
        }
        c.staticPosition_ = position;
        c.staticRotation_ = rotation;
    }
    b2Body* target = rb ? rb->body_ : c.staticBody_;

    // Shape placement relative to the carrying body, in world units.
    Vec3 relative{};
    float relativeAngle = 0;
    // On the Rigidbody's own object the placement is zero. For a child, the world distance is
    // turned back into the body's frame: with the body at (2, 0) turned by 90 degrees and the
    // child at (2, 3), the distance (0, 3) becomes (3, 0).
    if (rb && &rb->gameObject() != &object) {
        const Transform& bt = rb->transform();
        relative = rotateZ(position - bt.position(), -bt.rotation());
        relativeAngle = t.rotation() - bt.rotation();
    }
    const Vec3 scale = t.lossyScale();
    const Collider::Outline outline = c.outline();
    const Vec3 center = relative + rotateZ(scaled(c.offset_, scale), relativeAngle);
    Collider::Geometry g;
    g.circle = outline.circle;
    g.centerX = center.x;
    g.centerY = center.y;
    g.angle = relativeAngle * kDegToRad;
    if (outline.circle) {
        g.radius = std::max(outline.radius * std::max(std::abs(scale.x), std::abs(scale.y)), kMinExtent);
    } else {
        // Scales can be negative on mirrored objects, hence the absolute value: a width of 2 at
        // scale -3 gives a half width of 3.
        g.halfWidth = std::max(std::abs(outline.size.x * scale.x) * 0.5f, kMinExtent);
        g.halfHeight = std::max(std::abs(outline.size.y * scale.y) * 0.5f, kMinExtent);
    }

    // Box2D reports nothing when a fixture turns into a sensor or back, so a new kind gets a new fixture.
    if (c.fixture_ &&
        (c.body_ != target || c.builtTrigger_ != c.isTrigger_ || c.builtGeometry_.circle != g.circle)) {
        // A fixture cannot change its body either, and the in-place update below casts the shape
        // to the new kind, so box and circle must not be swapped there.
        destroyFixture(c);
    }
    b2PolygonShape box;
    b2CircleShape circle;
    // The shapes are filled only when one of the branches below will use them.
    if (!c.fixture_ || c.builtGeometry_ != g) {
        if (g.circle) {
            circle.m_radius = g.radius;
            circle.m_p = {g.centerX, g.centerY};
        } else {
            box.SetAsBox(g.halfWidth, g.halfHeight, {g.centerX, g.centerY}, g.angle);
        }
    }
    b2Shape* shape = g.circle ? static_cast<b2Shape*>(&circle) : &box;
    if (!c.fixture_) {
        b2FixtureDef def;
        def.shape = shape;
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = c.isTrigger_;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        // Set before the fixture exists, since the contact filter reads it.
        c.builtLayer_ = object.layer();
        c.fixture_ = target->CreateFixture(&def);
        c.body_ = target;
        c.attached_ = rb;
        c.builtTrigger_ = c.isTrigger_;
        c.builtGeometry_ = g;
        if (rb) {
            rb->massDirty_ = true;
        }
    } else if (c.builtGeometry_ != g) {
        // Reshaping in place keeps the fixture's contacts, so a resized collider reports nothing anew.
        if (g.circle) {
            *static_cast<b2CircleShape*>(c.fixture_->GetShape()) = circle;
        } else {
            *static_cast<b2PolygonShape*>(c.fixture_->GetShape()) = box;
        }
        // Setting the same pose makes Box2D recompute the fixture's bounds. Without it, new pairs
        // would be searched with the old shape's bounds.
        target->SetTransform(target->GetPosition(), target->GetAngle());
        c.builtGeometry_ = g;
        if (rb) {
            rb->massDirty_ = true;
        }
    }
    // A new fixture already has the current layer; for an existing one, Refilter has Box2D put its
    // contacts through ShouldCollide again.
    if (c.builtLayer_ != object.layer()) {
        c.builtLayer_ = object.layer();
        c.fixture_->Refilter();
    }
    // Recorded at the end, so upToDate compares with what was really built.
    c.builtOutline_ = outline;
    c.builtOffset_ = c.offset_;
    c.syncedVersion_ = t.worldVersion();
    c.syncedBodies_ = bodiesVersion_;
}

// Turns requested moves into velocities for one step, so that bodies travel and meet obstacles
// instead of jumping. `dt` must be above zero, and `sync` must have given each Rigidbody a body.
void PhysicsWorld::driveBodies(float dt) {
    for (Rigidbody* rb : bodies_) {
        b2Body* body = rb->body_;
        const Vec3 position = toVec(body->GetPosition());
        const float angle = body->GetAngle();
        if (rb->type_ == RigidbodyType::Kinematic) {
            // A requested position takes precedence over the velocity. From x = 1 to a requested x
            // = 1.5 with dt = 0.02, the body gets a speed of 25.
            rb->plannedPosition_ = rb->pendingPosition_.value_or(position + rb->velocity_ * dt);
            // Continues from the stored degrees rather than the body's angle, which is in radians
            // and would add rounding.
            rb->plannedRotation_ =
                rb->pendingRotation_.value_or(rb->rotationDegrees_ + rb->angularVelocity_ * dt);
            const Vec3 v = (rb->plannedPosition_ - position) / dt;
            body->SetLinearVelocity({v.x, v.y});
            body->SetAngularVelocity((rb->plannedRotation_ * kDegToRad - angle) / dt);
        } else if (rb->pendingPosition_ || rb->pendingRotation_) {
            // The Dynamic body borrows its velocity for this step. Both parts are saved even if
            // only one was requested, because settleBodies restores both.
            rb->restoreVelocity_ = true;
            rb->savedVelocity_ = toVec(body->GetLinearVelocity());
            rb->savedAngularVelocity_ = body->GetAngularVelocity();
            if (rb->pendingPosition_) {
                const Vec3 v = (*rb->pendingPosition_ - position) / dt;
                body->SetLinearVelocity({v.x, v.y});
            }
            if (rb->pendingRotation_) {
                body->SetAngularVelocity((*rb->pendingRotation_ * kDegToRad - angle) / dt);
            }
        }
        // A request holds for one step; the next one has to be asked for again.
        rb->pendingPosition_.reset();
        rb->pendingRotation_.reset();
    }
}

void PhysicsWorld::settleBodies() {
    for (Rigidbody* rb : bodies_) {
        b2Body* body = rb->body_;
        if (rb->type_ == RigidbodyType::Kinematic) {
            // Contacts never deflect a Kinematic body: it ends the step exactly where it was sent.
            const b2Vec2 v = body->GetLinearVelocity();
            const float w = body->GetAngularVelocity();
            const b2Vec2 planned{rb->plannedPosition_.x, rb->plannedPosition_.y};
            const float plannedAngle = rb->plannedRotation_ * kDegToRad;
            if (body->GetPosition() != planned || body->GetAngle() != plannedAngle) {
                body->SetTransform(planned, plannedAngle);
            }
            body->SetLinearVelocity(v);
            body->SetAngularVelocity(w);
            rb->rotationDegrees_ = rb->plannedRotation_;
            rb->builtAngle_ = body->GetAngle();
        } else {
            if (rb->restoreVelocity_) {
                // Puts back the velocity from before the requested move, replacing whatever the
                // step made of it.
                rb->restoreVelocity_ = false;
                body->SetLinearVelocity({rb->savedVelocity_.x, rb->savedVelocity_.y});
                body->SetAngularVelocity(rb->savedAngularVelocity_);
            }
            // Degrees are converted only when the body has turned, so a body that keeps its angle
            // does not pick up rounding from radians and back.
            if (body->GetAngle() != rb->builtAngle_) {
                rb->builtAngle_ = body->GetAngle();
                rb->rotationDegrees_ = rb->builtAngle_ * kRadToDeg;
            }
        }
        Transform& t = rb->transform();
        const b2Vec2 p = body->GetPosition();
        // A body whose pose did not change leaves its transform untouched.
        if (p.x != rb->syncedPosition_.x || p.y != rb->syncedPosition_.y ||
            rb->rotationDegrees_ != rb->syncedRotation_) {
            // The physics is flat, so the object keeps its own z.
            t.setPosition({p.x, p.y, t.position().z});
            t.setRotation(rb->rotationDegrees_);
            // Read back from the transform, which may round the values slightly. Storing the
            // values sent could make syncBody see a move that nobody made.
            rb->syncedPosition_ = t.position();
            rb->syncedRotation_ = t.rotation();
        }
    }
}

void PhysicsWorld::fixedStep(float dt) {
    sync();
    driveBodies(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    settleBodies();
    // Comes last, so handlers see final transforms and may change the world, which Box2D forbids
    // during Step.
    deliverContacts();
}

namespace {

/// Calls `fn` on every running component of the collider's object and, when the collider sits on a
/// child, of its body's object, while both colliders of the contact stay alive. The components are
/// copied into `scratch` first (handlers may add or remove components); its storage is reused.
template <class Fn>
void deliver(Collider* own, Collider* other, std::vector<std::shared_ptr<Component>>& scratch, Fn fn) {
    GameObject* targets[2] = {&own->gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, so no component is
    // called twice for one side.
    if (Rigidbody* rb = own->attachedRigidbody(); rb && &rb->gameObject() != targets[0]) {
        targets[1] = &rb->gameObject();
    }
    for (GameObject* object : targets) {
        if (!object) {
            break;
        }
        // The copied shared pointers also keep a component alive if its own handler removes it.
        scratch.assign(object->components().begin(), object->components().end());
        for (const auto& component : scratch) {
            // Checked before each call, because the previous handler may have disabled either
            // collider; the remaining components then hear nothing.
            if (!live(own) || !live(other)) {
                scratch.clear();
                return;
            }
            if (component->isActiveAndEnabled()) {
                fn(*component);
            }
        }
        scratch.clear();
    }
}

} // namespace

void PhysicsWorld::deliverContacts() {
    // Swapped out, so that contacts recorded meanwhile wait for the next step; both lists keep their storage.
    auto& delivering = recorder_->delivering;
    auto& scratch = recorder_->components;
    delivering.swap(recorder_->events);
    for (const auto& e : delivering) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // Handlers of earlier events in this list may have disabled a collider, in which case
        // neither side is told.
        if (!live(a) || !live(b)) {
            continue;
        }
        if (e.trigger) {
            deliver(a, b, scratch, [b](Component& c) { c.onTriggerEnter(*b); });
            deliver(b, a, scratch, [a](Component& c) { c.onTriggerEnter(*a); });
            continue;
        }
        // The recorded normal points from a to b, while each side expects it to point towards
        // itself, so it is flipped for a. If a moves at 5 towards a resting b, a sees a relative
        // velocity of -5 and b sees 5.
        const Collision seenByA{b, a, e.point, -e.normal, e.velocityB - e.velocityA};
        const Collision seenByB{a, b, e.point, e.normal, e.velocityA - e.velocityB};
        deliver(a, b, scratch, [&](Component& c) { c.onCollisionEnter(seenByA); });
        deliver(b, a, scratch, [&](Component& c) { c.onCollisionEnter(seenByB); });
    }
    // Drops the Refs but keeps the storage.
    delivering.clear();
}

namespace {

/// Keeps the nearest fixture that passes the mask, clipping the ray to it.
class NearestHit : public b2RayCastCallback {
public:
    NearestHit(std::uint32_t mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = colliderOf(fixture);
        // Takes the object's current layer rather than the built one. Returning -1 makes Box2D
        // ignore this fixture and go on with the ray at its present length.
        if (!(mask_ & layerBit(c->gameObject().layer())) || (!hitTriggers_ && fixture->IsSensor())) {
            return -1;
        }
        // Box2D reports fixtures in no set order, so a later one may be nearer. Returning the
        // fraction shortens the ray and spares it anything farther away.
        if (!hit.collider || fraction < fraction_) {
            hit.collider = c;
            hit.point = toVec(point);
            hit.normal = toVec(normal);
            fraction_ = fraction;
        }
        return fraction;
    }

    RaycastHit hit;
    float fraction_ = 1;

private:
    std::uint32_t mask_;
    bool hitTriggers_;
};

} // namespace

RaycastHit PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                                 bool hitTriggers) {
    RaycastHit hit;
    raycast(std::span<const Ray>(std::array{Ray{origin, direction, length}}), std::span(&hit, 1), layerMask,
            hitTriggers);
    return hit;
}

void PhysicsWorld::raycast(std::span<const Ray> rays, std::span<RaycastHit> hits, std::uint32_t layerMask,
                           bool hitTriggers) {
    // One sync serves the whole batch and is skipped when no ray can hit. It lets rays see objects
    // moved since the last step.
    bool synced = false;
    // Stops at the shorter of the two spans; surplus hits keep their old contents.
    for (std::size_t i = 0; i < rays.size() && i < hits.size(); ++i) {
        const Ray& ray = rays[i];
        const Vec3 unit = Vec3{ray.direction.x, ray.direction.y}.normalized();
        // Box2D asserts on a ray without length. A direction along z alone also ends up here,
        // since z is dropped before normalizing.
        if (ray.length <= 0 || unit.lengthSquared() == 0) {
            hits[i] = {};
            continue;
        }
        if (!synced) {
            sync();
            synced = true;
        }
        hits[i] = castRay(ray.origin, unit, ray.length, layerMask, hitTriggers);
    }
}

// Expects a synced world and a direction of length 1, which the batch version provides. Box2D does
// not report a shape that already contains the ray's start.
RaycastHit PhysicsWorld::castRay(Vec3 origin, Vec3 unit, float length, std::uint32_t layerMask,
                                 bool hitTriggers) {
    NearestHit nearest(layerMask, hitTriggers);
    const Vec3 end = origin + unit * length;
    world_->RayCast(&nearest, {origin.x, origin.y}, {end.x, end.y});
    if (nearest.hit) {
        nearest.hit.point.z = origin.z;
        // The fraction is a share of the ray: 0.25 of a length of 8 is a distance of 2.
        nearest.hit.distance = nearest.fraction_ * length;
    }
    return nearest.hit;
}

} // namespace engine
