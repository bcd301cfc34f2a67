#pragma once

#include "engine/core/transform.h"
#include "engine/core/tween.h"

#include <memory>

namespace engine {

// Tweens of a transform; play them with Tweens::play or put them in a Sequence.
// Each dies with the transform's object.

std::shared_ptr<Tween> tweenMove(Transform& transform, Vec3 to, float duration);
std::shared_ptr<Tween> tweenMoveX(Transform& transform, float to, float duration);
std::shared_ptr<Tween> tweenMoveY(Transform& transform, float to, float duration);
std::shared_ptr<Tween> tweenLocalMove(Transform& transform, Vec3 to, float duration);
/// Uniform local scale.
std::shared_ptr<Tween> tweenScale(Transform& transform, float to, float duration);
std::shared_ptr<Tween> tweenScale(Transform& transform, Vec3 to, float duration);
/// World rotation about the screen axis, in degrees.
std::shared_ptr<Tween> tweenRotate(Transform& transform, float toDegrees, float duration);

} // namespace engine
