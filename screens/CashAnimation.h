#pragma once

#include "engine/core/component.h"

#include <cstdint>

/// A cash label that counts up to `endValue`, closing about 7.5 times its gap per second and by at
/// least one a frame; it sits on an object with a text.
class CashAnimation : public engine::Component {
public:
    /// The amount shown and the amount it runs to.
    std::int32_t currentValue = 0;
    std::int32_t endValue = 0;

    void update() override { scoreAnimation(); }
    /// One step of the count and the label "$" + `currentValue`.
    void scoreAnimation();
};
