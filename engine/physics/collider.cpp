/*
 * Works out a collider's shape in world units and registers the collider with the PhysicsWorld
 * while it is enabled.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape Collider::worldShape() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Outline shape = outline();
    ColliderShape out;
    out.circle = shape.circle;
    // The offset is scaled before it is rotated, so the scale acts along the object's own axes.
    out.center = t.position() + rotateZ(scaled(offset_, scale), t.rotation());
    out.angle = t.rotation();
    if (shape.circle) {
        // A circle stays round under uneven scale: radius 0.5 at scale (2, -3) becomes 1.5.
        out.radius = shape.radius * std::max(std::abs(scale.x), std::abs(scale.y));
    } else {
        out.halfWidth = std::abs(shape.size.x * scale.x) * 0.5f;
        out.halfHeight = std::abs(shape.size.y * scale.y) * 0.5f;
    }
    return out;
}

void Collider::onEnable() {
    if (auto* physics = world().system<PhysicsWorld>()) {
        physics->addCollider(*this);
    }
}

void Collider::onDisable() {
    if (physics_) {
        physics_->removeCollider(*this);
    }
}

} // namespace engine
