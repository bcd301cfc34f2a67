#pragma once

#include "engine/core/single_instance.h"

/// Base of a component type T with one instance in the running world, kept across scene loads: the first
/// copy stays, later copies destroy themselves. `Instance.orCreate(world)` makes one when there is none.
template <class T> class Singleton : public engine::Component {
public:
    /// The one T of the running world.
    static inline engine::SingleInstance<T> Instance;

    void awake() override { Instance.keepFirst(static_cast<T&>(*this)); }
    void onDestroy() override { Instance.withdraw(static_cast<T&>(*this)); }
};
