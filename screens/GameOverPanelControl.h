#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

/// The level-end panel: shown after a crash or at the finish.
class GameOverPanelControl : public engine::Component {
public:
    /// The panel of the scene, set when it is created.
    static engine::Ref<GameOverPanelControl> Instance;

    void awake() override;
};
