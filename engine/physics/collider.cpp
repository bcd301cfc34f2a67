#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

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
