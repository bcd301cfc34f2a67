/*
 * Builds tweens on single fields of canvas elements by handing the element, end value and duration
 * to shared helpers. Colour and alpha have helpers of their own; the rest pass componentTween a
 * getter for the current value and a setter for the new one.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/render/component_tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::shared_ptr<Tween> tweenColor(Graphic& graphic, Color to, float duration) {
    return colorFieldTween(graphic, to, duration);
}

std::shared_ptr<Tween> tweenFade(Graphic& graphic, float to, float duration) {
    return alphaFieldTween(graphic, to, duration);
}

std::shared_ptr<Tween> tweenFillAmount(Image& image, float to, float duration) {
    // The setter stores the value as it comes; no clamping happens here.
    return componentTween(
        image, to, duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
}

std::shared_ptr<Tween> tweenAnchorPos(RectTransform& rect, Vec2 to, float duration) {
    // The Vec2 travels as a Vec3 whose z is dropped on writing. Both axes are written together, so
    // a simultaneous tweenAnchorPosX or tweenAnchorPosY would compete for the same field.
    return componentTween(
        rect, Vec3{to.x, to.y}, duration,
        [](RectTransform& r) {
            return Vec3{r.anchoredPosition.x, r.anchoredPosition.y};
        },
        [](RectTransform& r, Vec3 v) {
            r.anchoredPosition = {v.x, v.y};
        });
}

std::shared_ptr<Tween> tweenAnchorPosX(RectTransform& rect, float to, float duration) {
    // Writes x alone, leaving y free for a tweenAnchorPosY running alongside.
    return componentTween(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition.x; },
        [](RectTransform& r, float v) { r.anchoredPosition.x = v; });
}

std::shared_ptr<Tween> tweenAnchorPosY(RectTransform& rect, float to, float duration) {
    return componentTween(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition.y; },
        [](RectTransform& r, float v) { r.anchoredPosition.y = v; });
}

std::shared_ptr<Tween> tweenSizeDelta(RectTransform& rect, Vec2 to, float duration) {
    return componentTween(
        rect, Vec3{to.x, to.y}, duration,
        [](RectTransform& r) {
            return Vec3{r.sizeDelta.x, r.sizeDelta.y};
        },
        [](RectTransform& r, Vec3 v) {
            r.sizeDelta = {v.x, v.y};
        });
}

} // namespace engine
