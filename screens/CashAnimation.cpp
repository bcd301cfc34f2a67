/*
 * Moves the shown amount towards its target each frame and rewrites the label.
 */
#include "screens/CashAnimation.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <string>

void CashAnimation::scoreAnimation() {
    const std::int32_t gap = endValue - currentValue;
    if (currentValue < endValue) {
        // At 0.02 s a gap of 100 gives a step of about 15; a gap of 4 gives 0.6, raised to 1
        // because truncation would stop the count.
        const float step = std::max(world().time().deltaTime * static_cast<float>(gap) * 7.5f, 1.0f);
        currentValue += static_cast<std::int32_t>(step);
    }
    if (currentValue >= endValue) {
        currentValue = endValue;
    }
    if (auto* label = gameObject().getComponent<engine::Text>()) {
        label->text = "$" + std::to_string(currentValue);
    }
}
