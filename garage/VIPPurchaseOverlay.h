#pragma once

#include "engine/core/component.h"

namespace engine {
class World;
}

/// The desktop's stand-in for the store: a simulated VIP purchase offered behind the offer panel's
/// access button. "Start" begins the membership (GameManager.GiveVIPAccess), "End" ends it
/// (TakeAwayVIPAccess); "Cancel" leaves it as it is. Removes itself when answered.
class VIPPurchaseOverlay : public engine::Component {
public:
    /// Builds the overlay over everything in `world`; at most one at a time.
    static void offer(engine::World& world);

    /// The three answers.
    void startMembership();
    void endMembership();
    void cancel();

private:
    void close();
};
