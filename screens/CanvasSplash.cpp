/*
 * Picks the splash picture by screen shape and schedules the moment when the whole object is
 * switched off. secondsLeft works from the start time noted in awake.
 */
#include "screens/CanvasSplash.h"

#include "engine/core/world.h"
#include "engine/render/screen.h"

#include <algorithm>

void CanvasSplash::awake() {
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
    shownAt_ = world().time().time;
    invoke("LoadGame", kSplashSeconds, [this] { LoadGame(); });
}

float CanvasSplash::secondsLeft() const {
    if (!gameObject().activeInHierarchy()) {
        return 0;
    }
    // Shown at 10 s, at 12.5 s this gives 1.5; the clamp stops a late timer from giving a negative
    // value.
    return std::max(static_cast<float>(shownAt_ + kSplashSeconds - world().time().time), 0.0f);
}

void CanvasSplash::LoadGame() {
    gameObject().setActive(false);
}
