#pragma once

#include "engine/haptics/haptics.h"

struct _SDL_GameController;

namespace engine {

/// Haptics on a desktop: rumbles the first connected game controller, and does nothing without one.
/// Controllers plugged in later are picked up at the next tap.
class ControllerRumble final : public Haptics {
public:
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void impact(HapticStyle style) override;

private:
    bool findController();

    bool initialised_ = false;
    _SDL_GameController* controller_ = nullptr;
};

} // namespace engine
