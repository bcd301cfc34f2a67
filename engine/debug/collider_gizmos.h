#pragma once

#include "engine/core/math.h"

namespace engine {

class DebugDraw;
class PhysicsWorld;

/// How `drawColliders` shows the colliders.
struct ColliderGizmoStyle {
    Color solid = Color::hex(0xFF5A36);
    Color trigger = Color::hex(0x36D6FF);
    /// Outline width in pixels.
    float width = 2;
    /// Triggers get their object's tag written at their centre; 0 writes none.
    float tagPixelSize = 13;
};

/// Outlines every collider taking part in `physics` (boxes and circles, solid and trigger in their
/// own colours) and labels each tagged trigger with its object's tag. Returns the number drawn.
int drawColliders(DebugDraw& draw, const PhysicsWorld& physics, const ColliderGizmoStyle& style = {});

} // namespace engine
