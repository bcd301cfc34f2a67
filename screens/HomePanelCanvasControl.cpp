/*
 * Registers the canvas through keepFirst() and withdraws it on destruction.
 */
#include "screens/HomePanelCanvasControl.h"

#include "engine/core/world.h"

void HomePanelCanvasControl::awake() {
    Instance.keepFirst(*this);
}

void HomePanelCanvasControl::onDestroy() {
    Instance.withdraw(*this);
}
