/*
 * Turns a watched video into cash. OnButtonPressed asks the ads manager for a video, the callback
 * runs OnVideoAddCash, and the routine started there pays out after its wait. Meanwhile update
 * sets the overlay and starts the pulse from the stored cash. While stopClickActivity is set,
 * presses are ignored and no new pulse starts.
 */
#include "garage/RewardedVideoButtonControl.h"

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "garage/GarageControl.h"
#include "garage/GarageEffects.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/RewardButtonPulse.h"
#include "platform/AdsManagerInfo.h"

void RewardedVideoButtonControl::setOverlay(float alpha) {
    if (engine::Image* overlay = OverlayImage.get()) {
        overlay->color.a = alpha;
    }
}

void RewardedVideoButtonControl::onEnable() {
    GrowRewardButton(world().tweens(), transform(), InitialScale);
    disabling = false;
}

void RewardedVideoButtonControl::onDisable() {
    world().tweens().kill(kPulseId);
    animationSet = false;
    transform().setLocalScale({0, 0, 0});
}

// Here hasCash decides only about the pulse, not about the overlay or the click: at 999 cash a
// pulse starts, at 1000 none does. One already started goes on when the cash later suffices, until
// the button is disabled or shrinks away.
void RewardedVideoButtonControl::update() {
    hasCash = engine::prefs().getInt("Cash") >= RandomUnlockButtonControl::kPrice;
    if (stopClickActivity) {
        setOverlay(0.5f);
        return;
    }
    setOverlay(0);
    if (!hasCash && !animationSet) {
        animationSet = true;
        PlayRewardButtonPulse(world().tweens(), transform(), InitialScale, kPulseId);
    }
}

void RewardedVideoButtonControl::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (!stopClickActivity) {
        world().tweens().pause(kPulseId);
        const float s = InitialScale * 0.95f;
        transform().setLocalScale({s, s, s});
    }
}

void RewardedVideoButtonControl::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    if (!stopClickActivity) {
        world().tweens().play(kPulseId);
        transform().setLocalScale({InitialScale, InitialScale, InitialScale});
    }
}

void RewardedVideoButtonControl::OnButtonPressed() {
    if (stopClickActivity) {
        return;
    }
    if (AdsManagerInfo* ads = AdsManagerInfo::Instance) {
        // The button may be gone by the time the video ends, so the callback checks its reference
        // before using it.
        engine::Ref<RewardedVideoButtonControl> self(*this);
        ads->PlayAdsVideo([self] {
            if (RewardedVideoButtonControl* button = self.get()) {
                button->OnVideoAddCash();
            }
        });
    }
}

void RewardedVideoButtonControl::OnVideoAddCash() {
    StartRewardRoutine(*this, StartOnVideoAddCash());
}

// After the wait no member of the button is used, only the store and GarageControl::Instance. The
// cash is stored first and so counts even without a garage; 950 becomes 1050, enough for a random
// unlock.
engine::Routine RewardedVideoButtonControl::StartOnVideoAddCash() {
    co_await engine::WaitSeconds{2.0f};
    engine::PrefStore& store = engine::prefs();
    store.setInt("Cash", engine::saturatingAdd(store.getInt("Cash"), kReward));
    RefreshHomeBadge();
    if (GarageControl* garage = GarageControl::Instance) {
        garage->GiveDollar(kReward);
    }
}

void RewardedVideoButtonControl::DisableTheButton() {
    if (disabling) {
        return;
    }
    disabling = true;
    world().tweens().kill(kPulseId);
    ShrinkRewardButtonAway(world().tweens(), transform());
}
