#pragma once

#include "engine/core/component.h"
#include "engine/core/tween.h"

#include <memory>

namespace engine {

/// A tween of one value of a component, read by `get(component)` and written by `set(component, value)`;
/// it dies with the component.
template <class T, class Value, class Get, class Set>
std::shared_ptr<Tween> componentTween(T& target, Value to, float duration, Get get, Set set) {
    T* t = &target;
    return Tweens::make<Value>(
        std::weak_ptr<const void>(sharedOf(target)), [t, get] { return get(*t); },
        [t, set](Value v) { set(*t, v); }, to, duration);
}

/// A tween of a component's `color` field.
template <class T> std::shared_ptr<Tween> colorFieldTween(T& target, Color to, float duration) {
    return componentTween(
        target, to, duration, [](T& t) { return t.color; }, [](T& t, Color c) { t.color = c; });
}

/// A tween of the alpha of a component's `color` field.
template <class T> std::shared_ptr<Tween> alphaFieldTween(T& target, float to, float duration) {
    return componentTween(
        target, to, duration, [](T& t) { return t.color.a; }, [](T& t, float a) { t.color.a = a; });
}

} // namespace engine
