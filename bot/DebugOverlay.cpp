/*
 * Draws a debugging picture of the running level into one DebugDraw layer. Frame times are
 * collected on every update, even while the overlay is hidden, so the figures are already there
 * when it is shown. A refresh empties the layer and rebuilds it from the live scene: road paths,
 * then colliders, then crossings, then a text panel. Nothing found in the scene is kept between
 * refreshes, so a level that has gone leaves no stale pointers here. The layer is created in
 * awake, and until then showing and refreshing draw nothing.
 */
#include "bot/DebugOverlay.h"

#include "core/GameManager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/debug/collider_gizmos.h"
#include "engine/debug/debug_draw.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "level/GenerateRoad.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "taxi/TargetWalker.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using engine::Color;
using engine::DebugDraw;
using engine::DebugSpace;
using engine::Vec2;

namespace {

// The drawing code and the panel's legend share these constants, so a colour changed here stays
// explained correctly on screen.
constexpr Color kSolid = Color::hex(0xFF4D2E);
constexpr Color kTrigger = Color::hex(0x2EC8FF);
constexpr Color kPath = Color::hex(0xFFD21F);
constexpr Color kNode = Color::hex(0xFF3FD0);
constexpr Color kOn = Color::hex(0x3DFF6E);
constexpr Color kOff = Color::hex(0xA8A8A8);
constexpr Color kText = Color::hex(0xFFFFFF);
constexpr Color kPanel = Color::hex(0x000000, 0.62f);

Vec2 flat(engine::Vec3 v) {
    return {v.x, v.y};
}

/// The crossing lists of segments 0 to 4.
std::array<const std::vector<engine::Ref<CrossingControl>>*, 5> segments(const GenerateRoad& road) {
    // These point into the road's own lists, so the array must not outlive the road. The order
    // fixes the number shown after "S".
    return {&road.FirstCrossings, &road.SeccondCrossings, &road.ThirdCrossings, &road.FourthCrossings,
            &road.FifthCrossings};
}

// The pattern must hold exactly one floating-point conversion, such as %.1f, since one double is
// passed. Results longer than 63 characters are cut off.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

void DebugOverlay::awake() {
    draw_ = gameObject().addComponent<DebugDraw>();
    // Applies a visibility chosen before the layer existed, when setVisible could only store the
    // flag.
    draw_->setEnabled(visible_);
}

void DebugOverlay::update() {
    const double now = world().time().realtimeSinceStartup;
    // The negative start value marks that there is no earlier frame, so the first update only
    // records the time.
    if (lastRealtime_ >= 0) {
        frameSeconds_ = static_cast<float>(now - lastRealtime_);
        recent_[recentNext_] = frameSeconds_;
        // The index wraps at the buffer's 60 slots: the 61st sample overwrites slot 0, while the
        // count stays at 60.
        recentNext_ = (recentNext_ + 1) % recent_.size();
        recentCount_ = std::min(recentCount_ + 1, recent_.size());
    }
    lastRealtime_ = now;
}

float DebugOverlay::meanFrameSeconds() const {
    float sum = 0;
    for (std::size_t i = 0; i < recentCount_; ++i) {
        sum += recent_[i];
    }
    // Before the first sample the count is zero, and the check avoids dividing by it.
    return recentCount_ ? sum / static_cast<float>(recentCount_) : 0.0f;
}

float DebugOverlay::longestFrameSeconds() const {
    // Slots fill from the front, so the first recentCount_ entries are the valid ones even before
    // the buffer has wrapped.
    return recentCount_ ? *std::max_element(recent_.begin(), recent_.begin() + recentCount_) : 0.0f;
}

void DebugOverlay::setVisible(bool visible) {
    visible_ = visible;
    if (draw_) {
        // Drops shapes left from the last refresh; after showing, the layer stays empty until
        // refresh runs again.
        draw_->clear();
        draw_->setEnabled(visible);
    }
}

void DebugOverlay::refresh() {
    if (!visible_ || !draw_) {
        return;
    }
    DebugDraw& draw = *draw_;
    draw.clear();
    // Sizes are set for a 960-pixel-high screen and follow the real one.
    const float scale = std::max(0.75f, static_cast<float>(engine::Screen::height()) / 960.0f);
    const GenerateRoad* road = nullptr;
    const TargetWalker* taxi = nullptr;
    // Without a manager both pointers stay null: the road and crossings are skipped, but colliders
    // and the panel are still drawn.
    if (const GameManager* manager = GameManager::Instance) {
        road = manager->RG.get();
        taxi = manager->Car.get();
    }
    if (road) {
        drawRoad(*road, scale);
    }
    if (const auto* physics = world().system<engine::PhysicsWorld>()) {
        engine::ColliderGizmoStyle style;
        style.solid = kSolid;
        style.trigger = kTrigger;
        style.width = 2 * scale;
        style.tagPixelSize = 13 * scale;
        drawColliders(draw, *physics, style);
    }
    if (road) {
        drawSegments(*road, scale);
    }
    drawPanel(road, taxi, scale);
}

void DebugOverlay::drawRoad(const GenerateRoad& road, float scale) {
    DebugDraw& draw = *draw_;
    for (const engine::Transform* piece : road.transform().children()) {
        const auto* points = piece->gameObject().getComponent<PathPoints>();
        const FollowPath* path = points ? points->m_pathController.get() : nullptr;
        // Children that have no PathPoints, or whose path is not set, have nothing to draw.
        if (!path) {
            continue;
        }
        std::vector<Vec2> line;
        for (const engine::Vec3& p : path->samplePoints()) {
            line.push_back(flat(p));
        }
        draw.polyline(line, kPath.withAlpha(0.9f), false, DebugSpace::World, 2.5f * scale);
        for (const Vec2& p : line) {
            draw.dot(p, 2 * scale, kPath);
        }
        for (const auto& node : path->points) {
            if (const engine::Transform* t = node.get()) {
                draw.dot(flat(t->position()), 5 * scale, kNode);
            }
        }
    }
}

void DebugOverlay::drawSegments(const GenerateRoad& road, float scale) {
    DebugDraw& draw = *draw_;
    const auto lists = segments(road);
    for (std::size_t n = 0; n < lists.size(); ++n) {
        for (const auto& ref : *lists[n]) {
            const CrossingControl* crossing = ref.get();
            if (!crossing) {
                continue;
            }
            const Color color = crossing->spawning() ? kOn : kOff;
            const Vec2 at = flat(crossing->transform().position());
            for (const auto& lane : crossing->CarSpawners) {
                if (const CarSpawner* spawner = lane.get()) {
                    const Vec2 start = flat(spawner->transform().position());
                    draw.line(at, start, color.withAlpha(0.7f), DebugSpace::World, 2 * scale);
                    draw.dot(start, 5 * scale, color);
                }
            }
            // The larger dark dot goes in before the coloured one, leaving a rim around it that
            // stands out from the road.
            draw.dot(at, 9 * scale, Color::hex(0x000000, 0.7f));
            draw.dot(at, 7 * scale, color);
            draw.label("S" + std::to_string(n) + (crossing->spawning() ? " on" : " off"), at, color,
                       DebugSpace::World, 17 * scale, {-0.25f, 1.1f});
        }
    }
}

void DebugOverlay::drawPanel(const GenerateRoad* road, const TargetWalker* taxi, float scale) {
    DebugDraw& draw = *draw_;
    const float size = 15 * scale, rowHeight = 20 * scale, margin = 8 * scale;
    // The 9 is the number of text rows below, so adding a row means raising it. At scale 1 the
    // height is 9 * 20 + 2 * 8 = 196.
    const float width = 318 * scale, height = rowHeight * 9 + margin * 2;
    const float left = margin, top = static_cast<float>(engine::Screen::height()) - height - margin;
    draw.panel({left, top, width, height}, kPanel);

    float y = top + margin;
    // Takes x in unscaled units from the panel's inner edge; at scale 1, x = 154 lands at 8 + 8 +
    // 154 = 170. It captures y by reference, so advancing y moves the texts that follow.
    auto text = [&](const std::string& s, float x, Color color) {
        draw.label(s, {left + margin + x * scale, y}, color, DebugSpace::Screen, size, {0, 0});
    };
    auto flag = [&](const char* name, bool value, float x) {
        text(std::string(name) + (value ? " yes" : " no"), x, value ? kOn : kOff);
    };

    text("debug overlay (F1)", 0, kText);
    y += rowHeight;
    text(format("frame %.1f ms", frameSeconds_ * 1000.0) +
             format("  mean %.1f", meanFrameSeconds() * 1000.0) +
             format("  max %.1f", longestFrameSeconds() * 1000.0),
         0, kText);
    y += rowHeight;
    if (taxi) {
        text(format("m_speed %.2f", taxi->m_speed) + format(" / %.0f", taxi->m_MaxSpeed), 0, kText);
        y += rowHeight;
        flag("m_running", taxi->m_running, 0);
        flag("TouchDetected", taxi->TouchDetected, 154);
        y += rowHeight;
        flag("pickUpAction", taxi->pickUpAction, 0);
        flag("stopAction", taxi->stopAction, 154);
        y += rowHeight;
        flag("GameOver", taxi->GameOver, 0);
        flag("LevelComplete", taxi->LevelComplete, 154);
    } else {
        text("no taxi in this scene", 0, kOff);
        // Skips the three further rows the taxi would fill, so the rows below keep their place
        // with or without one.
        y += rowHeight * 3;
    }
    y += rowHeight;
    text("segments", 0, kText);
    if (road) {
        const auto lists = segments(*road);
        for (std::size_t n = 0; n < lists.size(); ++n) {
            const auto& list = *lists[n];
            const bool on =
                std::any_of(list.begin(), list.end(), [](const auto& c) { return c && c->spawning(); });
            // Columns start at 80 and step by 46, so S4 sits at 264. The count includes null
            // references, though these can't turn the entry green. Faint grey means an empty list,
            // plain grey one with no crossing spawning.
            text("S" + std::to_string(n) + ":" + std::to_string(list.size()), 80 + 46 * static_cast<float>(n),
                 list.empty() ? kOff.withAlpha(0.6f) : (on ? kOn : kOff));
        }
    }
    y += rowHeight;
    text("collider:", 0, kText);
    text("solid", 66, kSolid);
    text("trigger", 112, kTrigger);
    text("road:", 180, kText);
    text("path", 222, kPath);
    text("node", 262, kNode);
    y += rowHeight;
    text("crossing S<segment>:", 0, kText);
    text("spawning", 168, kOn);
    text("stopped", 250, kOff);
}
