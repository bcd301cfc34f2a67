/*
 * Chooses the splash picture by screen shape and schedules the splash object's own deactivation.
 */
#include "screens/CanvasSplash.h"

#include "engine/core/world.h"
#include "engine/render/screen.h"

void CanvasSplash::awake() {
    // A 4:3 screen (1.33) takes the tablet picture, a 16:9 one (1.78) the phone picture.
    const bool tablet = engine::Screen::aspect() < kTabletAspect;
    if (engine::GameObject* pad = iPadSplash.get()) {
        pad->setActive(tablet);
    }
    if (engine::GameObject* phone = iPhoneSplash.get()) {
        phone->setActive(!tablet);
    }
    if (engine::GameObject* second = SecondSplash.get()) {
        second->setActive(true);
    }
    invoke("LoadGame", kSplashSeconds, [this] { LoadGame(); });
}

void CanvasSplash::LoadGame() {
    gameObject().setActive(false);
}
