#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

/// Where a component type T publishes its one live copy: `static inline SingleInstance<T> Instance;`,
/// published when the copy is created and withdrawn when it goes. It reads as a T pointer and never
/// dangles: it is empty when there is no copy.
template <class T> class SingleInstance {
public:
    T* get() const { return ref_.get(); }
    operator T*() const { return get(); }
    T* operator->() const { return ref_.operator->(); }
    T& operator*() const { return *ref_; }
    /// Sets the instance directly (a scene assembled by hand).
    SingleInstance& operator=(T* copy) {
        ref_ = copy;
        return *this;
    }

    /// For a scene-wide manager: the newest copy is the instance.
    void publish(T& copy) { ref_ = copy; }
    /// For a manager that lives across scene loads: the first copy stays the instance and is kept across
    /// loads; a later copy destroys its own object. False for a later copy.
    bool keepFirst(T& copy) {
        if (T* first = get(); first && first != &copy) {
            copy.world().destroy(copy.gameObject());
            return false;
        }
        ref_ = copy;
        copy.world().dontDestroyOnLoad(copy.gameObject());
        return true;
    }
    /// Called as `copy` goes away: the instance reads empty if it was `copy`.
    void withdraw(const T& copy) {
        if (get() == &copy) {
            ref_.reset();
        }
    }
    /// The instance; when there is none, the first live T among the world's objects, else a T created on a
    /// new object "Controller".
    T& orCreate(World& world) {
        if (!get()) {
            for (GameObject* object : world.objects()) {
                if (T* found = object->getComponent<T>(); found && !object->destroyed()) {
                    ref_ = *found;
                    break;
                }
            }
            if (!get()) {
                world.createObject("Controller").addComponent<T>();
            }
        }
        return *ref_;
    }

private:
    Ref<T> ref_;
};

} // namespace engine
