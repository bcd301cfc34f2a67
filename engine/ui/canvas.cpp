/*
 * Fits a canvas to the screen and draws its elements. Size and mapping both derive from
 * scaleFactor(), which is worked out from Screen on every call, so nothing needs refreshing after
 * a resize.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<Canvas*> Canvas::enabled(const World& world) {
    return world.enlisted<Canvas>();
}

void Canvas::onEnable() {
    Renderable::onEnable();
    world().enlist(*this);
}

void Canvas::onDisable() {
    Renderable::onDisable();
    world().delist(*this);
}

float Canvas::scaleFactor() const {
    return scaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

// Blending logarithms makes doubling and halving weigh the same. For a 1080x1920 reference on a
// 2160x1920 screen the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
float Canvas::scaleFactor(Vec2 screen) const {
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(byWidth, byHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

Vec2 Canvas::size() const {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return screen / scaleFactor(screen);
}

Affine2 Canvas::canvasToScreen() const {
    const float s = scaleFactor();
    // The negative s turns canvas y up into screen y down.
    return {s, 0, 0, -s, static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
}

void Canvas::render(Renderer& renderer) {
    walkCanvas(*this, [&](Graphic& graphic, const Affine2& toScreen, Rect rect, const Rect* clip) {
        // Set for every graphic, null included, so that one element's mask does not carry over to
        // the next.
        renderer.setClip(clip);
        graphic.draw(renderer, toScreen, rect);
    });
    renderer.setClip(nullptr);
}

} // namespace engine
