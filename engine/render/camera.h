#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace engine {

/// An orthographic camera looking down at the world from its transform's position (it never rotates).
/// `orthographicSize` is half the visible height in world units; the width follows the screen.
class Camera : public Component {
public:
    float orthographicSize = 5;
    /// Colour the frame is cleared with.
    Color backgroundColor = Color::hex(0x8FD16A);

    /// The most recently enabled camera of `world`, or null.
    static Camera* main(const World& world);

    /// Screen pixels per world unit for a screen `screenHeight` pixels tall.
    float pixelsPerUnit(float screenHeight) const;
    /// World (x, y) to screen pixels (origin top left, y down) and back, for the given screen size.
    Vec2 worldToScreen(Vec3 world, Vec2 screenSize) const;
    Vec3 screenToWorld(Vec2 screen, Vec2 screenSize) const;
    /// The map from world (x, y) to screen pixels.
    Affine2 worldToScreenMatrix(Vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
