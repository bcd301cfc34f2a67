/*
 * Works out whether an object is effectively active and delivers awake, onEnable and onDisable
 * when that changes. A change passes from setActive through onHierarchyChanged, which compares the
 * states before and after, to propagateActivation, which handles the components and then the
 * children. While the world is building, these moments are held back and attach only registers the
 * component.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_ || o.destroyed_) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Taken before the flag changes; under an inactive parent both states are false and nothing is
    // delivered.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    onHierarchyChanged(was);
}

void GameObject::onHierarchyChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy && !world_.building()) {
        propagateActivation(now);
    }
}

void GameObject::propagateActivation(bool nowActive) {
    // Components may change the hierarchy in their moments: stop once this object's state moved on.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy() != nowActive) {
            return;
        }
        // The copy keeps the component alive and stays valid if a moment adds a component and the
        // vector reallocates.
        std::shared_ptr<Component> c = components_[i];
        if (c->destroyed_) {
            continue;
        }
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            // Checked again because awake may have deactivated the object or already caused
            // onEnable.
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
                c->deliverEnable();
            }
        } else {
            world_.routines().stopAll(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
    }
    // Iterates over a copy because moments may reparent children; the parent test below skips
    // those that moved away.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        GameObject& o = child->gameObject();
        if (o.activeSelf_ && !o.destroyed_ && child->parent() == &transform_) {
            o.propagateActivation(nowActive);
        }
    }
}

void GameObject::attach(const std::shared_ptr<Component>& component, std::uint8_t moments) {
    // Set first, since registration and awake may already need the owner.
    component->owner_ = this;
    components_.push_back(component);
    world_.registerComponent(*component, moments);
    if (!world_.building() && activeInHierarchy()) {
        component->awoken_ = true;
        component->awake();
        if (component->enabled_ && !component->enabledCalled_ && !component->destroyed_ &&
            activeInHierarchy()) {
            component->deliverEnable();
        }
    }
}

std::shared_ptr<GameObject> sharedOf(GameObject& object) {
    return object.shared_from_this();
}

} // namespace engine
