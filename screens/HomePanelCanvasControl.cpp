/*
 * Lets the first canvas to wake claim the static slot and destroys later ones; only the holder
 * clears it.
 */
#include "screens/HomePanelCanvasControl.h"

#include "engine/core/world.h"

void HomePanelCanvasControl::awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        world().destroy(gameObject());
    }
    world().dontDestroyOnLoad(gameObject());
}

void HomePanelCanvasControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}
