#pragma once

#include "engine/core/single_instance.h"

/// The calls that the garage, the device support and the level-end panel make on the scene's manager
/// (GameManager, the one implementation): the VIP membership and its gift, and the second chance.
class GameSession {
public:
    /// The game scene's manager, as these calls see it.
    static inline engine::SingleInstance<GameSession> Instance;

    virtual ~GameSession() = default;

    /// Shows the gift panel.
    virtual void ActivateVIPGiftPanel() = 0;
    /// Starts the VIP membership.
    virtual void GiveVIPAccess() = 0;
    /// Ends the VIP membership.
    virtual void TakeAwayVIPAccess() = 0;
    /// Puts the crashed taxi back on the road.
    virtual void GiveSecondChance() = 0;
};
