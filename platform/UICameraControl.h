#pragma once

#include "engine/core/component.h"
#include "engine/core/single_instance.h"

/// Keeps the interface camera alive across scene loads; a later copy destroys itself.
class UICameraControl : public engine::Component {
public:
    /// The interface camera's control.
    static inline engine::SingleInstance<UICameraControl> Instance;

    void awake() override;
    void onDestroy() override;
};
