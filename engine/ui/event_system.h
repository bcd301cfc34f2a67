#pragma once

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/geometry.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Canvas;
class Graphic;

/// Delivers the pointer to canvas elements: down, up and click to the topmost element under the pointer
/// that takes input, drags once it has moved `dragThreshold` pixels. Works with or without a renderer.
class EventSystem : public System {
public:
    explicit EventSystem(World& world) : world_(world) {}

    float dragThreshold = 10;

    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    bool pointerHeld() const { return held_; }

    /// The topmost graphic that takes input under a screen point, or null.
    Graphic* raycast(Vec2 screen) const;

private:
    World& world_;
    PointerEventData data_;
    bool held_ = false;
    Ref<GameObject> press_;
    Ref<GameObject> drag_;
};

} // namespace engine
