#pragma once

#include "engine/core/component.h"

/// Removes its object a fixed time after it becomes active.
class DestroyAfterTime : public engine::Component {
public:
    /// Seconds from activation to destruction.
    float duration = 5;

    void onEnable() override;
    /// Destroys the object.
    void DestroyAfter();
};
