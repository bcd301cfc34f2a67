#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Rigidbody;
}
class FollowPath;

/// Moves a car of a curved lane along its path, leg by leg, turning it towards the next point.
class EnemyCarFollowScript : public engine::Component {
public:
    /// Travel speed along the path.
    float speed = 5;
    /// The curved path.
    engine::Ref<FollowPath> pathController;
    /// The path's sampled points.
    std::vector<engine::Vec3> PointList;
    /// Index of the point being approached.
    std::int32_t currentNode = 0;
    /// The follower moves the car.
    bool running = true;
    /// Where the current leg began.
    engine::Vec3 lastStartPoint;
    /// Length of the current leg.
    float currentDistance = 1;
    /// Progress along the current leg, 0 to 1.
    float time = 0;
    /// The car's body.
    engine::Ref<engine::Rigidbody> rb;
    /// Turning rate factor.
    float rotationSpeed = 25;

    void start() override;
    void fixedUpdate() override;
};
