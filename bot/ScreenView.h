#pragma once

#include "bot/AutoPlayer.h"
#include "engine/render/geometry.h"

#include <vector>

namespace engine {
class Canvas;
class World;
} // namespace engine

/// What the screen shows of the world at one moment: the main camera's view, less what the opaque
/// images of the interface cover.
class ScreenView {
public:
    /// Alpha from which an interface image hides what lies under it.
    static constexpr float kOpaque = 0.75f;

    /// Takes the view of `world` as it would be drawn now, covered by the opaque images of `canvases`
    /// (kept by reference until the next look).
    void look(const engine::World& world, const std::vector<engine::Canvas*>& canvases);
    /// Whether any part of `box` can be seen: its centre or a corner is on screen and uncovered.
    bool shows(const CrossingPlanner::Box& box);
    /// The world's rectangle in view (lowest and highest corner; empty without a camera).
    engine::Vec3 low() const { return low_; }
    engine::Vec3 high() const { return high_; }
    /// Screen rectangles (pixels, origin top left) covered by opaque images.
    const std::vector<engine::Rect>& covers();

private:
    bool seen(engine::Vec2 screen);

    bool camera_ = false;
    engine::Affine2 toScreen_;
    engine::Vec2 size_{};
    engine::Vec3 low_, high_;
    const std::vector<engine::Canvas*>* canvases_ = nullptr;
    /// Worked out when first needed after a look.
    bool covered_ = false;
    std::vector<engine::Rect> covers_;
};
