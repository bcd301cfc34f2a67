#pragma once

#include "engine/haptics/haptics.h"

/// One haptic tap of `style`, only while the vibration switch is on.
void HapticFeedback(engine::HapticStyle style);
