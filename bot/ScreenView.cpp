/*
 * Answers whether a box in the world is visible to someone looking at the screen. A look stores
 * the camera's transform, the world rectangle in view and a pointer to the canvases. Visibility
 * tests then project points to pixels and reject those off screen or under an opaque interface
 * image. The list of covering rectangles is built at the first test that needs it and reused until
 * the next look.
 */
#include "bot/ScreenView.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <array>

void ScreenView::look(const engine::World& world, const std::vector<engine::Canvas*>& canvases) {
    size_ = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const engine::Camera* camera = engine::Camera::main(world);
    camera_ = camera != nullptr;
    low_ = high_ = {};
    if (camera) {
        toScreen_ = camera->worldToScreenMatrix(size_);
        const engine::Vec3 a = camera->screenToWorld({0, 0}, size_);
        const engine::Vec3 b = camera->screenToWorld(size_, size_);
        // The two screen corners need not map to the lowest and highest world corners, since
        // screen y runs downwards, so each axis is sorted.
        low_ = {std::min(a.x, b.x), std::min(a.y, b.y), 0};
        high_ = {std::max(a.x, b.x), std::max(a.y, b.y), 0};
    }
    canvases_ = &canvases;
    covered_ = false;
}

const std::vector<engine::Rect>& ScreenView::covers() {
    if (covered_) {
        return covers_;
    }
    // Set before the work, so an empty result also counts as done and isn't worked out again for
    // each point.
    covered_ = true;
    covers_.clear();
    if (!canvases_) {
        return covers_;
    }
    for (engine::Canvas* canvas : *canvases_) {
        if (!canvas->isActiveAndEnabled()) {
            continue;
        }
        engine::walkCanvas(*canvas, [&](engine::Graphic& graphic, const engine::Affine2& map, engine::Rect r,
                                        const engine::Rect* clip) {
            // Text is too thin to hide a car; faded or partly filled images let it through.
            const auto* image = dynamic_cast<const engine::Image*>(&graphic);
            // fillAmount matters only for the Filled type; an image of another type counts as
            // whole whatever its value.
            if (!image || graphic.drawColor().a < kOpaque ||
                (image->type == engine::Image::Type::Filled && image->fillAmount < 1)) {
                return;
            }
            // The bounds start inside out so that the first corner sets them. A rotated image is
            // treated as its upright bounding rectangle.
            float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
            for (const engine::Vec2 corner :
                 {engine::Vec2{r.x, r.y}, engine::Vec2{r.xMax(), r.y}, engine::Vec2{r.x, r.yMax()},
                  engine::Vec2{r.xMax(), r.yMax()}}) {
                const engine::Vec2 p = map.apply(corner);
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // When image and clip don't overlap, this makes a width or height negative, and the
            // size test below drops the rectangle.
            if (clip) {
                x0 = std::max(x0, clip->x);
                x1 = std::min(x1, clip->xMax());
                y0 = std::max(y0, clip->y);
                y1 = std::min(y1, clip->yMax());
            }
            if (x1 - x0 >= 1 && y1 - y0 >= 1) {
                covers_.push_back({x0, y0, x1 - x0, y1 - y0});
            }
        });
    }
    return covers_;
}

bool ScreenView::seen(engine::Vec2 screen) {
    if (screen.x < 0 || screen.y < 0 || screen.x > size_.x || screen.y > size_.y) {
        return false;
    }
    const std::vector<engine::Rect>& over = covers();
    return std::none_of(over.begin(), over.end(),
                        [&](const engine::Rect& cover) { return cover.contains(screen); });
}

bool ScreenView::shows(const CrossingPlanner::Box& box) {
    // Without a camera toScreen_ still holds the matrix of an earlier look, so it must not be
    // used.
    if (!camera_) {
        return false;
    }
    const engine::Vec3 x = box.axisX * box.halfX;
    const engine::Vec3 y = box.axisY * box.halfY;
    // For an axis-aligned box with half sizes 2 and 1, these are the centre and the four points 2
    // across and 1 up or down from it.
    const std::array<engine::Vec3, 5> points{box.centre, box.centre + x + y, box.centre + x - y,
                                             box.centre - x + y, box.centre - x - y};
    return std::any_of(points.begin(), points.end(), [&](const engine::Vec3& p) {
        return seen(toScreen_.apply({p.x, p.y}));
    });
}
