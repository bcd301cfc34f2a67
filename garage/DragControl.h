#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

class GarageControl;

/// The garage strip's swipe detector: times each drag and, at its end, picks the page to rest on, one
/// page on for a flick of at most 0.3 s, the nearest page otherwise.
class DragControl : public engine::Component, public engine::DragHandler {
public:
    /// Longest drag that still counts as a flick, in seconds.
    static constexpr float kFlickSeconds = 0.3f;

    /// The garage.
    engine::Ref<GarageControl> GaC;
    /// Seconds of the current drag.
    float dragTimer = 0;

    void update() override;
    void onDrag(const engine::PointerEventData& event) override;
    void onEndDrag(const engine::PointerEventData& event) override;
};
