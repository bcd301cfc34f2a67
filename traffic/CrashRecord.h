#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

#include <vector>

class CrossingControl;
class TargetWalker;

/// What the traffic reads and writes on the scene's manager (GameManager, the one implementation):
/// the taxi it can hit, the crossing whose vehicle hit it first and the vehicles that hit it.
class CrashRecord {
public:
    /// The game scene's manager, as the traffic sees it.
    static inline engine::SingleInstance<CrashRecord> Instance;

    /// The created taxi.
    engine::Ref<TargetWalker> Car;
    /// The crossing whose vehicle first hit the taxi.
    engine::Ref<CrossingControl> DeadCrossing;
    /// Traffic vehicles that hit the taxi.
    std::vector<engine::Ref<engine::GameObject>> HitByCarEnemy;
};
