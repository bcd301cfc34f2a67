#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class TargetWalker;

/// The HUD's progress bar: one cell per passenger (the object's children), coloured as each passenger
/// boards and alights, and the level indicators at both ends.
class ProgresBarControl : public engine::Component {
public:
    /// The bar of the scene, set when it is created.
    static engine::Ref<ProgresBarControl> Instance;

    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// Cell colours: waiting, picked up, dropped.
    engine::Color idleColor{};
    engine::Color PickUpColor{};
    engine::Color DropColor{};
    /// Images at the bar's two ends.
    engine::Ref<engine::Image> startLevelIndicator;
    engine::Ref<engine::Image> EndLevelIndicator;

    void awake() override;
    /// Colours the cell of the passenger just dropped (true) or picked up (false).
    void ProgressBarActivity(bool dropped);
    /// Marks the start (true) or the end (false) of the level as reached.
    void startEndControl(bool start);
};
