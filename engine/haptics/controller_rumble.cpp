/*
 * Plays taps as rumbles through SDL. Each tap first makes sure an attached controller is open,
 * keeping the handle for later taps and replacing it once unplugged.
 */
#include "engine/haptics/controller_rumble.h"

#include <SDL.h>

namespace engine {

ControllerRumble::ControllerRumble() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerRumble::~ControllerRumble() {
    // The controller is closed while its subsystem is still up, and the subsystem is quit only if
    // its start succeeded.
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool ControllerRumble::findController() {
    if (!initialised_) {
        return false;
    }
    // Refreshes SDL's view of the devices, so the attachment check does not rely on an event loop
    // having run.
    SDL_GameControllerUpdate();
    if (controller_ && SDL_GameControllerGetAttached(controller_)) {
        return true;
    }
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    // Stops at the first controller that opens; a failed open leaves null and the search goes on.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
        }
    }
    return controller_ != nullptr;
}

void ControllerRumble::impact(HapticStyle style) {
    if (!findController()) {
        return;
    }
    // A light tap is short and mostly on the high-frequency motor; a medium one is longer and heavier.
    if (style == HapticStyle::LightImpact) {
        SDL_GameControllerRumble(controller_, 0x2000, 0x6000, 40);
    } else {
        SDL_GameControllerRumble(controller_, 0x7000, 0xa000, 90);
    }
}

} // namespace engine
