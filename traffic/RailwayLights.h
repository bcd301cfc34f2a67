#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

class TrainSpwaner;

namespace engine {
class SpriteRenderer;
}

/// The warning lights of a railway crossing: they flash from the moment a train sets off towards the
/// road until it has passed, so a player sees a train coming before the train itself is in view.
class RailwayLights : public engine::Component {
public:
    /// The crossing's train line.
    engine::Ref<TrainSpwaner> trains;
    /// The lamps (children of the crossing's sign named "Warning Lights", found before the first frame).
    std::vector<engine::Ref<engine::SpriteRenderer>> lamps;

    /// Seconds a flash is lit, then dark.
    static constexpr float kFlash = 0.3f;
    /// Tints of a lit and a dark lamp.
    static constexpr engine::Color kLit{1, 1, 1, 1};
    static constexpr engine::Color kDark{0.45f, 0.45f, 0.45f, 1};

    void start() override;
    void update() override;
    /// True while a train of this line is on its way to the road or on it.
    bool warning() const;
};
