/*
 * Moves a car along sampled path points, one straight leg at a time. `start` samples the path and
 * measures the first leg from the car's own position; `fixedUpdate` then advances `time` from 0 to
 * 1 over the leg, turns the car towards the target point and places it by interpolation. Reaching
 * the last point clears `running`, after which the script moves nothing.
 */
#include "traffic/EnemyCarFollowScript.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "shared/FollowPath.h"

#include <algorithm>
#include <cmath>

namespace {

/// The unsigned angle in degrees between two directions in the screen plane.
float unsignedAngle(engine::Vec3 a, engine::Vec3 b) {
    const float lengths = std::sqrt(a.lengthSquared() * b.lengthSquared());
    if (lengths < 1e-15f) {
        return 0;
    }
    // Rounding can push the quotient just past 1, where `acos` gives NaN.
    const float cosine = std::clamp(engine::dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRadToDeg;
}

/// Interpolates from `a` towards `b` along the shorter arc by `t` (clamped to 0..1).
float lerpAngle(float a, float b, float t) {
    // From 170 to -170 the difference is -340, which becomes 20, so the car turns 20 degrees
    // onward and not 340 back.
    float delta = std::fmod(b - a, 360.0f);
    if (delta < 0) {
        delta += 360.0f;
    }
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void EnemyCarFollowScript::start() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    if (FollowPath* path = pathController.get()) {
        PointList = path->GetBerzierPoints(path->segmentsForCurve);
    }
    lastStartPoint = rb ? rb->position() : transform().position();
    if (!PointList.empty()) {
        currentDistance = engine::distance(lastStartPoint, PointList[0]);
    }
}

void EnemyCarFollowScript::fixedUpdate() {
    if (!running || PointList.empty()) {
        return;
    }
    engine::Rigidbody* body = rb.get();
    const float dt = world().time().fixedDeltaTime;
    auto position = [&] { return body ? body->position() : transform().position(); };
    auto moveTo = [&](engine::Vec3 p) {
        if (body) {
            body->movePosition(p);
        } else {
            transform().setPosition(p);
        }
    };

    // Dividing by the leg length keeps the speed even: at 5 units a second, a 2 unit leg and a
    // 0.02 second step, `time` grows by 0.05.
    time = std::clamp(time + dt * speed / currentDistance, 0.0f, 1.0f);
    // The clamp yields exactly 1, so the equality test is reliable.
    if (time == 1.0f) {
        time = 0;
        lastStartPoint = position();
        const engine::Vec3 reached = PointList[static_cast<std::size_t>(currentNode)];
        moveTo({reached.x, reached.y, 0});
        ++currentNode;
        if (currentNode >= static_cast<std::int32_t>(PointList.size())) {
            running = false;
            return;
        }
        currentDistance = engine::distance(lastStartPoint, PointList[static_cast<std::size_t>(currentNode)]);
    }
    const engine::Vec3 target = PointList[static_cast<std::size_t>(currentNode)];
    const engine::Vec3 here = position();
    const engine::Vec3 v = (target - here).normalized();
    const float a = unsignedAngle({v.x, v.y, 0}, {0, 1, 0});
    // Headings count anticlockwise from up, so a target to the right needs a negative angle.
    const float wanted = here.x < target.x ? -a : a;
    const float current = body ? body->rotation() : transform().rotation();
    const float turned = lerpAngle(current, wanted, dt * rotationSpeed);
    if (body) {
        body->moveRotation(turned);
    } else {
        transform().setRotation(turned);
    }
    moveTo({lastStartPoint.x + (target.x - lastStartPoint.x) * time,
            lastStartPoint.y + (target.y - lastStartPoint.y) * time, 0});
}
