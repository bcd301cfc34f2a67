#pragma once

#include "engine/core/tween.h"

#include <string>

namespace engine {
class Transform;
class Tweens;
} // namespace engine

/// Starts the reward buttons' attention pulse on `button`: up to 1.05 x `initialScale` and back after a
/// 1.5 s pause, looped forever in yoyo fashion, under the tween id `id`.
engine::TweenHandle PlayRewardButtonPulse(engine::Tweens& tweens, engine::Transform& button,
                                          float initialScale, const std::string& id);

/// The grow-in of a reward button that becomes active: from its scale to `initialScale` in 0.5 s (OutBack).
void GrowRewardButton(engine::Tweens& tweens, engine::Transform& button, float initialScale);

/// Shrinks a reward button to nothing in 0.25 s (InBack) and deactivates it at the end.
void ShrinkRewardButtonAway(engine::Tweens& tweens, engine::Transform& button);
