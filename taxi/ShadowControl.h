#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
}

/// Keeps the taxi's shadow below it on screen while the taxi turns.
class ShadowControl : public engine::Component {
public:
    /// The shadow object, a child of the taxi.
    engine::Ref<engine::GameObject> CarShadow;
    /// The shadow's distance from the taxi.
    float shadowMagnitude = 0.25f;

    void start() override;
    void update() override;

private:
    engine::Ref<engine::Rigidbody> Rb;
    float ShadowXPosition = 0;
    float shadowYPosition = 0;
    float CarRotation = 0;
    float Slope = 0;
    float mulitplier = 1;
    float CarRotationAbs = 0;
};
