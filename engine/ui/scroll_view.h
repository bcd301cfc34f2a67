#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// A scrolling area: dragging it moves `content` inside `viewport` (its own rectangle when unset),
/// clamped so the content never leaves it, with a gliding stop after a flick when `inertia` is set.
/// The normalised horizontal position is 0 with the content's left edge at the viewport's left edge
/// and 1 with the right edges together.
class ScrollView : public Component, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    /// Fraction of the glide speed kept after one second.
    float decelerationRate = 0.135f;

    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    /// Content speed in canvas units per second (the glide after a flick).
    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    void onBeginDrag(const PointerEventData& event) override;
    void onDrag(const PointerEventData& event) override;
    void onEndDrag(const PointerEventData& event) override;
    void lateUpdate() override;

private:
    RectTransform* viewRect() const;
    /// How far the content may move left of its aligned-left place: content width minus view width.
    float horizontalRange() const;
    float contentOffsetX() const;
    void moveContent(Vec2 canvasDelta);
    void clampContent();

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 dragMoved_{}; // canvas units dragged since the last frame
};

} // namespace engine
