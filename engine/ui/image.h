#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A canvas image: a sprite (or a plain colour when it has none) stretched over the rectangle, sliced
/// to keep its border, or filled partly (progress bars, the countdown ring).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    /// Radial360 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    Image() = default;
    explicit Image(Sprite s, Type t = Type::Simple) : sprite(std::move(s)), type(t) {}

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 2;
    bool fillClockwise = true;
    /// Fraction shown by a filled image, 0 to 1.
    float fillAmount = 1;
    /// Keeps the sprite's proportions inside the rectangle (simple images).
    bool preserveAspect = false;
    /// Canvas units per art pixel of a sliced image's border.
    float pixelsPerUnitMultiplier = 1;

    void draw(Renderer& renderer, const Affine2& toScreen, Rect rect) override;
};

} // namespace engine
