#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

#include <cstdint>
#include <vector>

class DropLineControl;
class GameCanvasControl;
class LastDestinationControl;
class ManController;
class PickUpLineControl;
class TargetWalker;

/// Creates the level's passengers, one per pick-up point, each paired with its drop-off point.
class ManSpawner : public engine::Component {
public:
    /// Pick-up points in road order.
    std::vector<engine::Ref<PickUpLineControl>> PickUpPoints;
    /// Drop-off points in road order; the last is the last destination's.
    std::vector<engine::Ref<DropLineControl>> DropOffPoints;
    /// Passenger templates (roots carry a `ManController`).
    std::vector<const engine::Template*> Men = std::vector<const engine::Template*>(8);
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// The HUD.
    engine::Ref<GameCanvasControl> GCC;
    /// The last destination.
    engine::Ref<LastDestinationControl> LDC;

    /// Spawns one passenger per pick-up point and activates the HUD.
    void SpawnMen();
    /// Puts passenger `index` at its pick-up point and gives it its drop-off point.
    void setPickandDropPoint(std::int32_t index, ManController& Man);
    /// Shuffles `Men` in place.
    void ReshuffleMen();
};
