#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <optional>

class b2Body;

namespace engine {

class PhysicsWorld;

/// How a Rigidbody is driven. Every body is a Box2D dynamic body underneath, because Box2D makes no
/// contact between two non-dynamic bodies and our movers must meet static trigger areas, each other
/// and the taxi. A Kinematic body is given a very large mass and is put back exactly where its moves
/// say after each step, so it pushes others and is never pushed; a Dynamic body has a real mass.
enum class RigidbodyType {
    /// Moved by `movePosition`/`moveRotation` (or a set velocity); impacts never deflect it.
    Kinematic,
    /// Moved by its velocity; impacts push and turn it like a real body (a car after a crash).
    Dynamic,
};

/// The 2D body of an object: its colliders and those of its children without a Rigidbody of their own
/// move with it. The physics writes the body's placement back to the transform after every step;
/// a transform moved by anything else teleports the body at the next step.
class Rigidbody : public Component {
public:
    explicit Rigidbody(RigidbodyType type = RigidbodyType::Dynamic) : type_(type) {}

    RigidbodyType bodyType() const { return type_; }
    /// Takes effect at the next physics step.
    void setBodyType(RigidbodyType type) { type_ = type; }
    /// Mass of a Dynamic body (default 1).
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }
    /// Velocity losses per second of a Dynamic body.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping) { linearDamping_ = damping; }
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping) { angularDamping_ = damping; }

    /// World position of the body.
    Vec3 position() const;
    /// Rotation of the body in degrees, as last set (not wrapped).
    float rotation() const;

    /// Moves the body to `position` during the next physics step; the last request before it counts.
    void movePosition(Vec3 position);
    /// Turns the body to `degrees` during the next physics step; the last request before it counts.
    void moveRotation(float degrees);

    /// Linear velocity in units per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    /// Angular velocity in degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    RigidbodyType type_;
    float mass_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;

    std::optional<Vec3> pendingPosition_;
    std::optional<float> pendingRotation_;
    Vec3 velocity_{}; // wanted velocity: kept by Kinematic bodies, applied once to new bodies
    float angularVelocity_ = 0;

    PhysicsWorld* physics_ = nullptr; // set while registered
    b2Body* body_ = nullptr;
    bool massDirty_ = true;
    RigidbodyType builtType_ = RigidbodyType::Dynamic;
    float builtMass_ = 0;
    Vec3 syncedPosition_{}; // transform placement after the last write-back or teleport
    float syncedRotation_ = 0;
    float rotationDegrees_ = 0; // exact degrees while the Box2D angle still equals builtAngle_
    float builtAngle_ = 0;
    Vec3 plannedPosition_{}; // where a Kinematic body ends the current step
    float plannedRotation_ = 0;
    bool restoreVelocity_ = false; // a Dynamic body moved by position gets its velocity back after the step
    Vec3 savedVelocity_{};
    float savedAngularVelocity_ = 0;
};

} // namespace engine
