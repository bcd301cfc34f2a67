#pragma once

#include "engine/core/component.h"

/// Keeps the interface camera alive across scene loads; a later copy destroys itself.
class UICameraControl : public engine::Component {
public:
    /// The interface camera's control.
    static inline UICameraControl* Instance = nullptr;

    void awake() override;
    void onDestroy() override;
};
