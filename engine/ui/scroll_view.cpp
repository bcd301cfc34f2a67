/*
 * Scrolls by shifting the content's anchoredPosition. Drags and inertia both go through
 * moveContent, which then clamps the horizontal position. While a drag lasts, lateUpdate derives a
 * velocity from the distance gathered since the last frame; after it ends, the same method lets
 * the content coast and slow down.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* ScrollView::viewRect() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return gameObject().getComponent<RectTransform>();
}

namespace {

/// Left edge and width of the content, in the space of its parent.
struct Span {
    float left, width;
};

Span contentSpan(const RectTransform& content) {
    const Rect r = content.rect();
    const Affine2 m = content.localToParent();
    const float a = m.apply({r.x, 0}).x, b = m.apply({r.xMax(), 0}).x;
    // A mirrored content swaps its ends, so the smaller one is taken as the left edge.
    return {std::min(a, b), std::fabs(b - a)};
}

} // namespace

// Negative when the content is narrower than the view, so callers must test or clamp it.
float ScrollView::horizontalRange() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) {
        return 0;
    }
    return contentSpan(*c).width - v->rect().width;
}

// Needs both a content and a view rectangle. The two edges are compared directly, which assumes
// the content is a direct child of the view. A view from -150 and content from -200 give an offset
// of 50.
float ScrollView::contentOffsetX() const {
    // How far the content's left edge lies left of the view's left edge.
    return viewRect()->rect().x - contentSpan(*content).left;
}

float ScrollView::horizontalNormalizedPosition() const {
    const float range = horizontalRange();
    if (!content || range <= 0) {
        return 0;
    }
    return contentOffsetX() / range;
}

void ScrollView::setHorizontalNormalizedPosition(float value) {
    const float range = horizontalRange();
    if (!content || !viewRect()) {
        return;
    }
    const float target = std::max(range, 0.0f) * value;
    // A larger offset means content further left, hence the subtraction: going from 50 to 100
    // moves it by -50. `value` itself is not limited to 0 to 1 here.
    content->anchoredPosition.x -= target - contentOffsetX();
}

void ScrollView::moveContent(Vec2 delta) {
    if (!content) {
        return;
    }
    if (horizontal) {
        content->anchoredPosition.x += delta.x;
    }
    if (vertical) {
        content->anchoredPosition.y += delta.y;
    }
    clampContent();
}

void ScrollView::clampContent() {
    if (!content || !horizontal) {
        return;
    }
    // Content narrower than the view gets a range of 0, which pins its left edge to the view's.
    const float range = std::max(horizontalRange(), 0.0f);
    const float offset = contentOffsetX();
    const float clamped = std::clamp(offset, 0.0f, range);
    if (clamped != offset) {
        content->anchoredPosition.x -= clamped - offset;
        // Stops the coasting, which would otherwise keep pushing against the edge.
        velocity_.x = 0;
    }
}

void ScrollView::onBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
    dragMoved_ = {};
}

void ScrollView::onDrag(const PointerEventData& event) {
    if (!dragging_) {
        return;
    }
    Canvas* canvas = viewRect() ? viewRect()->canvas() : nullptr;
    // Converts pixels to canvas units, so the content keeps up with the pointer: at scale 2, 30
    // pixels become 15 units.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Screen y runs down, canvas y up.
    const Vec2 delta{event.delta.x / scale, -event.delta.y / scale};
    moveContent(delta);
    // Summed because several moves can arrive within one frame.
    dragMoved_ += delta;
}

void ScrollView::onEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollView::lateUpdate() {
    const float dt = world().time().deltaTime;
    // Without elapsed time the division below would have no meaning.
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        const Vec2 now = dragMoved_ / dt;
        // Smooths the speed over several frames: at 0.02 seconds a fifth of the new value enters,
        // from 0.1 seconds on all of it. Holding still before release lets the velocity fade, so
        // the content does not fly off.
        velocity_ = lerp(velocity_, now, std::min(1.0f, dt * 10));
        dragMoved_ = {};
        return;
    }
    if (!inertia) {
        velocity_ = {};
        return;
    }
    if (std::fabs(velocity_.x) + std::fabs(velocity_.y) < 1.0f) {
        velocity_ = {};
        return;
    }
    // The power makes slowing independent of frame rate: decelerationRate is the share of speed
    // left after one second, so 0.25 leaves half after 0.5 seconds.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    moveContent(velocity_ * dt);
}

} // namespace engine
