#pragma once

#include "engine/core/component.h"

/// Engine revolutions for the engine sound: climbs while the gas pedal is pressed, falls back to idle.
class CarEngineSimulator : public engine::Component {
public:
    /// The revolutions climb while set.
    bool gasPedalPressing = false;
    float maxRPM = 7000;
    /// Revolutions at rest.
    float idle = 900;
    /// Current revolutions per minute.
    float rpm = 0;
    /// Revolutions per second gained and lost.
    float accelerationSpeed = 1000;
    float decelerationSpeed = 1200;
    /// Scales both the rise and the fall of the revolutions.
    float accelerationValue = 1;
    /// Pitch factor handed to the engine-sound player.
    float pitchValue = 1;

    /// The race button is pressed or released.
    void onPointerDownRaceButton() { gasPedalPressing = true; }
    void onPointerUpRaceButton() { gasPedalPressing = false; }

    void start() override;
    void update() override;
};
