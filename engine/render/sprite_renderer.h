#pragma once

#include "engine/core/math.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {

/// Draws a sprite at its object's transform: sprite size times the world scale, turned with the
/// object, tinted by `color` (alpha included).
class SpriteRenderer : public Renderable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite art, int order = 0) : sprite(std::move(art)) { setSortingOrder(order); }

    Sprite sprite;
    Color color{};
    bool flipX = false;
    bool flipY = false;

    void render(Renderer& renderer) override;
};

} // namespace engine
