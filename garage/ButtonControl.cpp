/*
 * Draws one car button of a garage page and passes its presses on to the page. Flags and sprites
 * are filled in from outside; RepresentButton then redraws from them along one of three paths:
 * VIP, locked or unlocked. A press changes no flag here: OnButtonPressed calls the page, so a new
 * look needs another RepresentButton. Press feedback and animations work from savedScale, which
 * onEnable records and onDisable restores.
 */
#include "garage/ButtonControl.h"

#include "audio/HapticFeedback.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "garage/GarageControl.h"
#include "garage/GarageEffects.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/SelectedCarPanelControl.h"
#include "garage/SubGarageControl.h"

#include <string>

namespace {

// Tags the flash of PlayUnlockAnimation so that RepresentButton can stop it; every button uses the
// same id.
constexpr const char* kUnlockFlashId = "playLockAnimationSeq";

void show(const engine::Ref<engine::Image>& image, bool visible) {
    if (engine::Image* i = image.get()) {
        i->gameObject().setActive(visible);
    }
}

} // namespace

engine::Image* ButtonControl::background() const {
    return gameObject().getComponent<engine::Image>();
}

void ButtonControl::onEnable() {
    // Only x is read, and it is later written to all three axes, so the button must be scaled
    // evenly.
    savedScale = transform().localScale().x;
}

void ButtonControl::onDisable() {
    // A button hidden in mid-press would otherwise stay at 95 % of its size, and the next onEnable
    // would record that as its normal scale.
    transform().setLocalScale({savedScale, savedScale, savedScale});
}

void ButtonControl::startFloat() {
    if (animationSet) {
        return;
    }
    engine::RectTransform* picture =
        isVIPButton ? VIPCarSprite.get() : (Car ? Car->rectTransform() : nullptr);
    if (!picture) {
        return;
    }
    // Set only once a picture is found, so a later redraw can still start the float. Without the
    // flag each redraw would add another endless tween, aimed from wherever the picture had
    // floated to.
    animationSet = true;
    const engine::Vec2 to = isVIPButton ? picture->anchoredPosition + engine::Vec2{-4.5f, 5}
                                        : picture->anchoredPosition + engine::Vec2{0, 10};
    world()
        .tweens()
        .play(engine::tweenAnchorPos(*picture, to, 1.5f))
        .setLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo);
}

void ButtonControl::RepresentButton() {
    engine::Image* bg = background();
    auto look = [&](bool selected) {
        if (bg) {
            bg->sprite = selected ? selectedBG : UnSelectedBG;
            bg->color = selected ? selectedColor : UnselectedColor;
        }
    };
    // isUnlocked plays no part in drawing a VIP button: the lock overlay follows the stored "VIP"
    // value instead.
    if (isVIPButton) {
        if (engine::GameObject* lock = VIPPanel.get()) {
            lock->setActive(engine::prefs().getInt("VIP") != 1);
        }
        startFloat();
        look(isSelected);
        if (isSelected) {
            if (SelectedCarPanelControl* panel = SCPC.get()) {
                panel->showTheSelectedCar({}, {}, true, CarId);
            }
        }
        return;
    }
    engine::Image* picture = Car.get();
    engine::Image* shadow = CarShadow.get();
    if (!isUnlocked) {
        if (picture) {
            picture->sprite = CarShadowSprite;
            picture->color = {0, 0, 0, 1};
        }
        if (shadow) {
            shadow->sprite = CarShadowSprite;
        }
        // The social flag wins if both are set. Its frame object is active with the image switched
        // off, while a video badge shows the frame in its own colour.
        if (isInstaButton) {
            if (engine::Image* frame = VideoAndInstaDisplay.get()) {
                frame->gameObject().setActive(true);
                frame->setEnabled(false);
            }
            show(InstaIcon, true);
            show(VideoIcon, false);
            if (engine::Text* counter = remainingVideoNumberText.get()) {
                counter->gameObject().setActive(false);
            }
        } else if (isVideoButton) {
            show(InstaIcon, false);
            if (engine::Image* frame = VideoAndInstaDisplay.get()) {
                frame->color = RewardedVideoButtonColor;
                frame->setEnabled(true);
            }
            show(VideoIcon, true);
            if (engine::Text* counter = remainingVideoNumberText.get()) {
                counter->gameObject().setActive(true);
                counter->text = "X" + std::to_string(NumberOfVideoRemained);
            }
            show(VideoAndInstaDisplay, true);
        }
        return;
    }
    // The flash has to end before look() sets the colour, or it would paint over it. As the id is
    // shared, redrawing an unlocked button can also end another button's flash, so
    // PlayUnlockAnimation must come after the redraws.
    world().tweens().kill(kUnlockFlashId);
    look(isSelected);
    if (isSelected) {
        if (SelectedCarPanelControl* panel = SCPC.get()) {
            panel->showTheSelectedCar(CarSprite, CarShadowSprite, false, CarId);
        }
    }
    if (picture) {
        picture->sprite = CarSprite;
        picture->color = {1, 1, 1, 1};
    }
    if (shadow) {
        shadow->sprite = CarShadowSprite;
    }
    startFloat();
    show(VideoAndInstaDisplay, false);
}

