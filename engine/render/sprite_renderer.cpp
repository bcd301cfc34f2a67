/*
 * Places a sprite around its pivot in local space and hands it to the renderer with one combined
 * local-to-screen matrix.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace engine {

void SpriteRenderer::render(Renderer& renderer) {
    if (!sprite) {
        return;
    }
    const Vec2 size = sprite.size();
    const Vec2 pivot = sprite.pivot();
    // The pivot lands on the local origin: size (2, 1) with pivot (0.5, 0.5) gives the rect (-1,
    // -0.5, 2, 1).
    const Rect rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    renderer.drawSprite(sprite, renderer.worldToScreen() * objectToWorld(transform()), rect, color,
                        {0, 0, 1, 1}, flipX, flipY);
}

Affine2 objectToWorld(const Transform& transform) {
    const Vec3 p = transform.position();
    const Vec3 s = transform.lossyScale();
    return Affine2::translation({p.x, p.y}) * Affine2::rotation(transform.rotation()) *
           Affine2::scaling({s.x, s.y});
}

} // namespace engine
