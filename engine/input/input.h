#pragma once

#include "engine/core/world.h"
#include "engine/render/geometry.h"

namespace engine {

/// The player's input for one World: a single pointer (mouse or touch) and the back key (Escape on a
/// desktop, the device's back button on a phone). Hold buttons (Space, a controller's A) act as a
/// touch held at a given point while any of them is down. The front end feeds it between frames;
/// pointer events go on to the EventSystem when one is installed. Per-frame flags clear at the frame
/// end.
class Input : public System {
public:
    /// Buttons that work like holding the screen.
    enum class HoldButton : unsigned { Space = 1, ControllerA = 2 };

    explicit Input(World& world) : world_(world) {}

    void pressPointer(Vec2 screen);
    void movePointer(Vec2 screen);
    void releasePointer(Vec2 screen);
    void pressBackKey() { backKeyDown_ = true; }
    /// A hold button went down: presses the pointer at `screen` unless it is already held.
    void pressHoldButton(HoldButton button, Vec2 screen);
    /// A hold button came up: releases the pointer once no hold button is down, if the hold came from
    /// them (a mouse or finger hold is left alone).
    void releaseHoldButton(HoldButton button);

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
    unsigned holdButtons_ = 0;   // HoldButton bits currently down
    bool heldByButtons_ = false; // the current hold started from a hold button
};

} // namespace engine
