#pragma once

#include "engine/core/component.h"

#include <cstddef>
#include <cstdint>

/// What the HUD, the level-end panel, the progress bar and the sound read of the taxi, and the hold
/// the HUD sets on it. The taxi (TargetWalker) is the one implementation.
class TaxiState : public engine::Component {
public:
    /// The finish line has been crossed.
    bool LevelComplete = false;
    /// The taxi has crashed.
    bool GameOver = false;
    /// The player holds the screen; set and cleared by the HUD.
    bool TouchDetected = false;
    /// Passengers that have boarded / alighted.
    std::int32_t menPicked = 0;
    std::int32_t MenDropped = 0;

    /// Number of passengers of the level, in serving order.
    virtual std::size_t PassengerCount() const = 0;
};
