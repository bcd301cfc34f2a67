#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

#include <cassert>
#include <cstddef>
#include <type_traits>

namespace engine {

/// A component of type U that can stand as the instance of T (T itself, or a view that U implements).
template <class U, class T>
concept PublishableAs = std::is_base_of_v<Component, U> && std::is_convertible_v<U*, T*>;

/// Where a type T publishes its one live copy: `static inline SingleInstance<T> Instance;`, published
/// when the component is created and withdrawn when it goes. T is the component or a view of it (a
/// base class it implements). It reads as a T pointer and never dangles: it is empty when the
/// component is gone.
template <class T> class SingleInstance {
public:
    T* get() const { return owner_ ? view_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        assert(p && "no instance");
        return p;
    }
    T& operator*() const { return *operator->(); }
    /// Sets the instance directly (a scene assembled by hand).
    template <PublishableAs<T> U> SingleInstance& operator=(U* copy) {
        owner_ = copy;
        view_ = copy;
        return *this;
    }
    SingleInstance& operator=(std::nullptr_t) {
        owner_.reset();
        view_ = nullptr;
        return *this;
    }

    /// For a scene-wide manager: the newest copy is the instance.
    template <PublishableAs<T> U> void publish(U& copy) { *this = &copy; }
    /// For a manager that lives across scene loads: the first copy stays the instance and is kept across
    /// loads; a later copy destroys its own object. False for a later copy.
    template <PublishableAs<T> U> bool keepFirst(U& copy) {
        if (T* first = get(); first && first != &copy) {
            copy.world().destroy(copy.gameObject());
            return false;
        }
        publish(copy);
        copy.world().dontDestroyOnLoad(copy.gameObject());
        return true;
    }
    /// Called as `copy` goes away: the instance reads empty if it was `copy`.
    void withdraw(const T& copy) {
        if (get() == &copy) {
            *this = nullptr;
        }
    }
    /// The instance; when there is none, the first live T among the world's objects, else a T created on a
    /// new object "Controller". For T a component.
    T& orCreate(World& world) {
        if (!get()) {
            for (GameObject* object : world.objects()) {
                if (T* found = object->getComponent<T>(); found && !object->destroyed()) {
                    publish(*found);
                    break;
                }
            }
            if (!get()) {
                world.createObject("Controller").addComponent<T>();
            }
        }
        return **this;
    }

private:
    Ref<Component> owner_;
    T* view_ = nullptr;
};

} // namespace engine
