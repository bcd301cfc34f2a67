#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>

namespace engine {
class SpriteRenderer;
} // namespace engine

class TargetWalker;

/// The deck of a bridge where the road runs over itself: drawn over the stretch below and what drives
/// on it, until the taxi comes to the stretch that runs over it; from then on under the taxi.
class BridgeDeck : public engine::Component {
public:
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// The deck's drawing.
    engine::Ref<engine::SpriteRenderer> Deck;
    /// Index among the road pieces of the stretch that runs over the bridge.
    std::int32_t OverPiece = 0;
    /// Sorting orders of the deck under the taxi (on the road) and over everything on the road below.
    int OrderUnderTaxi = -9;
    int OrderOverTraffic = 13;

    void lateUpdate() override;
};
