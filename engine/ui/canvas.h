#pragma once

#include "engine/render/geometry.h"
#include "engine/render/renderable.h"

#include <vector>

namespace engine {

class RectTransform;

/// The root of a screen-space interface. Its children are canvas elements laid out in canvas units:
/// the canvas scales its reference resolution to the screen, matching width (0), height (1) or a
/// blend of both, so that the canvas is `size()` units big. Drawn over the world, canvases among
/// themselves by sorting order; elements draw in hierarchy order, parents first.
class Canvas : public Renderable {
public:
    Vec2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas unit for the given screen size (Screen's size when omitted).
    float scaleFactor() const;
    float scaleFactor(Vec2 screenSize) const;
    /// Size of the canvas in canvas units.
    Vec2 size() const;
    /// The map from canvas space (origin at the centre, y up) to screen pixels.
    Affine2 canvasToScreen() const;

    bool overlay() const override { return true; }
    void render(Renderer& renderer) override;

    /// The enabled canvases of `world`, in the order they were enabled.
    static std::vector<Canvas*> enabled(const World& world);
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
