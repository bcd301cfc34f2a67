/*
 * Delivers a component's enable changes and forwards its delayed calls and routines to the world,
 * passing the component itself as their owner. setEnabled stores the flag first; if the component
 * is not awake or its object is inactive, GameObject's activation pass acts on that flag later.
 * Whatever reaches the world goes through owner_ unchecked, so attach must have run first.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (destroyed_ || !awoken_ || !owner_->activeInHierarchy()) {
        return;
    }
    if (enabled && !enabledCalled_) {
        deliverEnable();
    } else if (!enabled && enabledCalled_) {
        // Cleared before the handler runs, so an onDisable that enables the component again gets a
        // matching onEnable.
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::deliverEnable() {
    // Set before onEnable, so a handler that disables the component at once still triggers
    // onDisable.
    enabledCalled_ = true;
    if (!started_) {
        world().queueStart(*this);
    }
    onEnable();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> action) {
    World& w = world();
    w.delayedCalls().add(*this, std::move(name), w.time().time + delaySeconds, std::move(action));
}

void Component::cancelInvoke() {
    world().delayedCalls().cancel(*this);
}

void Component::cancelInvoke(std::string_view name) {
    world().delayedCalls().cancel(*this, name);
}

bool Component::isInvoking(std::string_view name) const {
    return world().delayedCalls().pending(*this, name);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (destroyed_ || !owner_->activeInHierarchy()) {
        return {}; // like starting one on an inactive object: it never runs
    }
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (handle) {
        world().routines().stop(handle.id());
    }
}

void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}

} // namespace engine
