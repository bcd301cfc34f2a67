/*
 * The first copy registers itself and survives scene loads, and only the registered copy clears
 * the shared pointer when destroyed.
 */
#include "platform/UICameraControl.h"

#include "engine/core/world.h"

void UICameraControl::awake() {
    if (Instance && Instance != this) {
        world().destroy(gameObject());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void UICameraControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}
