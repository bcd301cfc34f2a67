/*
 * Maps between world units and screen pixels for an orthographic camera. Both directions use one
 * matrix, so `screenToWorld` undoes `worldToScreen` up to rounding. Enabled cameras enlist with
 * their World, where `main` takes the last.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <vector>

namespace engine {

Camera* Camera::main(const World& world) {
    const std::vector<Camera*> cameras = world.enlisted<Camera>();
    return cameras.empty() ? nullptr : cameras.back();
}

void Camera::onEnable() {
    world().enlist(*this);
}

void Camera::onDisable() {
    world().delist(*this);
}

// The lower bound prevents division by zero. With an `orthographicSize` of 5, a 1920-pixel-high
// screen gives 192 pixels per unit.
float Camera::pixelsPerUnit(float screenHeight) const {
    return screenHeight / (2.0f * std::max(orthographicSize, 1e-4f));
}

Affine2 Camera::worldToScreenMatrix(Vec2 screenSize) const {
    const float ppu = pixelsPerUnit(screenSize.y);
    const Vec3 p = transform().position();
    // x right and y up in the world; y down on the screen, centred on the camera.
    return {ppu, 0, 0, -ppu, screenSize.x / 2 - p.x * ppu, screenSize.y / 2 + p.y * ppu};
}

Vec2 Camera::worldToScreen(Vec3 world, Vec2 screenSize) const {
    return worldToScreenMatrix(screenSize).apply({world.x, world.y});
}

Vec3 Camera::screenToWorld(Vec2 screen, Vec2 screenSize) const {
    Vec2 w = worldToScreenMatrix(screenSize).inverse().apply(screen);
    return {w.x, w.y, 0};
}

} // namespace engine
