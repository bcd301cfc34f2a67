#pragma once

#include "engine/core/component.h"

/// The walker that drives the taxi along the road. Only the crash and finish flags live here so far;
/// the movement comes with the taxi itself.
class TargetWalker : public engine::Component {
public:
    /// The finish line has been crossed.
    bool LevelComplete = false;
    /// The taxi has crashed.
    bool GameOver = false;
};
