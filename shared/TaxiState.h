#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// What the HUD, the level-end panel, the progress bar and the sound read of the taxi (its run, its
/// passengers and the road ahead of it), and the hold the HUD sets on it. The taxi (TargetWalker) is
/// the one implementation.
class TaxiState : public engine::Component {
public:
    /// Top speed while the screen is held.
    float m_MaxSpeed = 20;
    /// Index in the point list of the point being approached.
    std::int32_t m_currentNode = 0;
    /// Sampled path of the current road piece.
    std::vector<engine::Vec3> m_list;
    /// The road builder's transform; its children are the road pieces in driving order.
    engine::Ref<engine::Transform> Roads;
    /// Index of the next road piece to take.
    std::int32_t nextRoad = 0;
    /// The finish line has been crossed.
    bool LevelComplete = false;
    /// The taxi has crashed.
    bool GameOver = false;
    /// The player holds the screen; set and cleared by the HUD.
    bool TouchDetected = false;
    /// The screen was pressed since the last physics step: a tap let go before that step still counts
    /// as touching for it, so that the taxi rolls on from a stop.
    bool PressedSinceStep = false;
    /// Passengers that have boarded / alighted.
    std::int32_t menPicked = 0;
    std::int32_t MenDropped = 0;

    /// Number of passengers of the level, in serving order.
    virtual std::size_t PassengerCount() const = 0;
    /// The taxi stands still in the run where only the player's hold moves it on (after a drop-off or
    /// the second chance); not before the level's first touch, at a stop or once the run is over.
    virtual bool WaitsForHold() const = 0;
};
