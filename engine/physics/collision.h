#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// A collision that began between two solid colliders, as seen by one of the two objects. Valid
/// only during the `onCollisionEnter` call that receives it.
struct Collision {
    /// The other object's collider.
    Collider* collider = nullptr;
    /// This object's collider in the contact.
    Collider* ownCollider = nullptr;
    /// World point of the first contact.
    Vec3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal;
    /// Velocity of the other body relative to this one at the contact point, when they met.
    Vec3 relativeVelocity;

    /// The other object.
    GameObject& gameObject() const;
    /// The other collider's body, or null for a static collider.
    Rigidbody* rigidbody() const;
};

/// The first collider a ray met; empty (false) when it met none.
struct RaycastHit {
    Collider* collider = nullptr;
    /// World point where the ray entered the collider.
    Vec3 point;
    /// Surface normal at that point.
    Vec3 normal;
    /// Distance from the ray's origin to `point`.
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    /// The hit object; only on a non-empty hit.
    GameObject& gameObject() const;
};

} // namespace engine
