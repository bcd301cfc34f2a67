/*
 * Builds tweens that drive a transform's position, scale or rotation by handing a getter and a
 * setter to one shared helper. Nothing moves until the tween is played or placed in a sequence,
 * and the start value is read only when it begins, not when it is built.
 */
#include "engine/core/transform_tweens.h"

namespace engine {
namespace {

// Both lambdas hold a raw pointer, so they may run only while the transform exists. The weak
// reference makes that testable without keeping the object alive: Tweens::update() checks it
// before it calls goTo().
template <class T, class Get, class Set>
std::shared_ptr<Tween> make(Transform& transform, T to, float duration, Get get, Set set) {
    Transform* t = &transform;
    return Tweens::make<T>(
        std::weak_ptr<const void>(sharedOf(transform)), [t, get] { return get(*t); },
        [t, set](T v) { set(*t, v); }, to, duration);
}

} // namespace

std::shared_ptr<Tween> tweenMove(Transform& transform, Vec3 to, float duration) {
    return make(
        transform, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.setPosition(v); });
}

std::shared_ptr<Tween> tweenMoveX(Transform& transform, float to, float duration) {
    return make(
        transform, to, duration, [](Transform& t) { return t.position().x; },
        [](Transform& t, float v) {
            // Read afresh on each call, so y and z set meanwhile by other code or a parallel
            // tweenMoveY() survive.
            Vec3 p = t.position();
            t.setPosition({v, p.y, p.z});
        });
}

std::shared_ptr<Tween> tweenMoveY(Transform& transform, float to, float duration) {
    return make(
        transform, to, duration, [](Transform& t) { return t.position().y; },
        [](Transform& t, float v) {
            Vec3 p = t.position();
            t.setPosition({p.x, v, p.z});
        });
}

std::shared_ptr<Tween> tweenLocalMove(Transform& transform, Vec3 to, float duration) {
    return make(
        transform, to, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.setLocalPosition(v); });
}

std::shared_ptr<Tween> tweenScale(Transform& transform, float to, float duration) {
    return tweenScale(transform, Vec3{to, to, to}, duration);
}

std::shared_ptr<Tween> tweenScale(Transform& transform, Vec3 to, float duration) {
    return make(
        transform, to, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.setLocalScale(v); });
}

// The angle is blended as a plain number: from 350 to 10 it turns back through 340 degrees, not
// forward through 20.
std::shared_ptr<Tween> tweenRotate(Transform& transform, float toDegrees, float duration) {
    return make(
        transform, toDegrees, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, float v) { t.setRotation(v); });
}

} // namespace engine
