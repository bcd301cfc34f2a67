#pragma once

#include "engine/core/tween.h"

#include <memory>

namespace engine {

class SpriteRenderer;
class WorldText;

// Tweens of world renderables; each dies with its renderer's object.

/// Colour of a sprite, alpha included.
std::shared_ptr<Tween> tweenColor(SpriteRenderer& sprite, Color to, float duration);
/// Alpha of a sprite.
std::shared_ptr<Tween> tweenFade(SpriteRenderer& sprite, float to, float duration);
std::shared_ptr<Tween> tweenColor(WorldText& text, Color to, float duration);
std::shared_ptr<Tween> tweenFade(WorldText& text, float to, float duration);

} // namespace engine
