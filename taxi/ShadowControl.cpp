/*
 * Counters the taxi's rotation in the shadow's local offset with straight lines between the axis
 * directions instead of sine and cosine, using the slope that start() derives from
 * shadowMagnitude.
 */
#include "taxi/ShadowControl.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

#include <cmath>

void ShadowControl::start() {
    Rb = engine::Ref<engine::Rigidbody>(gameObject().getComponent<engine::Rigidbody>());
    mulitplier = 1;
    Slope = shadowMagnitude / 90;
}

void ShadowControl::update() {
    const engine::Rigidbody* body = Rb.get();
    float a = body ? body->rotation() : 0;
    if (a > 0) {
        // Fold positive angles into [-180, 180); negative ones are used as they are.
        static constexpr float kQuarterShift[4] = {0, 90, -180, -90};
        // For 200 degrees the quarter is 2, so the angle becomes 20 - 180 = -160.
        const int quarter = (static_cast<int>(a) / 90) % 4;
        a = std::fmod(a, 90.0f) + kQuarterShift[quarter];
    }
    CarRotation = a;
    mulitplier = a < 0 ? -1.0f : 1.0f;
    CarRotationAbs = std::abs(a);
    // With a magnitude of 0.25, 0 degrees gives (0, -0.25), 45 gives (-0.125, -0.125) and 90 gives
    // (-0.25, 0), where the second branch joins on.
    if (CarRotationAbs <= 90) {
        ShadowXPosition = -Slope * a;
        shadowYPosition = mulitplier * Slope * a - shadowMagnitude;
    } else if (CarRotationAbs <= 180) {
        ShadowXPosition = Slope * a - 2 * mulitplier * shadowMagnitude;
        shadowYPosition = mulitplier * Slope * a - shadowMagnitude;
    }
    if (engine::GameObject* shadow = CarShadow.get()) {
        shadow->transform().setLocalPosition({ShadowXPosition, shadowYPosition, 0});
    }
}
