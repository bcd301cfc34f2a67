/*
 * Applies a canvas's grids first, then walks its elements depth first, composing each element's
 * screen map from its parent's and narrowing the clip at each mask. Drawing and pointer hits share
 * this walk, so both see the same layout, order and clipping. The walk starts at the canvas's
 * children, so a graphic on the canvas object itself is not visited.
 */
#include "engine/ui/canvas_walk.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

using Visit = std::function<void(Graphic&, const Affine2&, Rect, const Rect*)>;

// Takes the extremes of all four mapped corners, because the flip to y down swaps top and bottom
// and a rotation can make any corner the outermost. A rotated rectangle therefore yields its
// larger upright bounding box.
Rect screenBounds(const Affine2& toScreen, Rect r) {
    const Vec2 corners[4] = {toScreen.apply({r.x, r.y}), toScreen.apply({r.xMax(), r.y}),
                             toScreen.apply({r.x, r.yMax()}), toScreen.apply({r.xMax(), r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give size zero instead of a negative one: spans 0 to 10 and 20
    // to 30 start at 20 with width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `clip` is passed by value, so a mask narrows it for its own subtree and leaves siblings alone.
void walk(Transform& node, const Affine2& parentToScreen, std::optional<Rect> clip, const Visit& visit) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) {
        return;
    }
    Affine2 toScreen = parentToScreen;
    Rect rect;
    if (auto* rt = object.getComponent<RectTransform>()) {
        toScreen = parentToScreen * rt->localToParent();
        rect = rt->rect();
        if (auto* graphic = object.getComponent<Graphic>(); graphic && graphic->enabled()) {
            visit(*graphic, toScreen, rect, clip ? &*clip : nullptr);
        }
        // Comes after the visit, so a mask clips the children but not the graphic on its own
        // object. Nested masks can only shrink the clip.
        if (auto* mask = object.getComponent<RectMask>(); mask && mask->enabled()) {
            const Rect bounds = screenBounds(toScreen, rect);
            clip = clip ? intersect(*clip, bounds) : bounds;
        }
    }
    for (Transform* child : node.children()) {
        walk(*child, toScreen, clip, visit);
    }
}

/// Applies the enabled grid layouts of the active subtree, parents before children (without a list, so
/// that a frame's layout allocates nothing).
void applyGrids(GameObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        if (auto* grid = dynamic_cast<GridLayout*>(component.get()); grid && grid->isActiveAndEnabled()) {
            grid->apply();
        }
    }
    // Children wait until this object's grid has sized them, since a nested grid measures its own
    // rectangle to place its cells.
    for (Transform* child : object.transform().children()) {
        applyGrids(child->gameObject());
    }
}

} // namespace

void walkCanvas(Canvas& canvas, const Visit& visit) {
    applyGrids(canvas.gameObject());
    const Affine2 toScreen = canvas.canvasToScreen();
    for (Transform* child : canvas.transform().children()) {
        walk(*child, toScreen, std::nullopt, visit);
    }
}

} // namespace engine
