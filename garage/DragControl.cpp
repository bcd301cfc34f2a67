/*
 * Holds GarageControl's dragging flag up during a drag, which pauses the garage's own scrolling,
 * then clears it and stores the page that scrolling should head for.
 */
#include "garage/DragControl.h"

#include "audio/HapticFeedback.h"
#include "engine/core/world.h"
#include "garage/GarageControl.h"

void DragControl::update() {
    if (GarageControl* garage = GaC.get(); garage && garage->dragging) {
        dragTimer += world().time().deltaTime;
    }
}

void DragControl::onDrag(const engine::PointerEventData& /*event*/) {
    if (GarageControl* garage = GaC.get()) {
        garage->dragging = true;
    }
}

void DragControl::onEndDrag(const engine::PointerEventData& event) {
    GarageControl* garage = GaC.get();
    if (garage && garage->startComplete && !garage->disableScrolling) {
        garage->dragging = false;
        // Press minus release: moving left from x 300 to 200 gives 100, so +1, the next page. Zero
        // counts as -1.
        const float d = event.pressPosition.x - event.position.x;
        garage->SelectedSubPanelNumber = dragTimer <= kFlickSeconds
                                             ? garage->GetCurrentSubPanelNumber(true, d > 0 ? 1 : -1)
                                             : garage->GetCurrentSubPanelNumber(false, 0);
        HapticFeedback(engine::HapticStyle::LightImpact);
    }
    // Reset even when no page was chosen, so this drag's time does not count towards the next.
    dragTimer = 0;
}
