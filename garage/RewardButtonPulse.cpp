/*
 * Builds the scale tweens shared by the two reward buttons; the pulse runs under an id so that its
 * button can pause, resume or kill it.
 */
#include "garage/RewardButtonPulse.h"

#include "engine/core/game_object.h"
#include "engine/core/transform_tweens.h"

engine::TweenHandle PlayRewardButtonPulse(engine::Tweens& tweens, engine::Transform& button,
                                          float initialScale, const std::string& id) {
    auto pulse = tweens.sequence();
    auto up = engine::tweenScale(button, initialScale * 1.05f, 0.25f);
    up->ease = engine::Ease::OutBack;
    pulse->append(up);
    pulse->append(engine::tweenScale(button, initialScale, 0.25f));
    // One pass lasts 2 s: 1.5 s at rest, 0.25 s up, 0.25 s down. When both start together, the
    // wait also lets the 0.5 s grow-in finish before the pulse changes the scale.
    pulse->prependInterval(1.5f);
    return engine::TweenHandle(pulse).setLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo).setId(id);
}

void GrowRewardButton(engine::Tweens& tweens, engine::Transform& button, float initialScale) {
    tweens.play(engine::tweenScale(button, initialScale, 0.5f)).setEase(engine::Ease::OutBack);
}

void ShrinkRewardButtonAway(engine::Tweens& tweens, engine::Transform& button) {
    // The button may be destroyed before the shrink ends, so the completion looks it up again.
    engine::Ref<engine::GameObject> object(button.gameObject());
    tweens.play(engine::tweenScale(button, 0.0f, 0.25f)).setEase(engine::Ease::InBack).onComplete([object] {
        if (engine::GameObject* o = object.get()) {
            o->setActive(false);
        }
    });
}
