#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

class ManController;

/// The walker that drives the taxi along the road. So far it holds what the level build hands it.
class TargetWalker : public engine::Component {
public:
    /// The road builder's transform; its children are the road pieces in driving order.
    engine::Ref<engine::Transform> Roads;
    /// The passengers still to pick up, in pick-up order.
    std::vector<engine::Ref<ManController>> MenToPickUpList;
    /// The finish line has been crossed.
    bool LevelComplete = false;
    /// The taxi has crashed.
    bool GameOver = false;
};
