#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

/// Base of a component type T with one instance in the running world, kept across scene loads. Asking
/// for `Instance()` finds the T of the loaded objects or creates one on a new object "Controller".
template <class T> class Singleton : public engine::Component {
public:
    /// The one T of the running world.
    static T& Instance() {
        if (!instance_) {
            engine::World& world = *engine::World::current();
            for (engine::GameObject* object : world.objects()) {
                if (T* found = object->getComponent<T>(); found && !object->destroyed()) {
                    instance_ = engine::Ref<T>(*found);
                    break;
                }
            }
            if (!instance_) {
                world.createObject("Controller").addComponent<T>();
            }
        }
        return *instance_;
    }

    void awake() override {
        world().dontDestroyOnLoad(gameObject());
        if (!instance_) {
            instance_ = engine::Ref<T>(static_cast<T&>(*this));
        } else if (&instance_->gameObject() != &gameObject()) {
            world().destroy(gameObject());
        }
    }

private:
    static inline engine::Ref<T> instance_;
};
