#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>

namespace engine {
struct RaycastHit;
}
class TargetWalker;

/// The taxi's horn: three short rays find traffic cars close ahead and beside; each new car gets one beep.
class EnemyCarDetector : public engine::Component {
public:
    /// The car beeped at last.
    engine::Ref<engine::GameObject> RayCastHitCar;
    /// The rays are cast each frame while set.
    bool activateRayCasting = true;
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// Mask of the "EnemyCar" layer.
    std::uint32_t layer_mask = 0;

    void start() override;
    void update() override;
    /// Beeps at a newly seen traffic car.
    void GiveBeep(const engine::RaycastHit& hit);
};
