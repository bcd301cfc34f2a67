#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

/// The per-step moments a component class overrides; the World calls only those.
enum Moments : std::uint8_t { kFixedUpdateMoment = 1, kUpdateMoment = 2, kLateUpdateMoment = 4 };

/// Behaviour attached to a scene object. The engine calls the moments below in creation order:
///   awake        once, when the object is first active in the hierarchy (at creation, or later);
///   onEnable     each time the component becomes active and enabled;
///   start        once, at the beginning of the first frame after it became active and enabled;
///   fixedUpdate  each physics step; then the physics runs and delivers contacts;
///   update       each frame, after the physics steps; then routines, delayed calls and tweens run;
///   lateUpdate   each frame after every update;
///   onDisable    when it stops being active and enabled (deactivation, disabling, destruction);
///   onDestroy    at the end of the frame in which its object was destroyed.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// True while the object is active in the hierarchy and this component is enabled.
    bool isActiveAndEnabled() const;

    /// Calls `action` after `delaySeconds` of game time, unless cancelled. Pending calls survive
    /// deactivation and die with the component. `name` identifies the call for `isInvoking`/`cancelInvoke`.
    void invoke(std::string name, float delaySeconds, std::function<void()> action);
    /// Cancels every pending delayed call of this component.
    void cancelInvoke();
    /// Cancels the pending delayed calls with this name.
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    /// Starts a stepwise routine owned by this component: it runs at once up to its first wait and is
    /// stopped when the object is deactivated or destroyed. Returns a handle to stop it early.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The application was paused (true) or resumed (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    /// The application gained (true) or lost (false) the input focus.
    virtual void onApplicationFocus(bool /*focused*/) {}
    /// A trigger collider of this object and another collider began to touch.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    /// A solid collider of this object hit another solid collider.
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;

    /// Marks onEnable as delivered, queues the first start, then calls onEnable.
    void deliverEnable();

    GameObject* owner_ = nullptr;
    std::uint64_t serial_ = 0; // creation order within the world
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable delivered and onDisable not yet
    bool destroyed_ = false;
};

/// The moments T overrides. A moment T cannot be seen to inherit (an override that is not public
/// included) counts as overridden.
template <class T> constexpr std::uint8_t overriddenMoments() {
    using Moment = void (Component::*)();
    std::uint8_t moments = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), Moment>; }) {
        moments |= kFixedUpdateMoment;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), Moment>; }) {
        moments |= kUpdateMoment;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), Moment>; }) {
        moments |= kLateUpdateMoment;
    }
    return moments;
}

template <class T>
requires std::is_base_of_v<Component, T> std::shared_ptr<T> sharedOf(T& component) {
    return std::static_pointer_cast<T>(static_cast<Component&>(component).shared_from_this());
}

} // namespace engine
