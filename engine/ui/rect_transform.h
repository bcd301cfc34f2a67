#pragma once

#include "engine/core/component.h"
#include "engine/render/geometry.h"

namespace engine {

class Canvas;

/// Placement of a canvas element inside its parent's rectangle, in canvas units (y up): anchors
/// (fractions of the parent's rectangle), pivot (fraction of its own), anchored position (pivot
/// relative to the anchor point) and size delta (size beyond the anchors' span; the size itself when
/// both anchors coincide). Scale and rotation come from the object's Transform.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// Sets both anchors to one point.
    void setAnchors(Vec2 point) { anchorMin = anchorMax = point; }
    /// Stretches over the whole parent with zero margins.
    void stretch();

    /// The rectangle in this element's own space (pivot at the origin), from the parent's current size.
    Rect rect() const;
    /// The map from this element's own space to screen pixels, as last laid out by its canvas.
    Affine2 localToScreen() const;
    /// Screen position of the pivot.
    Vec2 screenPosition() const { return localToScreen().apply({0, 0}); }
    /// The screen rectangle around the element, as last laid out by its canvas.
    Rect screenRect() const;
    /// True when a screen point lies inside the rectangle.
    bool containsScreenPoint(Vec2 screen) const;
    /// The canvas this element belongs to (nearest ancestor canvas), or null.
    Canvas* canvas() const;

    /// The parent's rectangle size and this element's own placement map in the parent's space.
    Vec2 parentSize() const;
    Affine2 localToParent() const;
};

} // namespace engine
