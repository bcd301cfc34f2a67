#include "screens/RoadAheadClearance.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "screens/GameCanvasControl.h"
#include "shared/TaxiState.h"

#include <algorithm>
#include <cmath>

namespace {

/// Every graphic at and under `node`, walked without a list so that a frame allocates nothing.
void fadeGraphics(engine::Transform& node, float alpha) {
    for (const auto& component : node.gameObject().components()) {
        if (auto* g = dynamic_cast<engine::Graphic*>(component.get())) {
            engine::Color tint = g->tint();
            if (tint.a != alpha) {
                tint.a = alpha;
                g->setTint(tint);
            }
        }
    }
    for (engine::Transform* child : node.children()) {
        fadeGraphics(*child, alpha);
    }
}

} // namespace

void RoadAheadClearance::lateUpdate() {
    GameCanvasControl* hud = GCC.get();
    TaxiState* taxi = hud ? hud->Car.get() : nullptr;
    const engine::Camera* camera = engine::Camera::main(world());
    if (!taxi || !camera) {
        return;
    }
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    const float pixelsPerUnit = camera->pixelsPerUnit(screen.y);
    // The road ahead as screen points: its middle and its two edges, every half unit.
    std::vector<engine::Vec2>& road = roadPoints_;
    road.clear();
    // A unit further: road coming into that reach has faded the part already.
    const std::vector<engine::Vec3>& way = road_.from(*taxi, taxi->m_MaxSpeed * AheadSeconds + 1);
    for (std::size_t i = 1; i < way.size(); ++i) {
        const engine::Vec3 leg = way[i] - way[i - 1];
        const float length = leg.length();
        if (length <= 0) {
            continue;
        }
        const engine::Vec3 across{-leg.y / length * RoadHalfWidth, leg.x / length * RoadHalfWidth, 0};
        for (float d = 0; d < length; d += 0.5f) {
            const engine::Vec3 p = way[i - 1] + leg * (d / length);
            for (const engine::Vec3 q : {p, p + across, p - across}) {
                road.push_back(camera->worldToScreen(q, screen));
            }
        }
    }
    shown_.resize(Kept.size(), 1);
    const float dt = world().time().deltaTime;
    for (std::size_t i = 0; i < Kept.size(); ++i) {
        engine::RectTransform* part = Kept[i].get();
        if (!part) {
            continue;
        }
        const engine::Rect own = part->screenRect();
        const float margin = Margin * pixelsPerUnit, reach = Reach * pixelsPerUnit;
        // Reaching out past a screen edge it stands at: road coming into view there comes in under it.
        const auto at = [&](float gap) { return gap < pixelsPerUnit; };
        const float x0 = own.x - margin - (at(own.x) ? reach : 0);
        const float y0 = own.y - margin - (at(own.y) ? reach : 0);
        const float x1 = own.xMax() + margin + (at(screen.x - own.xMax()) ? reach : 0);
        const float y1 = own.yMax() + margin + (at(screen.y - own.yMax()) ? reach : 0);
        const engine::Rect r{x0, y0, x1 - x0, y1 - y0};
        const bool covers =
            own.width > 1 && own.height > 1 &&
            std::any_of(road.begin(), road.end(), [&](engine::Vec2 p) { return r.contains(p); });
        // Out at once, so that nothing of it hides the road; back in gently.
        shown_[i] = covers ? FadedAlpha
                           : std::min(1.0f, shown_[i] + (1 - FadedAlpha) * dt / std::max(FadeSeconds, 1e-3f));
        fadeGraphics(part->transform(), shown_[i]);
    }
}