void ButtonControl::OnButtonPressed() {
    SubGarageControl* page = SGC.get();
    auto click = [] {
        HapticFeedback(engine::HapticStyle::LightImpact);
        PlayGarageSound("Button", 0.5f);
    };
    // The order of the checks matters: a selected car gives feedback alone, and an unlocked one
    // goes to the page before its kind is looked at.
    if (isSelected) {
        click();
        return;
    }
    if (isUnlocked) {
        click();
        if (page) {
            page->UnlockCar(CarId, false);
        }
        return;
    }
    if (!page) {
        return;
    }
    if (isInstaButton) {
        page->UnlockCar(CarId, true);
    } else if (isVideoButton) {
        page->UnlockCar(CarId, false);
    } else if (isVIPButton) {
        click();
        page->UnlockCar(CarId, false);
    } else if (GarageControl* garage = page->Garage.get()) {
        // Only a random unlock wins this car: its button shows the price.
        click();
        if (RandomUnlockButtonControl* unlock = garage->RandomUnLockButton.get()) {
            unlock->ShowPrice();
        }
    }
}

void ButtonControl::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    const float s = savedScale * 0.95f;
    transform().setLocalScale({s, s, s});
}

void ButtonControl::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    transform().setLocalScale({savedScale, savedScale, savedScale});
}

void ButtonControl::PlaySlectionAnimation() {
    PlayGarageSound("CarSelection", 0.5f);
    HapticFeedback(engine::HapticStyle::LightImpact);
    const float s = savedScale * 1.05f;
    transform().setLocalScale({s, s, s});
    engine::Tweens& tweens = world().tweens();
    if (engine::Image* bg = background()) {
        bg->color = SelectionAnimationColor;
        tweens.play(engine::tweenColor(*bg, UnselectedColor, 0.2f));
    }
    tweens.play(engine::tweenScale(transform(), savedScale, 0.2f));
}

void ButtonControl::PlayUnlockAnimation() {
    PlayGarageSound("CarUnlock", 0.5f);
    HapticFeedback(engine::HapticStyle::MediumImpact);
    engine::Image* bg = background();
    if (!bg) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    // One pass takes 0.4 s, so four last 1.6 s and end on selectedColor, the tint RepresentButton
    // gives a selected button.
    auto flash = tweens.sequence();
    flash->append(engine::tweenColor(*bg, SelectionAnimationColor, 0.2f));
    flash->append(engine::tweenColor(*bg, selectedColor, 0.2f));
    flash->loops = 4;
    flash->id = kUnlockFlashId;
}
