/*
 * Turns a string placed in the world into one screen-space text draw, working out size, anchor and
 * rotation afresh from the transform on each call.
 */
#include "engine/render/world_text.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

#include <cmath>

namespace engine {

void WorldText::render(Renderer& renderer) {
    if (text.empty()) {
        return;
    }
    const Vec3 scale = transform().lossyScale();
    // At fontSize 10, 50 pixels per unit and a y scale of 2 this gives 100 pixels; fabs keeps a
    // mirrored object's size positive.
    const float pixels = fontSize / 10.0f * renderer.pixelsPerUnit() * std::fabs(scale.y);
    if (pixels < 1.0f) {
        return;
    }
    const Vec3 p = transform().position();
    const Vec2 at = renderer.worldToScreen().apply({p.x, p.y});
    const float pivotX = alignment == HorizontalAlign::Left    ? 0.0f
                         : alignment == HorizontalAlign::Right ? 1.0f
                                                               : 0.5f;
    request_.text = text;
    // Snaps to half pixels, 23.3 becoming 23.5, so a smoothly scaling text asks for few distinct
    // sizes.
    request_.pixelSize = std::round(pixels * 2) / 2;
    request_.color = color;
    request_.bold = bold;
    request_.align = alignment;
    request_.outline = outline;
    request_.wrapWidth = wrapWidth > 0 ? wrapWidth * renderer.pixelsPerUnit() * std::fabs(scale.x) : 0;
    renderer.drawText(request_, at, {pivotX, 0.5f}, -transform().rotation(), color.a);
}

} // namespace engine
