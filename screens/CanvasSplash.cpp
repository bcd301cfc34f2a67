#include "screens/CanvasSplash.h"

#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "taxi/TargetWalker.h"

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
    invoke("LoadGame", kSplashSeconds, [this] { LoadGame(); });
}

void CanvasSplash::fixedUpdate() {
    // Without this the taxi would roll on at its slowest into a crossing nobody can see yet.
    TargetWalker* taxi = GameManager::Instance ? GameManager::Instance->Car.get() : nullptr;
    if (taxi && taxi->m_running && !taxi->GameOver) {
        taxi->Stop();
        heldTaxi_ = *taxi;
    }
}

void CanvasSplash::LoadGame() {
    if (TargetWalker* taxi = heldTaxi_.get()) {
        taxi->Run();
    }
    heldTaxi_ = {};
    gameObject().setActive(false);
}
