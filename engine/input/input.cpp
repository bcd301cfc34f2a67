/*
 * Tracks the pointer and forwards its events, updating its own state first so that handlers can
 * already read it.
 */
#include "engine/input/input.h"

#include "engine/ui/event_system.h"

namespace engine {

void Input::pressPointer(Vec2 screen) {
    position_ = screen;
    held_ = true;
    down_ = true;
    heldByButtons_ = false;
    if (auto* events = world_.system<EventSystem>()) {
        events->pointerDown(screen);
    }
}

void Input::movePointer(Vec2 screen) {
    position_ = screen;
    if (auto* events = world_.system<EventSystem>()) {
        events->pointerMove(screen);
    }
}

void Input::releasePointer(Vec2 screen) {
    position_ = screen;
    // A release without a press updates the position but raises no flag or event.
    if (!held_) {
        return;
    }
    held_ = false;
    up_ = true;
    if (auto* events = world_.system<EventSystem>()) {
        events->pointerUp(screen);
    }
}

void Input::pressHoldButton(HoldButton button, Vec2 screen) {
    holdButtons_ |= static_cast<unsigned>(button);
    if (!held_) {
        pressPointer(screen);
        // Set after the press, which resets this mark.
        heldByButtons_ = true;
    }
}

void Input::releaseHoldButton(HoldButton button) {
    holdButtons_ &= ~static_cast<unsigned>(button);
    // With both buttons down, letting go of one leaves the other's bit set and the hold continues.
    if (holdButtons_ == 0 && held_ && heldByButtons_) {
        releasePointer(position_);
    }
}

void Input::frameEnd() {
    // A press and release between two frames leave both flags set until here.
    down_ = up_ = backKeyDown_ = false;
}

} // namespace engine
