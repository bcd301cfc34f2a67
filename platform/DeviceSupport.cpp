/*
 * Fits the app to the screen and carries the shuffled praise texts from level to level. At start
 * the moment saved in "sysString" is compared with now to decide on the VIP gift. For each level
 * setUpDeviceSupport works on the HUD in GCC, which has to be set first: without it the texts and
 * the panel are left alone, and the tall-screen flag and the camera are still set.
 */
#include "platform/DeviceSupport.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/services/memory.h"
#include "engine/store/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "platform/AdaptedHud.h"
#include "platform/SysString.h"
#include "shared/GameSession.h"

#include <algorithm>
#include <span>

void DeviceSupport::awake() {
    engine::Application::setTargetFrameRate(60);
    // The frame rate is set ahead of this check, so a later copy sets it as well.
    if (!Instance.keepFirst(*this)) {
        return;
    }
    longDevice = engine::Screen::aspect() > kLongScreenAspect;
}

void DeviceSupport::onEnable() {
    sceneListener_ = world().addSceneLoadedListener([](int) { engine::releaseUnusedMemory(); });
}

void DeviceSupport::onDisable() {
    world().removeSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
}

void DeviceSupport::onDestroy() {
    Instance.withdraw(*this);
}

void DeviceSupport::start() {
    if (engine::prefs().getInt("VIP") != 1) {
        return;
    }
    const auto hours = CalculateTimeSpan();
    // At 17.9 hours the old stamp stays and the wait goes on; at 18.0 a new stamp restarts it.
    if (!hours || *hours < kGiftIntervalHours) {
        return;
    }
    if (GameSession::Instance) {
        GameSession::Instance->ActivateVIPGiftPanel();
    }
    SaveCurrentTime();
}

void DeviceSupport::setUpDeviceSupport() {
    AdaptedHud* hud = GCC.get();
    if (hud) {
        // The texts are shuffled once, and again when the HUD speaks another language.
        if (!InspireTextShuffled ||
            !std::is_permutation(InspirationTexts.begin(), InspirationTexts.end(),
                                 hud->InspirationTexts.begin(), hud->InspirationTexts.end())) {
            InspirationTexts = hud->InspirationTexts;
            ReshuffleInspireText();
            InspireTextShuffled = true;
        }
        hud->InspirationTexts = InspirationTexts;
    }
    const float aspect = engine::Screen::aspect();
    if (aspect > kLongScreenAspect) {
        longDevice = true;
        engine::GameObject* panel = hud ? hud->PickUpPanel.get() : nullptr;
        if (auto* rect = panel ? panel->getComponent<engine::RectTransform>() : nullptr) {
            // Each call lowers the panel by another 50, so a HUD must be set up once.
            rect->anchoredPosition.y -= 50;
        }
    }
    if (engine::Camera* camera = engine::Camera::main(world())) {
        camera->orthographicSize = CameraSizeFor(aspect);
    }
}

float DeviceSupport::CameraSizeFor(float aspect) {
    // The size grows with the aspect to keep the visible width: 2.0 gives 2.0 * 8 / 1.7778 = 9,
    // and 1.6 stays at 8.
    return aspect > kReferenceAspect ? aspect * 8.0f / kReferenceAspect : 8.0f;
}

void DeviceSupport::ReshuffleInspireText() {
    world().random().shuffle(std::span<std::string>(InspirationTexts));
}

void DeviceSupport::SaveCurrentTime() {
    WriteSysStringNow();
}

std::optional<double> DeviceSupport::CalculateTimeSpan() const {
    return HoursSinceSysString();
}
