/*
 * Moves the engine revolutions once per frame, up or down as the pedal flag says.
 */
#include "audio/CarEngineSimulator.h"

#include "engine/core/world.h"

#include <algorithm>

void CarEngineSimulator::start() {
    rpm = idle;
}

void CarEngineSimulator::update() {
    const float dt = std::min(world().time().deltaTime, 1.0f);
    if (gasPedalPressing) {
        // Tested before the step, so rpm may end one step above maxRPM.
        if (rpm <= maxRPM) {
            rpm += accelerationSpeed * accelerationValue * dt;
        }
    } else if (rpm > idle) {
        // May land below idle and stay there: 910 at dt 0.02 loses 24 and rests at 886.
        rpm -= decelerationSpeed * accelerationValue * dt;
    }
}
