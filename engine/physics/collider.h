#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace engine {

class ContactRecorder;
class PhysicsWorld;
class Rigidbody;

/// Where a collider's shape lies in the world now: a box (centre, half extents, angle) or a circle.
struct ColliderShape {
    bool circle = false;
    Vec3 center;
    float halfWidth = 0, halfHeight = 0, radius = 0;
    /// Rotation of a box in degrees about the screen axis.
    float angle = 0;
};

/// Base of the 2D colliders. A collider belongs to the body of the nearest Rigidbody on its object or
/// an ancestor, or to a static body of its own when there is none, and follows its object's
/// transform (position, rotation, scale). Being a trigger and being enabled can change at any time;
/// a collider that changes kind or is enabled while overlapping something reports the new contact.
class Collider : public Component {
public:
    /// A trigger reports `onTriggerEnter` and lets everything through; a solid collider collides.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    /// Centre of the shape in the object's local space.
    Vec3 offset() const { return offset_; }
    void setOffset(Vec3 offset) { offset_ = offset; }
    /// The Rigidbody whose body carries this collider now, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return attached_; }
    /// The shape in world units as the object's transform places it (position, rotation, scale).
    ColliderShape worldShape() const;

    void onEnable() override;
    void onDisable() override;

protected:
    /// Outline in the object's local space, before offset and scale.
    struct Outline {
        bool circle = false;
        Vec3 size;
        float radius = 0;
        bool operator==(const Outline&) const = default;
    };
    virtual Outline outline() const = 0;

private:
    friend class PhysicsWorld;
    friend class ContactRecorder;

    /// Placement of the built fixture relative to its body, in world units.
    struct Geometry {
        bool circle = false;
        float halfWidth = 0, halfHeight = 0, radius = 0;
        float centerX = 0, centerY = 0, angle = 0;
        bool operator==(const Geometry&) const = default;
    };

    bool isTrigger_ = false;
    Vec3 offset_{};

    PhysicsWorld* physics_ = nullptr; // set while registered
    Rigidbody* attached_ = nullptr;
    b2Body* body_ = nullptr;       // body that carries the fixture
    b2Body* staticBody_ = nullptr; // own static body when no Rigidbody carries it
    b2Fixture* fixture_ = nullptr;
    bool builtTrigger_ = false;
    int builtLayer_ = 0;
    Geometry builtGeometry_;
    // What the built fixture was made from, so that an unchanged collider is passed over.
    Outline builtOutline_;
    Vec3 builtOffset_{};
    std::uint64_t syncedVersion_ = 0; // the transform's world version then
    std::uint64_t syncedBodies_ = 0;  // the physics' body version then
    Vec3 staticPosition_{};
    float staticRotation_ = 0;
};

/// A rectangle of `size` centred at `offset`.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 size = {1, 1}) : size_(size) {}
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) { size_ = size; }

protected:
    Outline outline() const override { return {false, size_, 0}; }

private:
    Vec3 size_;
};

/// A circle of `radius` centred at `offset`.
class CircleCollider : public Collider {
public:
    explicit CircleCollider(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

protected:
    Outline outline() const override { return {true, {}, radius_}; }

private:
    float radius_;
};

} // namespace engine
