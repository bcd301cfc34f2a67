/*
 * Draws an image in one of three ways after multiplying in the tint. Simple and sliced images go
 * to the renderer as one sprite call, straight fills shrink the rectangle and the texture area
 * together, and radial fills are built here as triangles. An image without a sprite takes the same
 * paths with a white one, so its colour shows plainly.
 */
#include "engine/ui/image.h"

#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The point where a ray from the centre at `degrees` leaves the unit square centred on the origin.
Vec2 squareEdge(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component stretches the direction until it touches a side: at 45
    // degrees both are about 0.707, giving (0.5, 0.5). The larger one is never below that, so the
    // division is sound at every angle.
    const float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {c * k, s * k};
}

// Builds a fan of triangles around the centre, each spanning two neighbouring boundary points.
// Angles grow counterclockwise with y up, hence the negative sweep for clockwise.
void drawRadial(Renderer& renderer, const Sprite& sprite, const Affine2& toScreen, Rect rect, Color color,
                float amount, int origin, bool clockwise) {
    static const float startAngles[4] = {-90, 0, 90, 180}; // bottom, right, top, left
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
    // Sample the boundary finely, and at every corner, so the wedge follows the square exactly.
    std::vector<float> angles{start};
    // A step covers at most 3 degrees, so an amount of 0.25 sweeps 90 degrees in 30 steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 3.0f)));
    for (int i = 1; i <= steps; ++i) {
        angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    }
    auto toPoint = [&](Vec2 unit) {
        Vec2 local{rect.x + (unit.x + 0.5f) * rect.width, rect.y + (unit.y + 0.5f) * rect.height};
        // Texture v runs down while the unit square's y runs up, so the top edge at y = 0.5 gets v
        // = 0.
        return ScreenVertex{toScreen.apply(local), color, {unit.x + 0.5f, 0.5f - unit.y}};
    };
    const ScreenVertex centre = toPoint({0, 0});
    std::vector<ScreenVertex> triangles;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        triangles.push_back(centre);
        triangles.push_back(toPoint(squareEdge(angles[i])));
        triangles.push_back(toPoint(squareEdge(angles[i + 1])));
    }
    // The edges are measured after mapping, so the size passed on is in screen pixels and includes
    // scale, whatever the rotation.
    const Vec2 ex = toScreen.apply({rect.xMax(), rect.y}) - toScreen.apply({rect.x, rect.y});
    const Vec2 ey = toScreen.apply({rect.x, rect.yMax()}) - toScreen.apply({rect.x, rect.y});
    renderer.drawTriangles(triangles, &sprite, {ex.length(), ey.length()});
}

} // namespace

void Image::draw(Renderer& renderer, const Affine2& toScreen, Rect rect) {
    const Color c = drawColor();
    if (c.a <= 0.0f) {
        return;
    }
    const Sprite& art = sprite ? sprite : Sprite::white();
    switch (type) {
    case Type::Simple: {
        if (preserveAspect && sprite) {
            const Vec2 size = sprite.pixelSize();
            // The tighter ratio wins: a 50x50 sprite in a 200x100 rectangle scales by min(4, 2) =
            // 2 to 100x100, then moves in by 50 to be centred.
            const float scale = std::min(rect.width / size.x, rect.height / size.y);
            const Vec2 fit = size * scale;
            rect = {rect.x + (rect.width - fit.x) / 2, rect.y + (rect.height - fit.y) / 2, fit.x, fit.y};
        }
        renderer.drawSprite(art, toScreen, rect, c);
        break;
    }
    case Type::Sliced: {
        // The determinant is the area scale, so its root is the length scale. It is negative under
        // the canvas's y flip, hence the absolute value: scales of 2 and -2 give -4, then 2.
        const float pixelsPerUnit = std::sqrt(std::fabs(toScreen.determinant()));
        renderer.drawSlicedSprite(art, toScreen, rect, c, pixelsPerUnit * pixelsPerUnitMultiplier);
        break;
    }
    case Type::Filled: {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            break;
        }
        if (fillMethod == FillMethod::Horizontal) {
            const bool fromRight = fillOrigin == 1;
            Rect part{fromRight ? rect.xMax() - rect.width * amount : rect.x, rect.y, rect.width * amount,
                      rect.height};
            // The texture area matches the part shown, so the art is uncovered rather than
            // squeezed: a quarter filled from the right shows u from 0.75 to 1.
            renderer.drawSprite(art, toScreen, part, c, {fromRight ? 1 - amount : 0, 0, amount, 1});
        } else if (fillMethod == FillMethod::Vertical) {
            const bool fromTop = fillOrigin == 1;
            Rect part{rect.x, fromTop ? rect.yMax() - rect.height * amount : rect.y, rect.width,
                      rect.height * amount};
            // v starts at the top, so a fill from the bottom begins at 1 - amount.
            renderer.drawSprite(art, toScreen, part, c, {0, fromTop ? 0 : 1 - amount, 1, amount});
        } else {
            drawRadial(renderer, art, toScreen, rect, c, amount, fillOrigin, fillClockwise);
        }
        break;
    }
    }
}

} // namespace engine
