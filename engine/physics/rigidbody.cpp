/*
 * Reads and changes a body's motion whether or not a Box2D body exists yet. Readers ask body_ when
 * it is set and otherwise fall back to the transform or the stored values. Requested moves and
 * velocities are kept in members that PhysicsWorld can reach, and onEnable and onDisable register
 * and unregister the component there.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

namespace engine {

Vec3 Rigidbody::position() const {
    if (!body_) {
        return transform().position();
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y, transform().position().z};
}

float Rigidbody::rotation() const {
    // The stored degrees are returned because Box2D's angle is in radians and would bring
    // rounding.
    return body_ ? rotationDegrees_ : transform().rotation();
}

void Rigidbody::movePosition(Vec3 position) {
    pendingPosition_ = position;
}

void Rigidbody::moveRotation(float degrees) {
    pendingRotation_ = degrees;
}

Vec3 Rigidbody::velocity() const {
    if (!body_) {
        return velocity_;
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    // A Kinematic body only has its wanted velocity stored here.
    if (body_ && type_ == RigidbodyType::Dynamic) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ && type_ == RigidbodyType::Dynamic) {
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

void Rigidbody::onEnable() {
    if (auto* physics = world().system<PhysicsWorld>()) {
        physics->addBody(*this);
    }
}

void Rigidbody::onDisable() {
    if (physics_) {
        physics_->removeBody(*this);
    }
}

} // namespace engine
