#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class TargetWalker;

/// The main camera's follower: once started, keeps the taxi where it was on screen.
class Cam : public engine::Component {
public:
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// The camera follows the taxi.
    bool followCamera = false;
    /// The background map.
    engine::Ref<engine::GameObject> map;
    /// Taxi position minus camera position when the follow started.
    float xoff = 0;
    float yoff = 0;

    /// Takes the transforms and places the map (needs `Car`, so it runs before the first frame).
    void start() override;
    /// Starts following from the current framing.
    void StartFollowCamera();
    /// Follows the taxi after every other per-frame work.
    void lateUpdate() override;

private:
    engine::Transform* thisCam = nullptr;
    engine::Ref<engine::Transform> thisCar;
    engine::Vec3 offset;
};
