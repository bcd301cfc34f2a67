/*
 * Compares screen rectangles each frame while the home screen is up and switches off the child
 * markers that would lie under opaque interface parts. addCovers collects the rectangles of those
 * parts, and lateUpdate projects each marker's drawn area into the same screen space and tests the
 * two with overlaps. The list hidden_ records which markers were switched off here, so that only
 * those are switched on again, either when they come clear or when the home screen goes. After
 * that done_ ends the work for good.
 */
#include "level/OpeningMarkers.h"

#include "audio/SettingsPanelControl.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/LocationControl.h"
#include "screens/GameCanvasControl.h"
#include "screens/HomePanelControl.h"

#include <algorithm>

namespace {

// The walk starts at the transform itself, so a root counts as being under itself. A null root
// gives false, because the loop stops before comparing null.
bool under(const engine::Transform& t, const engine::Transform* root) {
    for (const engine::Transform* at = &t; at; at = at->parent()) {
        if (at == root) {
            return true;
        }
    }
    return false;
}

/// The screen rectangles of what `canvas` draws opaque under `root` (all of it without one), less what
/// lies under `skip`.
void addCovers(engine::Canvas& canvas, const engine::Transform* root, const engine::Transform* skip,
               std::vector<engine::Rect>& covers) {
    engine::walkCanvas(canvas, [&](engine::Graphic& g, const engine::Affine2& toScreen, engine::Rect r,
                                   const engine::Rect*) {
        // Graphics with alpha below 0.5 don't count as covers, so a marker may stay visible behind
        // a faint or fully transparent one.
        if (g.drawColor().a < 0.5f || (root && !under(g.transform(), root)) ||
            (skip && under(g.transform(), skip))) {
            return;
        }
        // The transform may flip an axis, so the smaller coordinate becomes the origin and the
        // size is made positive: corners at y 700 and 500 give y 500 and height 200.
        const engine::Vec2 a = toScreen.apply({r.x, r.y}), b = toScreen.apply({r.xMax(), r.yMax()});
        covers.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    });
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge don't overlap.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

} // namespace

void OpeningMarkers::lateUpdate() {
    if (done_) {
        return;
    }
    HomePanelControl* home = HomePanelControl::Instance;
    const bool homeShown = home && home->gameObject().activeInHierarchy();
    // Remembers that the home screen has been shown once. Without it, a frame before its first
    // appearance would look like the start of the run and end the work too early.
    homeSeen_ = homeSeen_ || homeShown;
    if (homeSeen_ && !homeShown) {
        // The home screen has gone, the run has begun: every marker shows.
        for (const auto& marker : hidden_) {
            if (engine::GameObject* o = marker.get()) {
                o->setActive(true);
            }
        }
        hidden_.clear();
        done_ = true;
        return;
    }
    GameCanvasControl* hud = GCC.get();
    const engine::Camera* camera = engine::Camera::main(world());
    if (!hud || !homeShown || !camera) {
        return;
    }
    std::vector<engine::Rect> covers;
    if (auto* canvas = home->gameObject().getComponent<engine::Canvas>()) {
        // The tap text is left out of the covers, so a marker behind it stays visible.
        const engine::Image* hint = home->taptext.get();
        addCovers(*canvas, nullptr, hint ? &hint->transform() : nullptr, covers);
    }
    // The display's parts over the opening view: the top band and the settings button.
    if (auto* canvas = hud->gameObject().getComponent<engine::Canvas>()) {
        if (const engine::RectTransform* band = hud->TopPanel.get()) {
            addCovers(*canvas, &band->transform(), nullptr, covers);
        }
        if (const SettingsPanelControl* settings = hud->SPC.get()) {
            addCovers(*canvas, &settings->transform(), nullptr, covers);
        }
    }
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    // Looked at again every frame: the camera settles over the start line and the buttons slide in.
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& object = child->gameObject();
        const auto* marker = object.getComponent<LocationControl>();
        const auto mine =
            std::find_if(hidden_.begin(), hidden_.end(),
                         [&](const engine::Ref<engine::GameObject>& o) { return o.get() == &object; });
        // An inactive marker that isn't in hidden_ was switched off elsewhere and is left alone.
        // One hidden here is still tested, so that it can come back.
        if (!marker || (!object.activeSelf() && mine == hidden_.end())) {
            continue;
        }
        const LocationControl::Area area = marker->Drawn();
        const engine::Vec2 a = camera->worldToScreen({area.min.x, area.min.y, 0}, screen);
        const engine::Vec2 b = camera->worldToScreen({area.max.x, area.max.y, 0}, screen);
        const engine::Rect drawn{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                 std::abs(b.y - a.y)};
        const bool covered = std::any_of(covers.begin(), covers.end(),
                                         [&](const engine::Rect& c) { return overlaps(c, drawn); });
        // Switching off and recording go together, as do switching on and erasing, which keeps
        // hidden_ equal to the set of markers this component must restore.
        if (covered && mine == hidden_.end()) {
            object.setActive(false);
            hidden_.emplace_back(object);
        } else if (!covered && mine != hidden_.end()) {
            object.setActive(true);
            hidden_.erase(mine);
        }
    }
}
