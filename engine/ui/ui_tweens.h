#pragma once

#include "engine/core/tween.h"
#include "engine/render/geometry.h"

#include <memory>

namespace engine {

class Graphic;
class Image;
class RectTransform;

// Tweens of canvas elements; each dies with its element's object.

/// Colour of an image or a text, alpha included.
std::shared_ptr<Tween> tweenColor(Graphic& graphic, Color to, float duration);
/// Alpha of an image or a text.
std::shared_ptr<Tween> tweenFade(Graphic& graphic, float to, float duration);
std::shared_ptr<Tween> tweenFillAmount(Image& image, float to, float duration);
std::shared_ptr<Tween> tweenAnchorPos(RectTransform& rect, Vec2 to, float duration);
std::shared_ptr<Tween> tweenAnchorPosX(RectTransform& rect, float to, float duration);
std::shared_ptr<Tween> tweenAnchorPosY(RectTransform& rect, float to, float duration);
std::shared_ptr<Tween> tweenSizeDelta(RectTransform& rect, Vec2 to, float duration);

} // namespace engine
