/*
 * Turns a canvas text into one renderer request in screen pixels, and places it by mapping the
 * rectangle's aligned point through toScreen.
 */
#include "engine/ui/text.h"

#include "engine/render/renderer.h"

#include <cmath>

namespace engine {

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string content, float size) : text(std::move(content)), fontSize(size) {
    raycastTarget = false;
}

void Text::draw(Renderer& renderer, const Affine2& toScreen, Rect rect) {
    const Color c = drawColor();
    if (text.empty() || c.a <= 0.0f) {
        return;
    }
    const float scale = std::sqrt(std::fabs(toScreen.determinant()));
    // Rounded to half pixels: fontSize 60 at scale 0.51 gives 30.6, sent as 30.5.
    const float pixels = std::round(fontSize * scale * 2) / 2;
    if (pixels < 1.0f) {
        return;
    }
    // TextAnchor runs row by row, so MiddleRight (5) gives column 2 and row 1; reordering the enum
    // breaks this.
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    const HorizontalAlign align[3] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    request_.text = text;
    request_.pixelSize = pixels;
    request_.color = c;
    request_.bold = bold;
    request_.align = align[column];
    request_.wrapWidth = wrap ? std::floor(rect.width * scale) : 0.0f;
    request_.lineSpacing = lineSpacing;
    request_.outline = outline;
    // Upper rows take the rectangle's high y: row 0 gives fy 1, passed on below as 0.
    const float fx = static_cast<float>(column) / 2, fy = 1.0f - static_cast<float>(row) / 2;
    const Vec2 anchor = toScreen.apply({rect.x + rect.width * fx, rect.y + rect.height * fy});
    const float angle = std::atan2(toScreen.b, toScreen.a) * kRadToDeg;
    renderer.drawText(request_, anchor, {fx, 1.0f - fy}, angle, c.a);
}

} // namespace engine
