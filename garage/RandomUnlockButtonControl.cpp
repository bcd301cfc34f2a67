/*
 * Keeps the button's look and its clicks in step with the stored cash. update() reads the balance
 * into hasCash, and the press, release and click handlers act on that value, so they do nothing
 * while the price cannot be met. The pulse, the press feedback and the price swell all write the
 * same scale, so the pulse is paused or killed by its id before a press or a swell sets a size.
 */
#include "garage/RandomUnlockButtonControl.h"

#include "audio/HapticFeedback.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "garage/GarageControl.h"
#include "garage/GarageEffects.h"
#include "garage/RewardButtonPulse.h"

void RandomUnlockButtonControl::setOverlay(float alpha) {
    if (engine::Image* overlay = OverlayImage.get()) {
        overlay->color.a = alpha;
    }
}

void RandomUnlockButtonControl::onEnable() {
    GrowRewardButton(world().tweens(), transform(), InitialScale);
    // Cleared here so that a button which shrank away can be shrunk again after it comes back.
    disabling = false;
}

void RandomUnlockButtonControl::onDisable() {
    world().tweens().kill(kPulseId);
    // The pulse was just killed, so the next affordable update() has to start a new one.
    animationSet = false;
    // Zero is the scale from which the next onEnable() grows the button in.
    transform().setLocalScale({0, 0, 0});
}

void RandomUnlockButtonControl::update() {
    engine::Tweens& tweens = world().tweens();
    // A balance of 1000 is enough, 999 is not.
    hasCash = engine::prefs().getInt("Cash") >= kPrice;
    if (stopClickActivity) {
        setOverlay(0.5f);
        tweens.pause(kPulseId);
    } else if (hasCash && !showingPrice_) {
        // Resumes a pulse paused by an unlock. During the price swell this branch is skipped, so
        // that two tweens do not drive the scale at once.
        tweens.play(kPulseId);
        setOverlay(0);
    }
    if (!hasCash) {
        if (animationSet) {
            animationSet = false;
            tweens.kill(kPulseId);
            // The pulse may have been killed halfway through a swing, so the rest scale is set by
            // hand.
            transform().setLocalScale({InitialScale, InitialScale, InitialScale});
        }
        setOverlay(0.5f);
    }
    if (hasCash && !animationSet) {
        animationSet = true;
        setOverlay(0);
        PlayRewardButtonPulse(tweens, transform(), InitialScale, kPulseId);
    }
}

void RandomUnlockButtonControl::ShowPrice() {
    if (disabling || !gameObject().activeInHierarchy()) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    // A repeated tap restarts the swell instead of stacking a second one on it.
    tweens.kill(kPriceId);
    tweens.pause(kPulseId);
    showingPrice_ = true;
    transform().setLocalScale({InitialScale, InitialScale, InitialScale});
    engine::Ref<RandomUnlockButtonControl> self(*this);
    auto swell = tweens.sequence();
    swell->append(engine::tweenScale(transform(), InitialScale * 1.2f, 0.15f));
    swell->append(engine::tweenScale(transform(), InitialScale, 0.2f));
    swell->id = kPriceId;
    // Runs about 0.35 s later (0.15 up, 0.2 down), when the button may be gone, hence the Ref and
    // its null check.
    swell->onComplete = [self] {
        if (RandomUnlockButtonControl* button = self.get()) {
            button->showingPrice_ = false;
        }
    };
}

void RandomUnlockButtonControl::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (hasCash && !stopClickActivity) {
        world().tweens().pause(kPulseId);
        const float s = InitialScale * 0.95f;
        transform().setLocalScale({s, s, s});
    }
}

void RandomUnlockButtonControl::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    if (hasCash && !stopClickActivity) {
        world().tweens().play(kPulseId);
        transform().setLocalScale({InitialScale, InitialScale, InitialScale});
    }
}

void RandomUnlockButtonControl::OnButtonPressed() {
    if (!hasCash || stopClickActivity) {
        return;
    }
    HapticFeedback(engine::HapticStyle::LightImpact);
    PlayGarageSound("Button", 0.5f);
    if (GarageControl* garage = Garage.get()) {
        garage->unlockRandomColor();
    }
}

void RandomUnlockButtonControl::DisableTheButton() {
    if (disabling) {
        return;
    }
    disabling = true;
    world().tweens().kill(kPulseId);
    ShrinkRewardButtonAway(world().tweens(), transform());
}
