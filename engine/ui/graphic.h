#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace engine {

class Renderer;
class RectTransform;

/// A visible canvas element (image or text) on an object with a RectTransform. `raycastTarget`
/// decides whether it catches the pointer; inert graphics let it through to what lies behind.
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;

    /// Tint multiplied into the colour when drawn (set by buttons for their states).
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    /// Colour as drawn: colour times tint.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    /// Draws the element over `rect` (its own space) mapped to the screen by `toScreen`.
    virtual void draw(Renderer& renderer, const Affine2& toScreen, Rect rect) = 0;

private:
    Color tint_{};
};

} // namespace engine
