/*
 * Leads from a contact or ray hit to the object or body behind it; `collider` must not be null.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"

namespace engine {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

Rigidbody* Collision::rigidbody() const {
    return collider->attachedRigidbody();
}

GameObject& RaycastHit::gameObject() const {
    return collider->gameObject();
}

} // namespace engine
