#pragma once

#include "engine/core/world.h"
#include "engine/render/geometry.h"

namespace engine {

/// The player's input for one World: a single pointer (mouse or touch) and the back key (Escape on a
/// desktop, the device's back button on a phone). The front end feeds it between frames; pointer
/// events go on to the EventSystem when one is installed. Per-frame flags clear at the frame end.
class Input : public System {
public:
    explicit Input(World& world) : world_(world) {}

    void pressPointer(Vec2 screen);
    void movePointer(Vec2 screen);
    void releasePointer(Vec2 screen);
    void pressBackKey() { backKeyDown_ = true; }

    /// The back key went down in this frame.
    bool backKeyDown() const { return backKeyDown_; }
    bool pointerHeld() const { return held_; }
    /// The pointer went down / up in this frame.
    bool pointerDownThisFrame() const { return down_; }
    bool pointerUpThisFrame() const { return up_; }
    /// Last pointer position in screen pixels.
    Vec2 pointerPosition() const { return position_; }

    void frameEnd() override;

private:
    World& world_;
    Vec2 position_{};
    bool held_ = false, down_ = false, up_ = false, backKeyDown_ = false;
};

} // namespace engine
