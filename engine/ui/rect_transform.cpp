/*
 * Computes an element's rectangle and its map to screen pixels from its anchors, pivot and
 * offsets. Nothing is stored between calls: rect() and localToScreen() each climb through parent
 * elements until a canvas or the screen ends the chain, so a change to a parent shows in the next
 * call. Sizes flow down from that end, while the maps multiply up to it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

/// What an element is laid out in: a canvas, another element, or (outside any canvas) the screen.
struct Parent {
    Canvas* canvas = nullptr;
    RectTransform* element = nullptr;
};

// Looks at the direct parent only. One with neither a Canvas nor a RectTransform gives two nulls,
// which the callers treat as the screen.
Parent parentOf(const RectTransform& element) {
    Transform* parent = element.transform().parent();
    if (!parent) {
        return {};
    }
    // The canvas is tried first, so an object carrying both components counts as a canvas.
    if (auto* canvas = parent->gameObject().getComponent<Canvas>()) {
        return {canvas, nullptr};
    }
    return {nullptr, parent->gameObject().getComponent<RectTransform>()};
}

Rect centredRect(Vec2 size) {
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Rect parentRect(const RectTransform& element) {
    const Parent p = parentOf(element);
    if (p.canvas) {
        return centredRect(p.canvas->size());
    }
    if (p.element) {
        return p.element->rect();
    }
    return centredRect({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Affine2 parentToScreen(const RectTransform& element) {
    const Parent p = parentOf(element);
    if (p.canvas) {
        return p.canvas->canvasToScreen();
    }
    if (p.element) {
        return p.element->localToScreen();
    }
    // Outside any canvas: screen pixels with y up, origin at the centre.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The -1 flips y: on an 800 by 600 screen, (0, 100) maps to (400, 200).
    return {1, 0, 0, -1, w / 2, h / 2};
}

} // namespace

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Vec2 RectTransform::parentSize() const {
    const Rect r = parentRect(*this);
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    const Vec2 parent = parentSize();
    // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 400 *
    // 0.5 + 20 = 220.
    const Vec2 size{parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                    parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2 RectTransform::localToParent() const {
    const Rect parent = parentRect(*this);
    const Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vec2 at = lo + Vec2{(hi.x - lo.x) * pivot.x, (hi.y - lo.y) * pivot.y} + anchoredPosition;
    const Vec3 s = transform().localScale();
    // Scale applies first, then rotation, then the move; as the pivot is the origin of local
    // space, the element turns and scales about it.
    return Affine2::translation(at) * Affine2::rotation(transform().localRotation()) *
           Affine2::scaling({s.x, s.y});
}

Affine2 RectTransform::localToScreen() const {
    return parentToScreen(*this) * localToParent();
}

Rect RectTransform::screenRect() const {
    const Rect r = rect();
    const Affine2 m = localToScreen();
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // All four corners are needed, since a rotation or the y flip can make any of them the extreme
    // one.
    for (const Vec2 corner :
         {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
        const Vec2 p = m.apply(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    // Testing in local space keeps the answer exact for a rotated element, where screenRect()
    // would be too large.
    return rect().contains(localToScreen().inverse().apply(screen));
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject().getComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace engine
