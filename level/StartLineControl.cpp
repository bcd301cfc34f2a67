/*
 * Fades the start line once an object tagged "Car" enters its trigger. The trigger handler starts
 * tweens on the line's own sprite, the fade object's sprite and the label's scale, all lasting
 * TimeToAnimate. The label has no fade tween: update copies the fade object's colour to it every
 * frame.
 */
#include "level/StartLineControl.h"

#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

namespace {

// Gives null when the line has no children or its first child carries no text, so callers must
// test the result.
engine::WorldText* label(engine::GameObject& line) {
    if (line.transform().childCount() == 0) {
        return nullptr;
    }
    return line.transform().getChild(0).gameObject().getComponent<engine::WorldText>();
}

} // namespace

void StartLineControl::update() {
    engine::WorldText* text = label(gameObject());
    engine::GameObject* fade = FadeObject.get();
    if (!text || !fade) {
        return;
    }
    if (const auto* sprite = fade->getComponent<engine::SpriteRenderer>()) {
        // Copies the whole colour, alpha included, which is what makes the label fade along with
        // the sprite.
        text->color = sprite->color;
    }
}

void StartLineControl::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Car")) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    if (auto* own = gameObject().getComponent<engine::SpriteRenderer>()) {
        tweens.play(engine::tweenFade(*own, 0.0f, TimeToAnimate));
    }
    if (engine::GameObject* fade = FadeObject.get()) {
        if (auto* sprite = fade->getComponent<engine::SpriteRenderer>()) {
            tweens.play(engine::tweenFade(*sprite, 0.0f, TimeToAnimate));
        }
    }
    if (transform().childCount() > 0) {
        tweens.play(engine::tweenScale(transform().getChild(0), 0.25f, TimeToAnimate));
    }
}
