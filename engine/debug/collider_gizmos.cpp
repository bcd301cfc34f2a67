/*
 * Stores one world-space outline per collider in the debug layer, plus a text for tagged triggers;
 * the pixels appear only when that layer is rendered.
 */
#include "engine/debug/collider_gizmos.h"

#include "engine/core/game_object.h"
#include "engine/debug/debug_draw.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

int drawColliders(DebugDraw& draw, const PhysicsWorld& physics, const ColliderGizmoStyle& style) {
    int drawn = 0;
    for (const Collider* collider : physics.colliders()) {
        const ColliderShape shape = collider->worldShape();
        const Color color = collider->isTrigger() ? style.trigger : style.solid;
        const Vec2 centre{shape.center.x, shape.center.y};
        if (shape.circle) {
            // Radius and half extents are in world units and scale with the camera, while the
            // width stays in pixels.
            draw.circle(centre, shape.radius, color, DebugSpace::World, style.width);
        } else {
            draw.box(centre, {shape.halfWidth, shape.halfHeight}, shape.angle, color, DebugSpace::World,
                     style.width);
        }
        const std::string& tag = collider->gameObject().tag();
        // Both an empty tag and the literal "Untagged" count as having no tag.
        if (collider->isTrigger() && style.tagPixelSize > 0 && tag != "Untagged" && !tag.empty()) {
            draw.label(tag, centre, color, DebugSpace::World, style.tagPixelSize);
        }
        ++drawn;
    }
    return drawn;
}

} // namespace engine
