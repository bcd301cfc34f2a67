/*
 * Replaces the sprite on the object's renderer and does nothing without one.
 */
#include "taxi/SpriteChanger.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

void SpriteChanger::ChangeSprite() {
    if (auto* renderer = gameObject().getComponent<engine::SpriteRenderer>()) {
        renderer->sprite = sprite;
    }
}
