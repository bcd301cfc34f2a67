/*
 * Hides a road sprite unless it reacts to the taxi, sets it bobbing without end if an axis is
 * chosen, and fades and rescales it when the taxi touches it.
 */
#include "traffic/SpriteDisabler.h"

#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace {

constexpr float kBob = 0.3f;
constexpr float kSeconds = 0.5f;

} // namespace

void SpriteDisabler::start() {
    auto* sprite = gameObject().getComponent<engine::SpriteRenderer>();
    if (!disableOnColllide && sprite) {
        sprite->setEnabled(false);
    }
    engine::Transform& t = transform();
    const engine::Vec3 p = t.localPosition();
    engine::Vec3 to = p;
    if (UpdownAnimationX) {
        // The bob goes away from the parent's origin: -1 moves to -1.3, 1 to 1.3.
        to.x = p.x < 0 ? p.x - kBob : p.x + kBob;
    } else if (UpdownAnimationY) {
        to.y = p.y < 0 ? p.y - kBob : p.y + kBob;
    } else {
        return;
    }
    world().tweens().play(engine::tweenLocalMove(t, to, kSeconds)).setLoops(-1, engine::LoopType::Yoyo);
}

void SpriteDisabler::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Car") || !disableOnColllide) {
        return;
    }
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) {
        world().tweens().play(engine::tweenFade(*sprite, 0, kSeconds));
    }
    engine::Transform& t = transform();
    const engine::Vec3 scale = t.localScale();
    // A sprite scaled below 1 ends at a width scale of 0.5 (0.2 is multiplied by 2.5); from 1
    // upwards it grows 1.6 times.
    const engine::Vec3 to = scale.x < 1 ? scale * (0.5f / std::abs(scale.x)) : scale * 1.6f;
    world().tweens().play(engine::tweenScale(t, to, kSeconds));
}
