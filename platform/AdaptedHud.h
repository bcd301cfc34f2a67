#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

/// What the device support adapts of the in-game display (GameCanvasControl, the one implementation):
/// the praise texts it keeps shuffled across levels and the pop-up it moves down on tall screens.
class AdaptedHud : public engine::Component {
public:
    /// Drop-off praise texts (localised at construction).
    std::vector<std::string> InspirationTexts;
    /// The pop-up in which the next passenger calls for a ride.
    engine::Ref<engine::GameObject> PickUpPanel;
};
