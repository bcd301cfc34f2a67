/*
 * Animates the offer panel as it is switched on and off, and handles its buttons. onDisable()
 * leaves the scale at 1.25, so a reopened panel settles inward to 1.1. The tall-screen layout is
 * applied on the first enable that finds a long device, and the cars' endless float begins in
 * start().
 */
#include "garage/VIPPanelControl.h"

#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "garage/GarageEffects.h"
#include "platform/DeviceSupport.h"
#include "platform/NetworkAccess.h"
#include "platform/WebViewHandler.h"

void VIPPanelControl::awake() {
    Instance.publish(*this);
}

void VIPPanelControl::onDestroy() {
    Instance.withdraw(*this);
}

void VIPPanelControl::onEnable() {
    world().tweens().play(engine::tweenScale(transform(), 1.1f, 0.25f));
    if (longDeviceSet || !DeviceSupport::Instance || !DeviceSupport::Instance->longDevice) {
        return;
    }
    // The shifts below are relative: without this flag a second opening would lower the panel by
    // 100 in all instead of 50.
    longDeviceSet = true;
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
        rect->anchoredPosition.y -= 50;
    }
    if (engine::GameObject* cars = VIPCarPanel.get()) {
        cars->transform().setLocalScale({0.75f, 0.75f, 0.75f});
    }
    if (engine::GameObject* perks = PerkPanel.get()) {
        perks->transform().setLocalScale({0.88f, 0.88f, 0.88f});
    }
    for (engine::RectTransform* text : {SubTerm.get(), TermsAndUse.get()}) {
        if (text) {
            text->anchoredPosition.y -= 50;
        }
    }
}

void VIPPanelControl::start() {
    animationSet = true;
    for (const auto& ref : VIPCars) {
        if (engine::RectTransform* car = ref.get()) {
            // Each car drifts from its built position by (-4.5, 5) in 1.5 s and back again, so its
            // place in the layout stays one end of the path.
            world()
                .tweens()
                .play(engine::tweenAnchorPos(*car, car->anchoredPosition + engine::Vec2{-4.5f, 5}, 1.5f))
                .setLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo);
        }
    }
}

void VIPPanelControl::onDisable() {
    transform().setLocalScale({1.25f, 1.25f, 1.25f});
}

void VIPPanelControl::OnCloseButtonPressed() {
    PlayGarageSound("Button", 0.5f);
    gameObject().setActive(false);
}

void VIPPanelControl::OnVIPAccessButtonPressed() {
    // A member who is offline gets no click sound; everyone else does.
    if (engine::prefs().getInt("VIP") == 1 && !NetworkAccess::reachable()) {
        return;
    }
    PlayGarageSound("Button", 0.5f);
}

void VIPPanelControl::OpenUrl(const std::string& url) {
    // Without network access the tap does nothing.
    if (NetworkAccess::reachable()) {
        WebViewHandler::Instance.orCreate(world()).openURL(url);
    }
}
