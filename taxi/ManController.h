#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <cstdint>

class GameCanvasControl;
class IndexControl;
class LastDestinationControl;
class TargetWalker;

/// A passenger: waits at its pick-up point and walks to its drop-off point.
class ManController : public engine::Component {
public:
    /// The HUD.
    engine::Ref<GameCanvasControl> GCC;
    /// The passenger's number, equal to its pick-up point's.
    std::int32_t Index = 0;
    /// Where the passenger walks to at its drop-off point.
    engine::Ref<IndexControl> ManDropPoint;
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// The last destination.
    engine::Ref<LastDestinationControl> LDC;
    /// Portrait shown in the call pop-up.
    engine::Sprite popUpManSprite;
};
