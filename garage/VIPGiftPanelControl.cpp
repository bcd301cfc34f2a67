/*
 * Pays out a gift on the collect press and then folds the panel away. awake remembers the
 * backdrop's alpha, onEnable restores what the last hiding changed, and OnCollectButtonPressed
 * pays, disables the button and schedules the hiding. The button's interactable flag is what stops
 * a second press from paying again.
 */
#include "garage/VIPGiftPanelControl.h"

#include "audio/HapticFeedback.h"
#include "engine/core/math.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "garage/GarageEffects.h"
#include "shared/MoneyEffect.h"

// Read once here, because hiding fades the backdrop to 0 and its colour then no longer tells the
// original alpha.
void VIPGiftPanelControl::awake() {
    if (const engine::Image* background = gameObject().getComponent<engine::Image>()) {
        backdropAlpha = background->color.a;
    }
}

void VIPGiftPanelControl::onEnable() {
    // A gift shown again in the same scene starts from a fresh panel, not the faded, inert one; over a
    // panel that already dims the screen it adds no second shade.
    if (engine::Image* background = gameObject().getComponent<engine::Image>()) {
        const engine::GameObject* below = PanelBelow.get();
        background->color.a = below && below->activeInHierarchy() ? 0.0f : backdropAlpha;
    }
    if (engine::Button* collect = CollectButton.get()) {
        collect->setInteractable(true);
    }
    if (engine::GameObject* panel = Panel.get()) {
        // The tween starts from the current scale, which is 0 after an earlier hiding.
        world()
            .tweens()
            .play(engine::tweenScale(panel->transform(), 0.909f, 0.25f))
            .setEase(engine::Ease::OutBack);
    }
}

void VIPGiftPanelControl::OnCollectButtonPressed() {
    engine::Button* collect = CollectButton.get();
    if (collect && !collect->interactable()) {
        return;
    }
    PlayGarageSound("RewardedButton", 0.5f);
    HapticFeedback(engine::HapticStyle::LightImpact);
    if (collect) {
        collect->setInteractable(false);
    }
    engine::PrefStore& store = engine::prefs();
    store.setInt("Cash", engine::saturatingAdd(store.getInt("Cash"), kGift));
    // The effect needs the button's RectTransform for its place; without one the gift is still
    // paid, just not shown.
    if (const auto* at = collect ? collect->gameObject().getComponent<engine::RectTransform>() : nullptr) {
        ShowMoneyEffect(world(), MoneyParticle, MoneyText, *at, 23, kGift, 1.0f);
    }
    // The panel may be gone when the 1.5 s wait or the fade is over, so both callbacks look it up
    // again.
    engine::Ref<VIPGiftPanelControl> self(*this);
    invoke("HideGift", 1.5f, [self] {
        VIPGiftPanelControl* gift = self.get();
        if (!gift) {
            return;
        }
        engine::Tweens& tweens = gift->world().tweens();
        if (engine::GameObject* panel = gift->Panel.get()) {
            tweens.play(engine::tweenScale(panel->transform(), 0.0f, 0.25f)).setEase(engine::Ease::InBack);
        }
        engine::Image* background = gift->gameObject().getComponent<engine::Image>();
        // Without a backdrop there is no fade whose end could switch the panel off, so it is
        // switched off at once.
        if (!background) {
            gift->gameObject().setActive(false);
            return;
        }
        tweens.play(engine::tweenFade(*background, 0.0f, 0.25f)).onComplete([self] {
            if (VIPGiftPanelControl* g = self.get()) {
                g->gameObject().setActive(false);
            }
        });
    });
}
