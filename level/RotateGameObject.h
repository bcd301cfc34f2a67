#pragma once

#include "engine/core/component.h"

/// Turns its object continuously about the screen axis.
class RotateGameObject : public engine::Component {
public:
    /// Degrees per second.
    float speed = 70.0f;

    /// Turns by speed x frame time.
    void update() override;
};
