/*
 * Applies the shared field-tween templates to sprites and world texts, so that callers need
 * neither the templates nor the full renderable types. Both types must expose a `color` field
 * whose alpha is `a`.
 */
#include "engine/render/render_tweens.h"

#include "engine/render/component_tween.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

std::shared_ptr<Tween> tweenColor(SpriteRenderer& sprite, Color to, float duration) {
    return colorFieldTween(sprite, to, duration);
}

std::shared_ptr<Tween> tweenFade(SpriteRenderer& sprite, float to, float duration) {
    return alphaFieldTween(sprite, to, duration);
}

std::shared_ptr<Tween> tweenColor(WorldText& text, Color to, float duration) {
    return colorFieldTween(text, to, duration);
}

std::shared_ptr<Tween> tweenFade(WorldText& text, float to, float duration) {
    return alphaFieldTween(text, to, duration);
}

} // namespace engine
